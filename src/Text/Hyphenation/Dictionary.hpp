// The office suites' hyphenation dictionaries (the `.dic` files of
// libhyphen, which LibreOffice, Pyphen and many Linux programs read), with
// their non-standard breaks: a break that changes the spelling around it.
//
//     const Dictionary hu = readDictionaryFile("/usr/share/hyphen/hyph_hu_HU.dic");
//     dictionaryPieces(hu, "asszonnyal");     // {"asz", "szony", "nyal"}
//     dictionaryBreaks(hu, "asszonnyal");     // after "as": "ssz" becomes "sz" + "sz", ...
//
// The results are libhyphen's, as `hnj_hyphen_hyphenate2` (the dictionary's
// minimums) and `hnj_hyphen_hyphenate3` (minimums given) give them, for the
// word as its callers pass it: in lower case (the patterns are). Where
// libhyphen's behaviour is surprising, this library does the same:
//
// - A dictionary is a finite automaton over its patterns: at each letter
//   only the longest pattern prefix that ends there counts, and only its own
//   scores (a shorter pattern that ends at the same letter is not added in,
//   unlike TeX). The files are prepared for this (each pattern carries the
//   scores of the patterns inside it).
// - Every dictionary has two levels. A file without NEXTLEVEL gets a first
//   level that breaks at hyphens and apostrophes ("-", "'", U+2013,
//   U+2019), whose breaks only divide the word; the file's patterns are the
//   second level. A file with NEXTLEVEL has its own first level (the German
//   one holds 69,000 compounds), whose breaks are breaks of the word too.
// - The first level reads each part it makes again, as a word of its own,
//   until no part divides further; a part divides only where the file's own
//   minimums allow (LEFTHYPHENMIN and RIGHTHYPHENMIN at the word's ends,
//   the compound ones inside, each 2 where the file does not set it), even
//   when a call gives others. The second level then hyphenates each part as
//   a word of its own, with the compound minimums at the parts' inner ends
//   and the word's minimums at its ends; in a divided word a part's right
//   end keeps at least 2 characters.
// - The minimums default to 2 (LEFTHYPHENMIN, RIGHTHYPHENMIN); the compound
//   ones to those where the file sets them, else to 3. Digits that start
//   the word do not count for the left minimum, nor digits that end it for
//   the right one ("10de" stays whole).
// - A break after the first character of a word or part survives the right
//   minimum where that character is one byte in the dictionary's charset.
// - The minimums count the changed spelling: "asz" has three characters
//   before the first break of "asszonnyal".
// - NOHYPHEN's entries (of the first level) forbid breaks next to them.
// - A change covers the characters it replaces: no other break falls
//   inside them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/RunningText.hpp"

namespace Text::Hyphenation {

namespace detail {
struct DictionaryRep;
}

/// A hyphenation dictionary in libhyphen's format, read and ready. An
/// immutable value: copies share one automaton.
class TEXT_HYPHENATION_API Dictionary {
  public:
    /// The charset that the file's first line names ("UTF-8", "ISO8859-1").
    [[nodiscard]] const std::string& charset() const noexcept;
    /// LEFTHYPHENMIN, 0 where the file does not set it (2 applies).
    [[nodiscard]] int leftMin() const noexcept;
    /// RIGHTHYPHENMIN, 0 where the file does not set it (2 applies).
    [[nodiscard]] int rightMin() const noexcept;
    /// COMPOUNDLEFTHYPHENMIN, or its default.
    [[nodiscard]] int compoundLeftMin() const noexcept;
    /// COMPOUNDRIGHTHYPHENMIN, or its default.
    [[nodiscard]] int compoundRightMin() const noexcept;
    /// Whether some pattern changes the spelling at its break.
    [[nodiscard]] bool hasChanges() const noexcept;

    /// The internal representation.
    [[nodiscard]] const detail::DictionaryRep& rep() const noexcept { return *rep_; }

  private:
    friend struct DictionaryAccess;
    std::shared_ptr<const detail::DictionaryRep> rep_;
};

/// Reads a dictionary from the bytes of a `.dic` file. A damaged file (a
/// charset iconv does not know, bytes that are not text in its charset, a
/// pattern whose change is malformed or reaches outside the pattern, a
/// minimum that is not a number) raises `Error` naming the line.
[[nodiscard]] TEXT_HYPHENATION_API Dictionary readDictionary(std::string_view bytes);

/// Reads the dictionary in the file at `path`; `Error` "cannot read PATH"
/// where the file cannot be read.
[[nodiscard]] TEXT_HYPHENATION_API Dictionary readDictionaryFile(const std::string& path);

/// The minimums of one call, as `hnj_hyphen_hyphenate3` takes them: a value
/// of 0 or less takes the dictionary's.
struct DictionaryMinimums {
    int left = 0;
    int right = 0;
    int compoundLeft = 0;
    int compoundRight = 0;
};

/// One break of a word. A standard break only divides the word; a break of
/// a non-standard pattern also replaces the characters
/// [changeStart, changeStart + changeLength) with `before` (which ends the
/// line) and `after` (which starts the next).
struct DictionaryBreak {
    std::size_t position = 0;      ///< where the word divides (bytes of the UTF-8 word)
    std::size_t changeStart = 0;   ///< the first byte that changes
    std::size_t changeLength = 0;  ///< the bytes that change; 0 for a standard break
    std::string before;            ///< the text in their place at the end of the line
    std::string after;             ///< the text in their place at the start of the next
    /// Whether the break changes the spelling.
    [[nodiscard]] bool changes() const noexcept { return changeLength != 0 || !before.empty(); }
};

/// The breaks of `word` (UTF-8, in lower case as libhyphen's callers pass
/// it), ascending, with the dictionary's minimums or those given.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<DictionaryBreak> dictionaryBreaks(
    const Dictionary& d, std::string_view word, const DictionaryMinimums& minimums = {});

/// The same breaks into `out` (replacing what it held), whose room serves
/// word after word.
TEXT_HYPHENATION_API void dictionaryBreaks(const Dictionary& d, std::string_view word,
                                           std::vector<DictionaryBreak>& out,
                                           const DictionaryMinimums& minimums = {});

/// The pieces of `word` (any case: looked up in lower case) at every break,
/// in the spelling that each break gives them and the word's own case:
/// "asszonnyal" with the Hungarian dictionary gives "asz", "szony", "nyal",
/// "KULISSZA" gives "KU", "LISZ", "SZA". Without changes the pieces join to
/// `word`.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::string> dictionaryPieces(
    const Dictionary& d, std::string_view word, const DictionaryMinimums& minimums = {});

/// What the rules of running text do with a break that changes the spelling.
enum class ChangingBreaks : std::uint8_t {
    /// It stands where the word divides, unchanged: a separator in running
    /// text cannot change letters. Where the text is set in lines
    /// (wrapText), a line that ends at the break ends in the changed
    /// spelling and the next line starts with it ("asz-" / "szonnyal"); a
    /// change that would not keep the letters after the break as they stand
    /// is not taken there.
    Unchanged,
    /// It is left out, in running text and in lines.
    Skipped,
};

/// The rules of running text (RunningText.hpp) over a dictionary: words are
/// runs of the letters of its patterns (and their capitals), hyphenated as
/// `dictionaryBreaks` gives them, in lower case, with the breaks that change
/// the spelling as `changing` says.
[[nodiscard]] TEXT_HYPHENATION_API TextRules
dictionaryTextRules(const Dictionary& d, const DictionaryMinimums& minimums = {},
                    ChangingBreaks changing = ChangingBreaks::Unchanged);

/// `word` with `separator` between the pieces of `dictionaryPieces`:
/// "asz-szony-nyal".
[[nodiscard]] TEXT_HYPHENATION_API std::string dictionaryHyphenated(
    const Dictionary& d, std::string_view word, std::string_view separator = "-",
    const DictionaryMinimums& minimums = {});

}  // namespace Text::Hyphenation
