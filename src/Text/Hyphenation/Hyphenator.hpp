// The rules of one language and the operation that applies them to a word.
//
//     Hyphenator h(toLower, parsePatterns(patternText), parseExceptions(exceptionText), 2, 3);
//     hyphenate(h, U"hyphenation");   // {U"hy", U"phen", U"ation"}
//     hyphenate(h, U"Hyphenation");   // {U"Hy", U"phen", U"ation"}
//
// A `Hyphenator` is an immutable value: copying it copies a pointer, and any
// number of threads may hyphenate with one `Hyphenator` at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Exception.hpp"
#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Pattern.hpp"

namespace Text::Hyphenation {

/// A per-character normalisation: maps each code point of a word to the code
/// point under which it is looked up (for example upper case to lower case).
using CharFunction = std::function<char32_t(char32_t)>;

namespace detail {
struct HyphenatorRep;
struct HyphenatorAccess;
}  // namespace detail

/// The hyphenation rules of one language: a normalisation, a pattern trie, an
/// exception table and the least number of characters in front of the first
/// break (leftMin) and behind the last one (rightMin).
class TEXT_HYPHENATION_API Hyphenator {
  public:
    /// A hyphenator of the five members, in this order. The minimums are
    /// taken as they are, negative or huge ones included. The normalisation
    /// must be safe to call from several threads at once.
    Hyphenator(CharFunction chars, Patterns patterns, Exceptions exceptions, std::int64_t leftMin,
               std::int64_t rightMin);

    /// The normalisation.
    [[nodiscard]] const CharFunction& hyphenatorChars() const noexcept;
    /// The pattern trie.
    [[nodiscard]] const Patterns& hyphenatorPatterns() const noexcept;
    /// The exception table.
    [[nodiscard]] const Exceptions& hyphenatorExceptions() const noexcept;
    /// The least number of characters in front of the first break.
    [[nodiscard]] std::int64_t hyphenatorLeftMin() const noexcept;
    /// The least number of characters behind the last break.
    [[nodiscard]] std::int64_t hyphenatorRightMin() const noexcept;

    /// The internal representation (for the library's own entry points).
    [[nodiscard]] const detail::HyphenatorRep& rep() const noexcept { return *rep_; }

  private:
    friend struct detail::HyphenatorAccess;
    Hyphenator() = default;
    std::shared_ptr<const detail::HyphenatorRep> rep_;
};

/// The normalisation of `h`.
[[nodiscard]] TEXT_HYPHENATION_API const CharFunction& hyphenatorChars(
    const Hyphenator& h) noexcept;
/// The pattern trie of `h`.
[[nodiscard]] TEXT_HYPHENATION_API const Patterns& hyphenatorPatterns(const Hyphenator& h) noexcept;
/// The exception table of `h`.
[[nodiscard]] TEXT_HYPHENATION_API const Exceptions& hyphenatorExceptions(
    const Hyphenator& h) noexcept;
/// The left minimum of `h`.
[[nodiscard]] TEXT_HYPHENATION_API std::int64_t hyphenatorLeftMin(const Hyphenator& h) noexcept;
/// The right minimum of `h`.
[[nodiscard]] TEXT_HYPHENATION_API std::int64_t hyphenatorRightMin(const Hyphenator& h) noexcept;

/// `word` cut into the pieces between which a hyphen may go; the pieces join
/// to `word` exactly. The word is taken whole (no splitting at spaces) and
/// normalised only for the lookups: pieces keep the word's own characters.
/// The empty word gives one empty piece; with a right minimum of 0 a break
/// after the last letter gives a trailing empty piece.
/// Throws `Error` "Malformed hyphenation score for " + word (as UTF-8) when a
/// left minimum of 0 or less meets an empty score list.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::u32string> hyphenate(const Hyphenator& h,
                                                                         std::u32string_view word);

/// The pieces of `word` as `hyphenate` cuts them, as views into `word` (valid
/// while the characters they view live). `out` is cleared first and reused,
/// so a caller that keeps it allocates nothing once it has grown: the way to
/// take pieces in a loop over many words.
TEXT_HYPHENATION_API void hyphenate(const Hyphenator& h, std::u32string_view word,
                                    std::vector<std::u32string_view>& out);

/// The break positions of `word`: every j (1 <= j <= n) such that `hyphenate`
/// cuts the word after its first j characters, ascending. `out` is cleared
/// first and reused, so a caller that keeps it allocates nothing once it has
/// grown. "hyphenation" with English rules gives {2, 6}.
TEXT_HYPHENATION_API void hyphenationPoints(const Hyphenator& h, std::u32string_view word,
                                            std::vector<std::size_t>& out);

/// The break positions of `word`, as a new vector.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::size_t> hyphenationPoints(
    const Hyphenator& h, std::u32string_view word);

/// `word` with `separator` inserted at every break position.
/// hyphenated(english, U"hyphenation", U"-") gives U"hy-phen-ation".
[[nodiscard]] TEXT_HYPHENATION_API std::u32string hyphenated(
    const Hyphenator& h, std::u32string_view word, std::u32string_view separator = U"\u00AD");

}  // namespace Text::Hyphenation
