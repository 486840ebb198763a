// The catalogue: 73 languages and spelling variants with embedded rules.
//
//     const Hyphenator& en = english_US();       // built on first use, then shared
//     hyphenate(en, U"hyphenation");             // {U"hy", U"phen", U"ation"}
//     languageAffix(Language::German_1996);      // "de-1996"
//     show(succ(Language::English_US));          // "English_GB"
//
// Every function here may be called from any thread. The ready-made values
// are built once per process, on their first request, behind one guard per
// language; they live until the process ends.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ostream>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"

namespace Text::Hyphenation {

/// The languages of the catalogue, in their fixed order (index 0 to 72).
enum class Language : std::uint8_t {
    Afrikaans,
    Armenian,
    Assamese,
    Basque,
    Bengali,
    Bulgarian,
    Catalan,
    Chinese,
    Coptic,
    Croatian,
    Czech,
    Danish,
    Dutch,
    English_US,
    English_GB,
    Esperanto,
    Estonian,
    Ethiopic,
    Finnish,
    French,
    Friulan,
    Galician,
    Georgian,
    German_1901,
    German_1996,
    German_Swiss,
    Greek_Ancient,
    Greek_Mono,
    Greek_Poly,
    Gujarati,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Interlingua,
    Irish,
    Italian,
    Kannada,
    Kurmanji,
    Latin,
    Latin_Classic,
    Latvian,
    Lithuanian,
    Malayalam,
    Marathi,
    Mongolian,
    Norwegian_Bokmal,
    Norwegian_Nynorsk,
    Occitan,
    Oriya,
    Panjabi,
    Piedmontese,
    Polish,
    Portuguese,
    Romanian,
    Romansh,
    Russian,
    Sanskrit,
    Serbian_Cyrillic,
    Serbocroatian_Cyrillic,
    Serbocroatian_Latin,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Tamil,
    Telugu,
    Thai,
    Turkish,
    Turkmen,
    Ukrainian,
    Uppersorbian,
    Welsh
};

/// The number of languages.
inline constexpr std::size_t languageCount = 73;
/// The first language, `Afrikaans`.
inline constexpr Language firstLanguage = Language::Afrikaans;
/// The last language, `Welsh`.
inline constexpr Language lastLanguage = Language::Welsh;

/// The index of `x`, 0 to 72.
[[nodiscard]] constexpr std::int64_t fromEnum(Language x) noexcept { return std::int64_t(x); }
/// The language with index `i`. Throws `Error` "toEnum{Language}: tag (i) is
/// outside of enumeration's range (0,72)" when i is not within 0..72.
[[nodiscard]] TEXT_HYPHENATION_API Language toEnum(std::int64_t i);
/// Less, equal or greater by index.
[[nodiscard]] constexpr std::strong_ordering compare(Language x, Language y) noexcept {
    return fromEnum(x) <=> fromEnum(y);
}
/// The one of `x` and `y` with the smaller index.
[[nodiscard]] constexpr Language min(Language x, Language y) noexcept { return y < x ? y : x; }
/// The one of `x` and `y` with the greater index.
[[nodiscard]] constexpr Language max(Language x, Language y) noexcept { return y > x ? y : x; }
/// The next language. Throws `Error` "succ{Language}: tried to take `succ' of
/// last tag in enumeration" for `Welsh`.
[[nodiscard]] TEXT_HYPHENATION_API Language succ(Language x);
/// The previous language. Throws `Error` "pred{Language}: tried to take
/// `pred' of first tag in enumeration" for `Afrikaans`.
[[nodiscard]] TEXT_HYPHENATION_API Language pred(Language x);

/// A lazy arithmetic progression of languages; it may never end (step 0).
/// Usable with range-for, <ranges> adaptors (`std::views::take`) and, when
/// finite, iterator-pair constructors such as std::vector's.
class TEXT_HYPHENATION_API LanguageRange {
  public:
    /// A position in the progression.
    class iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Language;
        using difference_type = std::ptrdiff_t;
        /// A position before any range.
        iterator() = default;
        /// The language at this position.
        Language operator*() const noexcept { return Language(start_ + k_ * step_); }
        /// Steps to the next language.
        iterator& operator++() noexcept {
            ++k_;
            return *this;
        }
        /// Steps to the next language, returning the position before.
        iterator operator++(int) noexcept {
            iterator t = *this;
            ++k_;
            return t;
        }
        /// Equal when at the same place of the same progression.
        friend bool operator==(const iterator& a, const iterator& b) noexcept {
            return a.k_ == b.k_;
        }

      private:
        friend class LanguageRange;
        iterator(std::int64_t start, std::int64_t step, std::int64_t k)
            : start_(start), step_(step), k_(k) {}
        std::int64_t start_ = 0, step_ = 0, k_ = 0;
    };

    /// The empty range.
    LanguageRange() = default;
    /// The first position.
    [[nodiscard]] iterator begin() const noexcept { return {start_, step_, 0}; }
    /// The position after the last (never reached when the range is infinite).
    [[nodiscard]] iterator end() const noexcept { return {start_, step_, count_}; }
    /// Whether the range never ends.
    [[nodiscard]] bool infinite() const noexcept { return count_ < 0; }
    /// Whether the range holds no language.
    [[nodiscard]] bool empty() const noexcept { return count_ == 0; }

  private:
    // Only the enumFrom family makes ranges, so every position names a language.
    LanguageRange(std::int64_t start, std::int64_t step, std::int64_t count) noexcept
        : start_(start), step_(step), count_(count) {}
    friend LanguageRange enumFrom(Language x) noexcept;
    friend LanguageRange enumFromTo(Language x, Language y) noexcept;
    friend LanguageRange enumFromThen(Language x, Language y) noexcept;
    friend LanguageRange enumFromThenTo(Language x, Language y, Language z) noexcept;
    std::int64_t start_ = 0, step_ = 0, count_ = 0;
};

/// `x` and every later language, up to `Welsh`.
[[nodiscard]] TEXT_HYPHENATION_API LanguageRange enumFrom(Language x) noexcept;
/// `x` to `y` inclusive, ascending; empty when `x` comes after `y`.
[[nodiscard]] TEXT_HYPHENATION_API LanguageRange enumFromTo(Language x, Language y) noexcept;
/// `x`, `y`, and on in steps of their distance to the end of the table (step
/// of 0 or more) or its start (negative step); `x` repeated when `x` == `y`.
[[nodiscard]] TEXT_HYPHENATION_API LanguageRange enumFromThen(Language x, Language y) noexcept;
/// The progression of `enumFromThen(x, y)`, bounded by `z`.
[[nodiscard]] TEXT_HYPHENATION_API LanguageRange enumFromThenTo(Language x, Language y,
                                                                Language z) noexcept;

/// The enumerator's name, e.g. "English_US"; empty for a value outside the
/// enumeration (such as `Language(99)`).
[[nodiscard]] TEXT_HYPHENATION_API std::string_view languageName(Language x) noexcept;
/// The enumerator's name as a string.
[[nodiscard]] TEXT_HYPHENATION_API std::string show(Language x);
/// The name followed by `following`; the precedence is ignored.
[[nodiscard]] TEXT_HYPHENATION_API std::string showsPrec(int precedence, Language x,
                                                         std::string_view following = {});
/// "[" + the names separated by "," + "]"; "[]" when empty.
[[nodiscard]] TEXT_HYPHENATION_API std::string showList(std::span<const Language> languages);
/// Writes the name.
TEXT_HYPHENATION_API std::ostream& operator<<(std::ostream& out, Language x);

/// The affix that names the language's data files, e.g. "en-us", "de-1996";
/// empty for a value outside the enumeration.
[[nodiscard]] TEXT_HYPHENATION_API std::string_view languageAffix(Language x) noexcept;

/// The language's (leftMin, rightMin): how many characters its hyphenator
/// keeps in front of the first break and behind the last. English_US gives
/// (2, 3). Reads a constant table: builds nothing, allocates nothing;
/// (0, 0) for a value outside the enumeration.
[[nodiscard]] TEXT_HYPHENATION_API std::pair<std::int64_t, std::int64_t> languageMinimums(
    Language x) noexcept;

/// The BCP 47 tags that `findLanguage` maps to `x` by name (lower case, in
/// table order), besides its affix: English_GB gives "en-gb", "en-uk",
/// "en-au", ... A language without such tags gives an empty list.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::string_view> languageTags(Language x);

/// Every name besides its enumerator name and affix that `findLanguage` maps
/// to `x`: its BCP 47 tags, then its ISO 639 codes, then its English names,
/// in canonical form ("de", ..., "deu", "ger", "german" for German_1996).
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::string_view> languageAliases(Language x);

/// The language named `name`, or nothing. Accepted, without regard to case
/// (Unicode's simple lower-case mapping) and with "_" and " " taken as "-":
/// - the enumerator name ("German_1996") and the affix ("de-1996");
/// - ISO 639-2 and 639-3 codes, both bibliographic and terminological, where
///   they name one language: "eng" English_US, "deu"/"ger" German_1996,
///   "fra"/"fre" French, "ell"/"gre" Greek_Mono, "nld"/"dut" Dutch,
///   "nor"/"nob" Norwegian_Bokmal, "nno" Norwegian_Nynorsk, "srp"
///   Serbian_Cyrillic, "hbs"/"bos" Serbocroatian_Latin, and so on for every
///   language;
/// - English names, with the variant that the bare BCP 47 tag picks:
///   "english" English_US, "german" German_1996, "greek" Greek_Mono,
///   "ancient greek" Greek_Ancient, "norwegian"/"bokmal" Norwegian_Bokmal,
///   "nynorsk" Norwegian_Nynorsk, "serbian" Serbian_Cyrillic,
///   "serbo-croatian" Serbocroatian_Latin, "swiss german" German_Swiss,
///   "upper sorbian" Uppersorbian, "punjabi" Panjabi, "odia" Oriya,
///   "kurdish" Kurmanji, "slovene" Slovenian, "amharic" Ethiopic;
/// - native names, in their own script and, where one is common, in ASCII:
///   "Deutsch", "français"/"francais", "español"/"espanol", "русский",
///   "magyar", "ελληνικά", "Nederlands", "polski", "português", "svenska",
///   "türkçe", "українська", "हिन्दी", ... (`languageAliases` lists them all);
/// - BCP 47 tags. Every subtag counts: a tag takes the rule below, or the
///   affix, with its primary language whose script, region and variants are
///   all in the tag, and of several the most specific (a variant outweighs a
///   script, a script a region); subtags that no rule names are ignored
///   ("fr-CA" French, "pt-BR" Portuguese, "en-US-x-foo" English_US).
///
///   | tag                                    | language               |
///   |----------------------------------------|------------------------|
///   | en, en-US                              | English_US             |
///   | en-GB, en-UK, en-AU, en-CA, en-IE,     | English_GB             |
///   |   en-IN, en-NZ, en-ZA                  |                        |
///   | de, de-DE, de-AT, de-1996              | German_1996            |
///   | de-1901, de-DE-1901, de-AT-1901        | German_1901            |
///   | de-CH, de-CH-1901                      | German_Swiss           |
///   | de-CH-1996 (Swiss rules are 1901's)    | German_1996            |
///   | el, el-GR, el-monoton                  | Greek_Mono             |
///   | el-polyton, el-GR-polyton              | Greek_Poly             |
///   | grc                                    | Greek_Ancient          |
///   | sr, sr-Cyrl                            | Serbian_Cyrillic       |
///   | sr-Latn, sh, sh-Latn, bs               | Serbocroatian_Latin    |
///   | sh-Cyrl, bs-Cyrl                       | Serbocroatian_Cyrillic |
///   | nb, no                                 | Norwegian_Bokmal       |
///   | nn                                     | Norwegian_Nynorsk      |
///   | la                                     | Latin                  |
///   | la-x-classic                           | Latin_Classic          |
///   | mn, mn-Cyrl                            | Mongolian              |
///   | zh-Latn, zh-pinyin, zh-Latn-pinyin     | Chinese (pinyin)       |
///   | zh, zh-CN, zh-Hans, zh-TW, ...         | nothing                |
///   | am, ti, gez, mul-Ethi                  | Ethiopic               |
///   | ku, kmr                                | Kurmanji               |
///   | every other affix ("hu", "fr", "pt")   | its language           |
///
/// A name with an empty subtag ("en--us", "-en", "en-"), an ASCII character
/// other than letters, digits, "-", "_" and " ", or bytes that are not UTF-8
/// is malformed and gives nothing.
[[nodiscard]] TEXT_HYPHENATION_API std::optional<Language> findLanguage(std::string_view name);

/// The licence and origin notice of the language's patterns (UTF-8), which
/// programs that embed the library may have to show.
[[nodiscard]] TEXT_HYPHENATION_API std::string languageLicence(Language x);

/// Every character that the language's character file lists, and every
/// capital that the file forgets (see `loadHyphenator`), ascending: the
/// letters that can make up a word of the language.
[[nodiscard]] TEXT_HYPHENATION_API std::u32string languageCharacters(Language x);

/// Whether this build of the library carries the data of `x`: every language
/// unless the library was configured with a list of languages
/// (TEXT_HYPHENATION_LANGUAGES). The functions that read a language's data
/// throw `Error` for a language left out, naming the option.
[[nodiscard]] TEXT_HYPHENATION_API bool languageIncluded(Language x) noexcept;

/// A fresh hyphenator built from the embedded data of `x` (decompressed and
/// parsed anew on every call): the reference form of a language's rules.
/// Throws `Error` if the data is damaged.
///
/// Its normalisation comes from the language's character file, one class per
/// line: the first character is the normal form, each further character a
/// variant of it ("aA", "ßSS"). A character that a line of exactly two
/// characters lists as the only variant maps by the last such line; any other
/// character maps by the last line that lists it. A character that no line
/// lists, whose Unicode simple lower-case mapping is a character some line
/// lists, is a capital the file forgets: it maps as that character does and
/// counts as a letter (Turkish "İ" maps as "i"). Any other unlisted character
/// maps to itself. So German "S" maps to "s" (line "sS", not "ßSS"),
/// polytonic Greek "Ι" to "ι" (not to the "ῷ" of "ῷΩΙ"), and Turkish "I" to
/// "ı" (the later of its two pairs "iI" and "ıI").
[[nodiscard]] TEXT_HYPHENATION_API Hyphenator loadHyphenator(Language x);

/// The shared hyphenator of `x`, made on its first request and kept until the
/// process ends: equal to `loadHyphenator(x)`, but over tables compiled into
/// the library at build time, used where they lie (in read-only pages that
/// processes share), so that it is ready in microseconds. A build configured
/// with TEXT_HYPHENATION_COMPILED_TABLES=OFF builds it from the text instead.
/// Safe to call from many threads: one of them builds, the others wait for
/// that build; other languages are not held up. A failed build throws and
/// stores nothing.
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& languageHyphenator(Language x);

/// The shared Afrikaans hyphenator (affix "af", minimums 1 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& afrikaans();
/// The shared Armenian hyphenator (affix "hy", minimums 1 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& armenian();
/// The shared Assamese hyphenator (affix "as", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& assamese();
/// The shared Basque hyphenator (affix "eu", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& basque();
/// The shared Bengali hyphenator (affix "bn", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& bengali();
/// The shared Bulgarian hyphenator (affix "bg", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& bulgarian();
/// The shared Catalan hyphenator (affix "ca", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& catalan();
/// The shared Chinese hyphenator (affix "zh-latn-pinyin", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& chinese();
/// The shared Coptic hyphenator (affix "cop", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& coptic();
/// The shared Croatian hyphenator (affix "hr", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& croatian();
/// The shared Czech hyphenator (affix "cs", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& czech();
/// The shared Danish hyphenator (affix "da", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& danish();
/// The shared Dutch hyphenator (affix "nl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& dutch();
/// The shared English_US hyphenator (affix "en-us", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& english_US();
/// The shared English_GB hyphenator (affix "en-gb", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& english_GB();
/// The shared Esperanto hyphenator (affix "eo", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& esperanto();
/// The shared Estonian hyphenator (affix "et", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& estonian();
/// The shared Ethiopic hyphenator (affix "mul-ethi", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& ethiopic();
/// The shared Finnish hyphenator (affix "fi", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& finnish();
/// The shared French hyphenator (affix "fr", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& french();
/// The shared Friulan hyphenator (affix "fur", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& friulan();
/// The shared Galician hyphenator (affix "gl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& galician();
/// The shared Georgian hyphenator (affix "ka", minimums 1 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& georgian();
/// The shared German_1901 hyphenator (affix "de-1901", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& german_1901();
/// The shared German_1996 hyphenator (affix "de-1996", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& german_1996();
/// The shared German_Swiss hyphenator (affix "de-ch-1901", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& german_Swiss();
/// The shared Greek_Ancient hyphenator (affix "grc", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& greek_Ancient();
/// The shared Greek_Mono hyphenator (affix "el-monoton", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& greek_Mono();
/// The shared Greek_Poly hyphenator (affix "el-polyton", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& greek_Poly();
/// The shared Gujarati hyphenator (affix "gu", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& gujarati();
/// The shared Hindi hyphenator (affix "hi", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& hindi();
/// The shared Hungarian hyphenator (affix "hu", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& hungarian();
/// The shared Icelandic hyphenator (affix "is", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& icelandic();
/// The shared Indonesian hyphenator (affix "id", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& indonesian();
/// The shared Interlingua hyphenator (affix "ia", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& interlingua();
/// The shared Irish hyphenator (affix "ga", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& irish();
/// The shared Italian hyphenator (affix "it", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& italian();
/// The shared Kannada hyphenator (affix "kn", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& kannada();
/// The shared Kurmanji hyphenator (affix "kmr", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& kurmanji();
/// The shared Latin hyphenator (affix "la", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& latin();
/// The shared Latin_Classic hyphenator (affix "la-x-classic", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& latin_Classic();
/// The shared Latvian hyphenator (affix "lv", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& latvian();
/// The shared Lithuanian hyphenator (affix "lt", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& lithuanian();
/// The shared Malayalam hyphenator (affix "ml", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& malayalam();
/// The shared Marathi hyphenator (affix "mr", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& marathi();
/// The shared Mongolian hyphenator (affix "mn-cyrl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& mongolian();
/// The shared Norwegian_Bokmal hyphenator (affix "nb", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& norwegian_Bokmal();
/// The shared Norwegian_Nynorsk hyphenator (affix "nn", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& norwegian_Nynorsk();
/// The shared Occitan hyphenator (affix "oc", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& occitan();
/// The shared Oriya hyphenator (affix "or", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& oriya();
/// The shared Panjabi hyphenator (affix "pa", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& panjabi();
/// The shared Piedmontese hyphenator (affix "pms", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& piedmontese();
/// The shared Polish hyphenator (affix "pl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& polish();
/// The shared Portuguese hyphenator (affix "pt", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& portuguese();
/// The shared Romanian hyphenator (affix "ro", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& romanian();
/// The shared Romansh hyphenator (affix "rm", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& romansh();
/// The shared Russian hyphenator (affix "ru", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& russian();
/// The shared Sanskrit hyphenator (affix "sa", minimums 1 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& sanskrit();
/// The shared Serbian_Cyrillic hyphenator (affix "sr-cyrl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& serbian_Cyrillic();
/// The shared Serbocroatian_Cyrillic hyphenator (affix "sh-cyrl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& serbocroatian_Cyrillic();
/// The shared Serbocroatian_Latin hyphenator (affix "sh-latn", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& serbocroatian_Latin();
/// The shared Slovak hyphenator (affix "sk", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& slovak();
/// The shared Slovenian hyphenator (affix "sl", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& slovenian();
/// The shared Spanish hyphenator (affix "es", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& spanish();
/// The shared Swedish hyphenator (affix "sv", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& swedish();
/// The shared Tamil hyphenator (affix "ta", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& tamil();
/// The shared Telugu hyphenator (affix "te", minimums 1 and 1).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& telugu();
/// The shared Thai hyphenator (affix "th", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& thai();
/// The shared Turkish hyphenator (affix "tr", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& turkish();
/// The shared Turkmen hyphenator (affix "tk", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& turkmen();
/// The shared Ukrainian hyphenator (affix "uk", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& ukrainian();
/// The shared Uppersorbian hyphenator (affix "hsb", minimums 2 and 2).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& uppersorbian();
/// The shared Welsh hyphenator (affix "cy", minimums 2 and 3).
[[nodiscard]] TEXT_HYPHENATION_API const Hyphenator& welsh();
}  // namespace Text::Hyphenation

/// A LanguageRange is a view: cheap to copy, lazy, usable with <ranges>.
template <>
inline constexpr bool std::ranges::enable_view<Text::Hyphenation::LanguageRange> = true;
