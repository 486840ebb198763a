/*
 * Turns a Language value into its names, tags, character data and a working Hyphenator, and turns
 * a user's spelling of a language back into a Language. A lookup runs in stages: the text is
 * folded to a canonical form, checked for shape, compared whole with known names, and last cut
 * into subtags and scored against rules made from affixes and aliases. A Hyphenator is assembled
 * from compiled tables where a language has them, and otherwise parsed from the embedded
 * character, pattern and exception files. languageHyphenator does this on first use and keeps the
 * result in one slot per language, which the named accessors at the end share. The public
 * functions that fetch language data first check that the language is in the build, because the
 * slots and tables are indexed by the enumerator's value.
 */
#include "Text/Hyphenation/Language.hpp"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <tuple>
#include <utility>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/CharMap.hpp"
#include "Text/Hyphenation/detail/CompiledTables.hpp"
#include "Text/Hyphenation/detail/Core.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"
#include "Text/Hyphenation/detail/PatternNodes.hpp"
#include "Text/Hyphenation/detail/SimpleLowerCase.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

namespace Text::Hyphenation {

namespace detail {

namespace {

// The ready-made values: one guard and one never-destroyed slot per language.
struct ReadyMade {
    // Guards the single construction. If building throws, std::call_once leaves the flag unset, so
    // the next caller tries again.
    std::once_flag once;
    // Raw bytes, so no destructor runs at program exit and references handed out stay usable while
    // other static objects are being destroyed.
    alignas(Hyphenator) unsigned char storage[sizeof(Hyphenator)];
    // Points into storage once the object exists. It is written inside call_once and read after
    // it, which gives readers in other threads the needed ordering.
    const Hyphenator* value = nullptr;
};
// Indexed by the enumerator's numeric value, so a range check must come before any access.
ReadyMade readyMade[languageCount];

}  // namespace

namespace {

// Every character that a line of the character file lists, ascending.
std::u32string listedCharacters(std::u32string_view text) {
    // Line breaks are dropped because they only separate entries. The sort has to precede unique,
    // which removes only neighbouring duplicates, and callers rely on the order for binary
    // searches.
    std::u32string chars(text);
    std::erase(chars, U'\n');
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// The capitals that the file forgets: each character it does not list whose
// simple lower-case mapping is a character it lists, with that character
// (Turkish "İ" with "i"), ascending.
std::vector<std::pair<char32_t, char32_t>> forgottenCapitals(const std::u32string& listed) {
    std::vector<std::pair<char32_t, char32_t>> capitals = capitalsOf(listed);
    // The binary search needs listed in ascending order, which listedCharacters guarantees. If the
    // file lists both "a" and "A", the pair for "A" is removed here; if it lists only "a", the
    // pair stays.
    std::erase_if(capitals, [&](const auto& c) {
        return std::binary_search(listed.begin(), listed.end(), c.first);
    });
    return capitals;
}

// Every character with a simple lower-case mapping, by that mapping.
struct CapitalOf {
    // One lower-case letter can have several rows, as "i" has for both "I" and "İ".
    char32_t lower, capital;
};
// Counts the table's rows at compile time so that the array has its exact size. A run includes
// both ends: first 65, last 90, step 1 gives 25 / 1 + 1 = 26 characters.
constexpr std::size_t kCapitalCount = [] {
    std::size_t n = 0;
    for (const LowerCaseRun& run : kLowerCaseRuns) n += (run.last - run.first) / run.step + 1;
    return n;
}();
// Filled from the same runs that were counted above, so n ends at the array's size. A change to
// how one loop walks a run must be made in the other too.
constexpr std::array<CapitalOf, kCapitalCount> kCapitalsByLower = [] {
    std::array<CapitalOf, kCapitalCount> table{};
    std::size_t n = 0;
    for (const LowerCaseRun& run : kLowerCaseRuns)
        for (char32_t c = run.first; c <= run.last; c += run.step)
            table[n++] = {simpleLowerCase(c), c};
    // Ordering by lower first puts all capitals of a letter side by side, which the equal_range in
    // capitalsOf depends on. The second key makes the order fully determined.
    std::sort(table.begin(), table.end(), [](const CapitalOf& x, const CapitalOf& y) {
        return x.lower != y.lower ? x.lower < y.lower : x.capital < y.capital;
    });
    return table;
}();

}  // namespace

// Returns pairs of (capital, lower) sorted by capital. The input need not be sorted, but a letter
// given twice yields its pairs twice.
std::vector<std::pair<char32_t, char32_t>> capitalsOf(std::u32string_view letters) {
    std::vector<std::pair<char32_t, char32_t>> capitals;
    for (const char32_t lower : letters) {
        // The comparison looks at lower alone, so the 0 in the probe plays no part and the range
        // covers every capital of the letter.
        const auto [from, to] = std::equal_range(
            kCapitalsByLower.begin(), kCapitalsByLower.end(), CapitalOf{lower, 0},
            [](const CapitalOf& x, const CapitalOf& y) { return x.lower < y.lower; });
        // A character that maps to itself is not a capital of anything and is skipped.
        for (auto it = from; it != to; ++it)
            if (it->capital != lower) capitals.emplace_back(it->capital, lower);
    }
    // The pairs were gathered in the order of the input letters, so they are sorted again by
    // capital.
    std::sort(capitals.begin(), capitals.end());
    return capitals;
}

// Builds the map from a variant to its normal form. The first character of a line is the normal
// form and the rest are its variants; entries are collected as (variant, normal) pairs, whose
// order decides which one wins.
CharMap parseChars(std::u32string_view text) {
    // A line of exactly two characters names the only variant of its normal
    // form ("sS", "ιΙ"); such a line outranks a longer line that also lists
    // the character as part of a multi-letter capital ("ßSS", "ᾀἈΙ"). Within
    // each rank the later line wins.
    std::vector<std::pair<char32_t, char32_t>> anyLine, pairLine;
    forEachLine(text, [&](std::u32string_view line) {
        // A line with fewer than two characters has a normal form at most and no variant to
        // record.
        if (line.size() < 2) return;
        // Two-character lines also go through the general loop below; this extra copy exists only
        // to be appended at the end with higher rank.
        if (line.size() == 2) pairLine.emplace_back(line[1], line[0]);
        for (std::size_t k = 1; k < line.size(); ++k) anyLine.emplace_back(line[k], line[0]);
    });
    // Appending gives these pairs the last word. With "sS" followed by "ßSS", the general list
    // ends with "S" mapped to "ß", and the appended pair maps "S" back to "s".
    anyLine.insert(anyLine.end(), pairLine.begin(), pairLine.end());
    const auto capitals = forgottenCapitals(listedCharacters(text));
    // Without forgotten capitals the collected pairs are already complete, and the second map need
    // not be built.
    if (capitals.empty()) return CharMap(anyLine);
    // A forgotten capital normalises as its lower-case letter does.
    const CharMap listed(anyLine);
    // The lower-case letter may itself be a variant, so it is looked up first. With a line "aá",
    // the forgotten "Á" has the lower-case form "á", which normalises to "a", so "Á" is mapped
    // straight to "a" and not to "á".
    for (const auto& [capital, lower] : capitals) anyLine.emplace_back(capital, listed(lower));
    return CharMap(anyLine);
}

// The letters of the file together with the capitals it leaves out, ascending. The two groups
// cannot overlap, since forgottenCapitals removes what is listed, so sorting is enough and no
// second pass for duplicates is needed.
std::u32string fileLetters(std::u32string_view text) {
    std::u32string letters = listedCharacters(text);
    for (const auto& capital : forgottenCapitals(letters)) letters.push_back(capital.first);
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Joins the fixed pieces around the affix: affix "xx" and kind "pat" give "hyph-xx.pat.txt.gz".
// The kinds asked for here are "chr", "pat", "hyp" and "lic". The result must equal an embedded
// file's name exactly, as languageIncluded compares the two.
std::string languageFileName(Language x, std::string_view kind) {
    std::string name = "hyph-";
    name += languageAffix(x);
    name += '.';
    name += kind;
    name += ".txt.gz";
    return name;
}

}  // namespace detail

// The checked way from a number to a Language; negative values and values from languageCount up
// throw Error.
Language toEnum(std::int64_t i) {
    if (i < 0 || i >= std::int64_t(languageCount)) {
        // The bounds in this text are literals, not derived from languageCount, so they have to be
        // kept in step with the enumeration by hand.
        std::string message = "toEnum{Language}: tag (";
        detail::appendDecimal(message, i);
        message += ") is outside of enumeration's range (0,72)";
        throw Error(message);
    }
    return Language(i);
}

Language succ(Language x) {
    // The last enumerator has no successor, and adding 1 would leave the enumeration, so it is
    // refused before the cast.
    if (x == lastLanguage)
        throw Error("succ{Language}: tried to take `succ' of last tag in enumeration");
    return Language(fromEnum(x) + 1);
}

Language pred(Language x) {
    // Mirror of succ: the first enumerator has value 0 and would otherwise become -1.
    if (x == firstLanguage)
        throw Error("pred{Language}: tried to take `pred' of first tag in enumeration");
    return Language(fromEnum(x) - 1);
}

// A LanguageRange is given here as start value, step and number of elements. From value 70 with 73
// languages the count is 3, for 70, 71 and 72.
LanguageRange enumFrom(Language x) noexcept {
    return {fromEnum(x), 1, std::int64_t(languageCount) - fromEnum(x)};
}

// Both ends are included, so values 3 to 5 give a count of 3. A start beyond the end gives an
// empty range, not a descending one.
LanguageRange enumFromTo(Language x, Language y) noexcept {
    const std::int64_t a = fromEnum(x), b = fromEnum(y);
    return {a, 1, a > b ? 0 : b - a + 1};
}

// Starts at x, steps by the distance from x to y, and runs to whichever end of the enumeration
// lies in that direction.
LanguageRange enumFromThen(Language x, Language y) noexcept {
    const std::int64_t a = fromEnum(x), b = fromEnum(y), d = b - a;
    // Equal arguments give a step of 0, which never reaches a bound. The count is then -1 instead
    // of a length, and returning here also keeps the divisions below from dividing by zero.
    if (d == 0) return {a, 0, -1};
    // Counts the steps that fit below the last value, plus the start. With 73 languages, 0 then 2
    // gives 72 / 2 + 1 = 37 elements.
    if (d > 0) return {a, d, (std::int64_t(languageCount) - 1 - a) / d + 1};
    // Descending, the bound is value 0, so the start value itself is the distance. 5 then 3 gives
    // 5 / 2 + 1 = 3 elements: 5, 3 and 1.
    return {a, d, a / -d + 1};
}

// Like enumFromThen, but bounded by z, which is included when a step lands on it. The sign of y
// minus x decides whether z acts as an upper or a lower bound.
LanguageRange enumFromThenTo(Language x, Language y, Language z) noexcept {
    const std::int64_t a = fromEnum(x), b = fromEnum(y), c = fromEnum(z), d = b - a;
    if (b >= a) {
        // The limit lies before the second element, so the start remains if it is within the
        // limit, and nothing otherwise. The formula below could not tell these apart: for 1, 4 and
        // limit 0, the division -1 / 3 truncates to 0 and would give one element instead of none.
        if (c < b) return {a, 1, c >= a ? 1 : 0};
        // Start and second element are equal and the limit is not below them, so the sequence
        // repeats without end, marked by -1 as in enumFromThen.
        if (d == 0) return {a, 0, -1};
        // For 1, 4 and limit 9 this is 8 / 3 + 1 = 3 elements: 1, 4 and 7.
        return {a, d, (c - a) / d + 1};
    }
    // The descending counterpart of the early exit above, with the comparisons reversed.
    if (c > b) return {a, 1, c <= a ? 1 : 0};
    // The step is negative and is negated for the division. For 9, 6 and limit 1 this is 8 / 3 + 1
    // = 3 elements: 9, 6 and 3.
    return {a, d, (a - c) / -d + 1};
}

namespace detail {
namespace {
// A cast can put any number of the underlying type into a Language, so the functions that index a
// table with one test it here first.
bool inEnumeration(Language x) noexcept {
    return fromEnum(x) >= 0 && fromEnum(x) < std::int64_t(languageCount);
}
}  // namespace
}  // namespace detail
using detail::inEnumeration;

// Gives the enumerator's name from the language table, or an empty view for a value outside the
// enumeration.
std::string_view languageName(Language x) noexcept {
    return inEnumeration(x) ? detail::kLanguageRows[std::size_t(x)].name : std::string_view();
}

std::string show(Language x) { return std::string(languageName(x)); }

// The precedence argument is ignored, because a bare name needs no parentheses in any context.
std::string showsPrec(int, Language x, std::string_view following) {
    std::string out(languageName(x));
    out += following;
    return out;
}

// Writes the names between brackets with commas and no spaces, as in "[Czech,Danish]"; an empty
// span gives "[]".
std::string showList(std::span<const Language> languages) {
    std::string out = "[";
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (i != 0) out.push_back(',');
        out += languageName(languages[i]);
    }
    out.push_back(']');
    return out;
}

std::ostream& operator<<(std::ostream& out, Language x) { return out << languageName(x); }

std::string_view languageAffix(Language x) noexcept {
    return inEnumeration(x) ? detail::kLanguageRows[std::size_t(x)].affix : std::string_view();
}

// The pair is (left, right), the order in which loadHyphenator and compiledHyphenator unpack it. A
// value outside the enumeration gives zeros.
std::pair<std::int64_t, std::int64_t> languageMinimums(Language x) noexcept {
    if (!inEnumeration(x)) return {0, 0};
    const detail::LanguageRow& row = detail::kLanguageRows[std::size_t(x)];
    return {row.leftMin, row.rightMin};
}

namespace {

// Lower case (Unicode's simple mapping), "-" for "_" and " "; nothing for a
// name that is not valid UTF-8.
std::optional<std::string> canonicalName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = 0;
        const std::size_t n = detail::decodeOne(bytes, name.size(), at, c);
        // Valid UTF-8 needs at least two bytes for any character from 0x80 up, so a single
        // consumed byte with such a value means the input was malformed.
        if (n == 1 && c >= 0x80) return std::nullopt;
        at += n;
        // Done before lower-casing and on decoded characters, so "EN_us" and "en us" both become
        // "en-us".
        if (c == U'_' || c == U' ') c = U'-';
        appendUtf8(out, detail::simpleLowerCase(c));
    }
    return out;
}

// The names that findLanguage knows besides enumerator names and affixes.
enum class AliasKind { Tag, Code, Name };
// One row of the lookup table. The order of rows matters: the first equal name wins in exactName,
// and the first of equally specific rules wins in bestMatch.
struct Alias {
    std::string_view name;  // canonical: lower case, "-" between subtags
    Language language;
    // Only the listing functions use this, to pick out the tags. Lookup treats rows of every kind
    // alike.
    AliasKind kind;
};

using L = Language;
// Single-letter names to keep the rows of the table short.
constexpr AliasKind T = AliasKind::Tag, C = AliasKind::Code, N = AliasKind::Name;
// Names are compared byte for byte with canonical input, so a row holding a capital, a space or an
// underscore could never match. Each row also serves as a tag rule, which lets a three-letter code
// take further subtags: "deu-at" matches the row "deu".
constexpr Alias kAliases[] = {
    // BCP 47 tags. A tag matches a rule here or an affix when their primary
    // languages are equal and each script, region and variant of the rule is
    // in the tag; the most specific match wins (a variant counts more than a
    // script, a script more than a region).
    {"en", L::English_US, T},
    {"en-us", L::English_US, T},
    {"en-gb", L::English_GB, T},
    {"en-uk", L::English_GB, T},
    {"en-au", L::English_GB, T},
    {"en-ca", L::English_GB, T},
    {"en-ie", L::English_GB, T},
    {"en-in", L::English_GB, T},
    {"en-nz", L::English_GB, T},
    {"en-za", L::English_GB, T},
    {"de", L::German_1996, T},
    {"de-de", L::German_1996, T},
    {"de-at", L::German_1996, T},
    {"de-ch", L::German_Swiss, T},
    // Swiss German's rules are 1901-based: 1996 spelling in Switzerland takes
    // the language's own default.
    {"de-ch-1996", L::German_1996, T},
    {"el", L::Greek_Mono, T},
    {"el-gr", L::Greek_Mono, T},
    {"el-monoton", L::Greek_Mono, T},
    {"el-polyton", L::Greek_Poly, T},
    {"sr", L::Serbian_Cyrillic, T},
    {"sr-cyrl", L::Serbian_Cyrillic, T},
    {"sr-latn", L::Serbocroatian_Latin, T},
    {"sh", L::Serbocroatian_Latin, T},
    {"bs", L::Serbocroatian_Latin, T},
    {"bs-cyrl", L::Serbocroatian_Cyrillic, T},
    {"nb", L::Norwegian_Bokmal, T},
    {"no", L::Norwegian_Bokmal, T},
    {"nn", L::Norwegian_Nynorsk, T},
    {"la", L::Latin, T},
    {"mn", L::Mongolian, T},
    // Chinese text is hyphenated only where the tag says Latin script or
    // pinyin: "zh" alone names no rules.
    {"zh-latn", L::Chinese, T},
    {"zh-pinyin", L::Chinese, T},
    {"am", L::Ethiopic, T},
    {"ti", L::Ethiopic, T},
    {"gez", L::Ethiopic, T},
    {"ku", L::Kurmanji, T},
    // ISO 639-2 (bibliographic and terminological) and 639-3 codes.
    {"afr", L::Afrikaans, C},
    {"hye", L::Armenian, C},
    {"arm", L::Armenian, C},
    {"asm", L::Assamese, C},
    {"eus", L::Basque, C},
    {"baq", L::Basque, C},
    {"ben", L::Bengali, C},
    {"bul", L::Bulgarian, C},
    {"cat", L::Catalan, C},
    {"hrv", L::Croatian, C},
    {"ces", L::Czech, C},
    {"cze", L::Czech, C},
    {"dan", L::Danish, C},
    {"nld", L::Dutch, C},
    {"dut", L::Dutch, C},
    {"eng", L::English_US, C},
    {"epo", L::Esperanto, C},
    {"est", L::Estonian, C},
    {"amh", L::Ethiopic, C},
    {"tir", L::Ethiopic, C},
    {"fin", L::Finnish, C},
    {"fra", L::French, C},
    {"fre", L::French, C},
    {"glg", L::Galician, C},
    {"kat", L::Georgian, C},
    {"geo", L::Georgian, C},
    {"deu", L::German_1996, C},
    {"ger", L::German_1996, C},
    {"ell", L::Greek_Mono, C},
    {"gre", L::Greek_Mono, C},
    {"guj", L::Gujarati, C},
    {"hin", L::Hindi, C},
    {"hun", L::Hungarian, C},
    {"isl", L::Icelandic, C},
    {"ice", L::Icelandic, C},
    {"ind", L::Indonesian, C},
    {"ina", L::Interlingua, C},
    {"gle", L::Irish, C},
    {"ita", L::Italian, C},
    {"kan", L::Kannada, C},
    {"kur", L::Kurmanji, C},
    {"lat", L::Latin, C},
    {"lav", L::Latvian, C},
    {"lvs", L::Latvian, C},
    {"lit", L::Lithuanian, C},
    {"mal", L::Malayalam, C},
    {"mar", L::Marathi, C},
    {"mon", L::Mongolian, C},
    {"khk", L::Mongolian, C},
    {"nob", L::Norwegian_Bokmal, C},
    {"nor", L::Norwegian_Bokmal, C},
    {"nno", L::Norwegian_Nynorsk, C},
    {"oci", L::Occitan, C},
    {"ori", L::Oriya, C},
    {"ory", L::Oriya, C},
    {"pan", L::Panjabi, C},
    {"pol", L::Polish, C},
    {"por", L::Portuguese, C},
    {"ron", L::Romanian, C},
    {"rum", L::Romanian, C},
    {"roh", L::Romansh, C},
    {"rus", L::Russian, C},
    {"san", L::Sanskrit, C},
    {"srp", L::Serbian_Cyrillic, C},
    {"hbs", L::Serbocroatian_Latin, C},
    {"bos", L::Serbocroatian_Latin, C},
    {"slk", L::Slovak, C},
    {"slo", L::Slovak, C},
    {"slv", L::Slovenian, C},
    {"spa", L::Spanish, C},
    {"swe", L::Swedish, C},
    {"tam", L::Tamil, C},
    {"tel", L::Telugu, C},
    {"tha", L::Thai, C},
    {"tur", L::Turkish, C},
    {"tuk", L::Turkmen, C},
    {"ukr", L::Ukrainian, C},
    {"cym", L::Welsh, C},
    {"wel", L::Welsh, C},
    // English names that are not enumerator names.
    {"english", L::English_US, N},
    {"german", L::German_1996, N},
    {"swiss-german", L::German_Swiss, N},
    {"greek", L::Greek_Mono, N},
    {"modern-greek", L::Greek_Mono, N},
    {"ancient-greek", L::Greek_Ancient, N},
    {"norwegian", L::Norwegian_Bokmal, N},
    {"bokmal", L::Norwegian_Bokmal, N},
    {"nynorsk", L::Norwegian_Nynorsk, N},
    {"serbian", L::Serbian_Cyrillic, N},
    {"serbo-croatian", L::Serbocroatian_Latin, N},
    {"serbocroatian", L::Serbocroatian_Latin, N},
    {"bosnian", L::Serbocroatian_Latin, N},
    {"upper-sorbian", L::Uppersorbian, N},
    {"punjabi", L::Panjabi, N},
    {"odia", L::Oriya, N},
    {"kurdish", L::Kurmanji, N},
    {"slovene", L::Slovenian, N},
    {"amharic", L::Ethiopic, N},
    {"tigrinya", L::Ethiopic, N},
    {"castilian", L::Spanish, N},
    {"flemish", L::Dutch, N},
    {"mongol", L::Mongolian, N},
    {"pinyin", L::Chinese, N},
    // Native names (endonyms), in lower case, with an ASCII spelling where
    // one is common.
    {"afrikaans", L::Afrikaans, N},
    {"հայերեն", L::Armenian, N},
    {"অসমীয়া", L::Assamese, N},
    {"euskara", L::Basque, N},
    {"বাংলা", L::Bengali, N},
    {"български", L::Bulgarian, N},
    {"català", L::Catalan, N},
    {"catala", L::Catalan, N},
    {"hanyu-pinyin", L::Chinese, N},
    {"ⲙⲉⲧⲣⲉⲙⲛ̀ⲭⲏⲙⲓ", L::Coptic, N},
    {"hrvatski", L::Croatian, N},
    {"čeština", L::Czech, N},
    {"cestina", L::Czech, N},
    {"dansk", L::Danish, N},
    {"nederlands", L::Dutch, N},
    {"esperanto", L::Esperanto, N},
    {"eesti", L::Estonian, N},
    {"አማርኛ", L::Ethiopic, N},
    {"suomi", L::Finnish, N},
    {"français", L::French, N},
    {"francais", L::French, N},
    {"furlan", L::Friulan, N},
    {"galego", L::Galician, N},
    {"ქართული", L::Georgian, N},
    {"deutsch", L::German_1996, N},
    {"schweizerdeutsch", L::German_Swiss, N},
    {"ελληνικά", L::Greek_Mono, N},
    {"ગુજરાતી", L::Gujarati, N},
    {"हिन्दी", L::Hindi, N},
    {"हिंदी", L::Hindi, N},
    {"magyar", L::Hungarian, N},
    {"íslenska", L::Icelandic, N},
    {"islenska", L::Icelandic, N},
    {"bahasa-indonesia", L::Indonesian, N},
    {"gaeilge", L::Irish, N},
    {"italiano", L::Italian, N},
    {"ಕನ್ನಡ", L::Kannada, N},
    {"kurmancî", L::Kurmanji, N},
    {"kurmanci", L::Kurmanji, N},
    {"latina", L::Latin, N},
    {"latviešu", L::Latvian, N},
    {"latviesu", L::Latvian, N},
    {"lietuvių", L::Lithuanian, N},
    {"lietuviu", L::Lithuanian, N},
    {"മലയാളം", L::Malayalam, N},
    {"मराठी", L::Marathi, N},
    {"монгол", L::Mongolian, N},
    {"norsk", L::Norwegian_Bokmal, N},
    {"bokmål", L::Norwegian_Bokmal, N},
    {"norsk-bokmål", L::Norwegian_Bokmal, N},
    {"norsk-nynorsk", L::Norwegian_Nynorsk, N},
    {"occitan", L::Occitan, N},
    {"ଓଡ଼ିଆ", L::Oriya, N},
    {"ਪੰਜਾਬੀ", L::Panjabi, N},
    {"piemontèis", L::Piedmontese, N},
    {"piemonteis", L::Piedmontese, N},
    {"polski", L::Polish, N},
    {"português", L::Portuguese, N},
    {"portugues", L::Portuguese, N},
    {"română", L::Romanian, N},
    {"romana", L::Romanian, N},
    {"rumantsch", L::Romansh, N},
    {"русский", L::Russian, N},
    {"संस्कृतम्", L::Sanskrit, N},
    {"српски", L::Serbian_Cyrillic, N},
    {"српскохрватски", L::Serbocroatian_Cyrillic, N},
    {"srpskohrvatski", L::Serbocroatian_Latin, N},
    {"slovenčina", L::Slovak, N},
    {"slovencina", L::Slovak, N},
    {"slovenščina", L::Slovenian, N},
    {"slovenscina", L::Slovenian, N},
    {"español", L::Spanish, N},
    {"espanol", L::Spanish, N},
    {"svenska", L::Swedish, N},
    {"தமிழ்", L::Tamil, N},
    {"తెలుగు", L::Telugu, N},
    {"ไทย", L::Thai, N},
    {"türkçe", L::Turkish, N},
    {"turkce", L::Turkish, N},
    {"türkmençe", L::Turkmen, N},
    {"turkmence", L::Turkmen, N},
    {"українська", L::Ukrainian, N},
    {"hornjoserbšćina", L::Uppersorbian, N},
    {"hornjoserbscina", L::Uppersorbian, N},
    {"cymraeg", L::Welsh, N},
};

// Subtags separated by single "-", none empty, no ASCII character other
// than letters and digits.
bool wellFormed(std::string_view canonical) {
    // Hyphens at either end would mean an empty subtag. Empty input is tested first because front
    // and back need at least one character.
    if (canonical.empty() || canonical.front() == '-' || canonical.back() == '-') return false;
    char previous = 0;
    for (char c : canonical) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // Bytes from 0x80 up pass, since native names such as "čeština" contain them. Capitals
        // need no case here, as the input is already lower case.
        if (!alnum && c != '-' && static_cast<unsigned char>(c) < 0x80) return false;
        if (c == '-' && previous == '-') return false;
        previous = c;
    }
    return true;
}

// Whether `name`, put in canonical form, is `canonical` (ASCII names only:
// enumerator names).
bool canonicalEquals(std::string_view name, std::string_view canonical) {
    // Folding ASCII case and separators never changes the length, so different sizes settle the
    // question without a loop.
    if (name.size() != canonical.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
        char c = name[k];
        // The same folding as in canonicalName, done in place without building a string:
        // "German_1996" equals "german-1996".
        if (c == '_' || c == ' ') c = '-';
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != canonical[k]) return false;
    }
    return true;
}

// Looks for equality with the whole text, first among enumerator names and affixes in enumeration
// order, then among the aliases. An affix or enumerator name therefore takes precedence over an
// alias spelled the same.
std::optional<Language> exactName(std::string_view canonical) {
    for (Language x : enumFrom(firstLanguage)) {
        if (canonicalEquals(languageName(x), canonical)) return x;
        // Affixes are compared as they stand, without folding, unlike the enumerator names above.
        if (languageAffix(x) == canonical) return x;
    }
    for (const Alias& a : kAliases)
        if (a.name == canonical) return a.language;
    return std::nullopt;
}

// A tag cut into its primary language, script, region and variants. An
// extension or private-use sequence ("x-classic") counts as one variant.
struct TagParts {
    // Further variants of a longer tag are dropped by parseTag, so they neither help nor hinder a
    // match.
    static constexpr std::size_t kMaxVariants = 8;
    // These are views into the text given to parseTag, which has to outlive the parts.
    std::string_view language, script, region;
    std::array<std::string_view, kMaxVariants> variants{};
    std::size_t variantCount = 0;

    // Searches only the slots that are filled; the rest of the array holds empty views that must
    // not count as variants.
    [[nodiscard]] bool hasVariant(std::string_view v) const noexcept {
        return std::find(variants.begin(), variants.begin() + std::ptrdiff_t(variantCount), v) !=
               variants.begin() + std::ptrdiff_t(variantCount);
    }
};

// The test for emptiness is needed because all_of is true for an empty sequence.
bool allOf(std::string_view s, bool (*test)(char)) {
    return !s.empty() && std::all_of(s.begin(), s.end(), test);
}
// Lower case alone is enough, since tags are in canonical form before they are cut.
bool isAlpha(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Walks the subtags from left to right and sorts them by length, content and position.
// "sr-latn-rs" becomes language "sr", script "latn" and region "rs"; "de-ch-1996" becomes language
// "de", region "ch" and variant "1996".
TagParts parseTag(std::string_view canonical) {
    TagParts parts;
    std::size_t at = canonical.find('-');
    // Without a hyphen, find returns npos, the whole text is the language and the loop does not
    // run.
    parts.language = canonical.substr(0, at);
    while (at != std::string_view::npos) {
        const std::size_t from = at + 1;
        at = canonical.find('-', from);
        const std::string_view subtag = canonical.substr(
            from, at == std::string_view::npos ? std::string_view::npos : at - from);
        // A script is accepted only directly after the language. A four-letter subtag that comes
        // later is stored as a variant.
        const bool nothingYet = parts.script.empty() && parts.region.empty() && !parts.variantCount;
        // A one-character subtag opens such a sequence, so "la-x-classic" gets the single variant
        // "x-classic" and the rest is not cut further.
        if (subtag.size() == 1) {
            // An extension or private use runs to the end of the tag.
            if (parts.variantCount < TagParts::kMaxVariants)
                parts.variants[parts.variantCount++] = canonical.substr(from);
            break;
        }
        // Four characters are not enough for a script: "1996" fails the letter test and falls
        // through to the variants. A region has two letters or three digits and must come before
        // any variant.
        if (subtag.size() == 4 && allOf(subtag, isAlpha) && nothingYet)
            parts.script = subtag;
        else if (((subtag.size() == 2 && allOf(subtag, isAlpha)) ||
                  (subtag.size() == 3 && allOf(subtag, isDigit))) &&
                 parts.region.empty() && !parts.variantCount)
            parts.region = subtag;
        else if (parts.variantCount < TagParts::kMaxVariants)
            parts.variants[parts.variantCount++] = subtag;
    }
    return parts;
}

// How specific a rule is for `tag`, or -1 where it does not match: each of
// the rule's variants counts 4, its script 2, its region 1.
int matchScore(const TagParts& rule, const TagParts& tag) {
    // The primary language has to be equal. Beyond that, a part missing from the rule accepts
    // anything in the tag, while a part present in the rule must be in the tag as well.
    if (rule.language != tag.language) return -1;
    if (!rule.script.empty() && rule.script != tag.script) return -1;
    if (!rule.region.empty() && rule.region != tag.region) return -1;
    // The weights let one variant outrank script and region together, 4 against 3. For
    // "de-latn-ch-1996", rule "de" scores 0, "de-ch" scores 1 and "de-ch-1996" scores 1 + 4 = 5.
    int score = (rule.script.empty() ? 0 : 2) + (rule.region.empty() ? 0 : 1);
    for (std::size_t k = 0; k < rule.variantCount; ++k) {
        // One missing variant rules the match out altogether, so "zh" does not match the rule
        // "zh-pinyin".
        if (!tag.hasVariant(rule.variants[k])) return -1;
        score += 4;
    }
    return score;
}

// The best rule for a tag among the affixes and aliases; the earlier of two
// equally specific rules wins.
// Every affix and alias cut into its parts, once: the rules that tags match.
struct TagRule {
    // Holds views into the affix or alias text the rule was cut from.
    TagParts parts;
    Language language;
};
// Built on the first call and kept for the rest of the program; initialisation of a local static
// is thread-safe, so concurrent first lookups are fine.
const std::vector<TagRule>& tagRules() {
    static const std::vector<TagRule> rules = [] {
        std::vector<TagRule> all;
        // Affixes go in ahead of the aliases, so an affix wins a tie in bestMatch.
        for (Language x : enumFrom(firstLanguage)) all.push_back({parseTag(languageAffix(x)), x});
        for (const Alias& a : kAliases) all.push_back({parseTag(a.name), a.language});
        return all;
    }();
    return rules;
}

std::optional<Language> bestMatch(std::string_view canonical) {
    // The parts refer to the caller's string, which stays alive for the whole call.
    const TagParts tag = parseTag(canonical);
    std::optional<Language> best;
    // Starting at -1 with a strict comparison leaves out rules that do not match, lets in a bare
    // language rule with score 0, and keeps the earlier of two equal scores.
    int bestScore = -1;
    for (const TagRule& rule : tagRules())
        if (const int score = matchScore(rule.parts, tag); score > bestScore) {
            bestScore = score;
            best = rule.language;
        }
    return best;
}

}  // namespace

// Returns nothing for malformed text or when no rule matches. "sr_Latn_RS" becomes "sr-latn-rs",
// which equals no alias; among the aliases it then scores 0 against "sr" and 2 against "sr-latn",
// which stands for Serbocroatian_Latin.
std::optional<Language> findLanguage(std::string_view name) {
    const std::optional<std::string> canonical = canonicalName(name);
    if (!canonical || !wellFormed(*canonical)) return std::nullopt;
    // Whole names go first because a name such as "swiss-german" is not a real tag and should not
    // depend on how parseTag would cut it.
    if (auto x = exactName(*canonical)) return x;
    return bestMatch(*canonical);
}

namespace {
// Collects the rows of one language in table order. The views refer to string literals, so they
// remain valid after the call.
std::vector<std::string_view> aliasesOf(Language x, bool tagsOnly) {
    std::vector<std::string_view> names;
    for (const Alias& a : kAliases)
        if (a.language == x && (!tagsOnly || a.kind == AliasKind::Tag)) names.push_back(a.name);
    return names;
}
}  // namespace

// Lists rows of the alias table only, not the affix. A language without tag rows, such as
// Latin_Classic, gives an empty vector.
std::vector<std::string_view> languageTags(Language x) { return aliasesOf(x, true); }

// All kinds together: tags, codes and names. The enumerator name and the affix are not added.
std::vector<std::string_view> languageAliases(Language x) { return aliasesOf(x, false); }

namespace detail {

// Assembles a Hyphenator around pattern tables built into the program, so that no pattern text has
// to be parsed. It indexes by x without a check of its own, so x must already be known to lie in
// the enumeration.
Hyphenator compiledHyphenator(Language x) {
    const CompiledLanguage& c = kCompiledLanguages[std::size_t(x)];
    // A language without compiled tables takes the slower route of parsing its embedded files.
    if (!c.present) return loadHyphenator(x);
    auto trie = std::make_shared<FlatTrie>();
    FlatTrie& t = *trie;
    // The trie is filled field by field from the compiled row, so a field added to FlatTrie needs
    // its own assignment here.
    t.wide = c.wide;
    t.wideCodes = c.wideCodes;
    t.narrowSlots = c.narrowSlots;
    t.narrowMerged = c.narrowMerged;
    t.narrowOwn = c.narrowOwn;
    t.wideSlots = c.wideSlots;
    t.wideMerged = c.wideMerged;
    t.wideOwn = c.wideOwn;
    t.lists = c.lists;
    t.pool = c.pool;
    t.widePool = c.widePool;
    t.values = c.values;
    t.alphabet = c.alphabet;
    t.labels = CodePointTable<std::uint32_t>::borrow(c.labels);
    t.longestList = c.longestList;
    t.dotLabel = c.dotLabel;
    t.zeroCode = c.zeroCode;
    t.endedBase = c.endedBase;
    t.pairs = c.pairs;
    t.pairStride = c.pairStride;
    auto rep = std::make_shared<HyphenatorRep>();
    // Only the patterns are precompiled. The character map and the exceptions are still parsed
    // from text each time this runs.
    rep->chars = parseChars(decodeUtf8(c.chars));
    // Has to come before trie is moved into rep->flat below, as the moved-from pointer would be
    // null.
    rep->patterns = PatternsAccess::flat(trie, 0);
    rep->exceptions = parseExceptions(decodeUtf8(c.exceptions));
    // Assigns both members from the returned pair, left before right.
    std::tie(rep->leftMin, rep->rightMin) = languageMinimums(x);
    rep->flat = std::move(trie);
    rep->wordLabels = CodePointTable<std::uint32_t>::borrow(c.wordLabels);
    rep->composed = true;
    // Runs after the fields above are set and before the representation is handed over to the
    // Hyphenator.
    completeRep(*rep);
    return HyphenatorAccess::make(std::move(rep));
}

}  // namespace detail

// A language counts as included if it has compiled tables or if its pattern file is embedded. The
// other kinds of file are not looked for. Values outside the enumeration give false, which also
// protects the table access below.
bool languageIncluded(Language x) noexcept {
    if (!detail::inEnumeration(x)) return false;
    if (detail::kCompiledLanguages[std::size_t(x)].present) return true;
    const std::string name = detail::languageFileName(x, "pat");
    for (const detail::EmbeddedFile& f : detail::embeddedFiles())
        if (f.name == name) return true;
    return false;
}

namespace detail {

namespace {

// Throws Error with the language's name, its affix and the configured option, so that a user can
// see which setting left the language out. Functions call it before they touch any data of the
// language.
void requireIncluded(Language x) {
    if (languageIncluded(x)) return;
    std::string message(languageName(x));
    message += " (";
    message += languageAffix(x);
    message +=
        ") is not in this build of the library, which was configured with "
        "TEXT_HYPHENATION_LANGUAGES=";
    message += kEmbeddedLanguagesOption;
    throw Error(message);
}

}  // namespace

}  // namespace detail

// Reads the "lic" file on each call and returns its bytes without decoding them.
std::string languageLicence(Language x) {
    detail::requireIncluded(x);
    return detail::readEmbeddedBytes(detail::languageFileName(x, "lic"));
}

// The characters of the "chr" file, sorted and without duplicates, plus the capitals that the file
// leaves out, so the set agrees with what parseChars can map.
std::u32string languageCharacters(Language x) {
    detail::requireIncluded(x);
    return detail::fileLetters(
        decodeUtf8(detail::readEmbeddedBytes(detail::languageFileName(x, "chr"))));
}

// Parses the three text files anew on each call and keeps nothing. Use languageHyphenator for a
// shared instance that is built once.
Hyphenator loadHyphenator(Language x) {
    detail::requireIncluded(x);
    const auto [leftMin, rightMin] = languageMinimums(x);
    // Each kind of file takes the same path: build the name, read the embedded bytes, decode them
    // from UTF-8.
    auto read = [x](std::string_view kind) {
        return decodeUtf8(detail::readEmbeddedBytes(detail::languageFileName(x, kind)));
    };
    detail::CharMap chars = detail::parseChars(read("chr"));
    Patterns patterns = parsePatterns(read("pat"));
    Exceptions exceptions = parseExceptions(read("hyp"));
    return Hyphenator(std::move(chars), std::move(patterns), std::move(exceptions), leftMin,
                      rightMin);
}

// Returns the one shared instance for a language, building it on the first call. Concurrent first
// callers wait for the one that builds, and later calls only pass the checks.
const Hyphenator& languageHyphenator(Language x) {
    const auto i = std::size_t(x);
    // Must precede the access to readyMade: it throws for a value outside the enumeration, which
    // would otherwise index past the array.
    detail::requireIncluded(x);
    detail::ReadyMade& slot = detail::readyMade[i];
    std::call_once(slot.once, [&] {
        // Built completely before the slot is touched, so a failure while loading leaves the slot
        // empty and open to another attempt.
        Hyphenator built = detail::compiledHyphenator(x);
        // Placement new puts the object into the slot's raw bytes. The pointer it returns is kept,
        // so that later reads need no cast from the byte array.
        slot.value = ::new (static_cast<void*>(slot.storage)) Hyphenator(std::move(built));
    });
    return *slot.value;
}

// The named accessors are shorthands for languageHyphenator with a fixed language. They share its
// slots and so return the same object as a direct call, and they throw Error when the language is
// not in the build.
const Hyphenator& afrikaans() { return languageHyphenator(Language::Afrikaans); }
const Hyphenator& armenian() { return languageHyphenator(Language::Armenian); }
const Hyphenator& assamese() { return languageHyphenator(Language::Assamese); }
const Hyphenator& basque() { return languageHyphenator(Language::Basque); }
const Hyphenator& bengali() { return languageHyphenator(Language::Bengali); }
const Hyphenator& bulgarian() { return languageHyphenator(Language::Bulgarian); }
const Hyphenator& catalan() { return languageHyphenator(Language::Catalan); }
const Hyphenator& chinese() { return languageHyphenator(Language::Chinese); }
const Hyphenator& coptic() { return languageHyphenator(Language::Coptic); }
const Hyphenator& croatian() { return languageHyphenator(Language::Croatian); }
const Hyphenator& czech() { return languageHyphenator(Language::Czech); }
const Hyphenator& danish() { return languageHyphenator(Language::Danish); }
const Hyphenator& dutch() { return languageHyphenator(Language::Dutch); }
const Hyphenator& english_US() { return languageHyphenator(Language::English_US); }
const Hyphenator& english_GB() { return languageHyphenator(Language::English_GB); }
const Hyphenator& esperanto() { return languageHyphenator(Language::Esperanto); }
const Hyphenator& estonian() { return languageHyphenator(Language::Estonian); }
const Hyphenator& ethiopic() { return languageHyphenator(Language::Ethiopic); }
const Hyphenator& finnish() { return languageHyphenator(Language::Finnish); }
const Hyphenator& french() { return languageHyphenator(Language::French); }
const Hyphenator& friulan() { return languageHyphenator(Language::Friulan); }
const Hyphenator& galician() { return languageHyphenator(Language::Galician); }
const Hyphenator& georgian() { return languageHyphenator(Language::Georgian); }
// The alias table has no row for the 1901 rules: "german", "de" and "deutsch" all stand for
// German_1996.
const Hyphenator& german_1901() { return languageHyphenator(Language::German_1901); }
const Hyphenator& german_1996() { return languageHyphenator(Language::German_1996); }
const Hyphenator& german_Swiss() { return languageHyphenator(Language::German_Swiss); }
// The three kinds of Greek are separate languages with separate slots; the plain aliases "greek"
// and "el" stand for Greek_Mono.
const Hyphenator& greek_Ancient() { return languageHyphenator(Language::Greek_Ancient); }
const Hyphenator& greek_Mono() { return languageHyphenator(Language::Greek_Mono); }
const Hyphenator& greek_Poly() { return languageHyphenator(Language::Greek_Poly); }
const Hyphenator& gujarati() { return languageHyphenator(Language::Gujarati); }
const Hyphenator& hindi() { return languageHyphenator(Language::Hindi); }
const Hyphenator& hungarian() { return languageHyphenator(Language::Hungarian); }
const Hyphenator& icelandic() { return languageHyphenator(Language::Icelandic); }
const Hyphenator& indonesian() { return languageHyphenator(Language::Indonesian); }
const Hyphenator& interlingua() { return languageHyphenator(Language::Interlingua); }
const Hyphenator& irish() { return languageHyphenator(Language::Irish); }
const Hyphenator& italian() { return languageHyphenator(Language::Italian); }
const Hyphenator& kannada() { return languageHyphenator(Language::Kannada); }
const Hyphenator& kurmanji() { return languageHyphenator(Language::Kurmanji); }
const Hyphenator& latin() { return languageHyphenator(Language::Latin); }
const Hyphenator& latin_Classic() { return languageHyphenator(Language::Latin_Classic); }
const Hyphenator& latvian() { return languageHyphenator(Language::Latvian); }
const Hyphenator& lithuanian() { return languageHyphenator(Language::Lithuanian); }
const Hyphenator& malayalam() { return languageHyphenator(Language::Malayalam); }
const Hyphenator& marathi() { return languageHyphenator(Language::Marathi); }
const Hyphenator& mongolian() { return languageHyphenator(Language::Mongolian); }
const Hyphenator& norwegian_Bokmal() { return languageHyphenator(Language::Norwegian_Bokmal); }
const Hyphenator& norwegian_Nynorsk() { return languageHyphenator(Language::Norwegian_Nynorsk); }
const Hyphenator& occitan() { return languageHyphenator(Language::Occitan); }
const Hyphenator& oriya() { return languageHyphenator(Language::Oriya); }
const Hyphenator& panjabi() { return languageHyphenator(Language::Panjabi); }
const Hyphenator& piedmontese() { return languageHyphenator(Language::Piedmontese); }
const Hyphenator& polish() { return languageHyphenator(Language::Polish); }
const Hyphenator& portuguese() { return languageHyphenator(Language::Portuguese); }
const Hyphenator& romanian() { return languageHyphenator(Language::Romanian); }
const Hyphenator& romansh() { return languageHyphenator(Language::Romansh); }
const Hyphenator& russian() { return languageHyphenator(Language::Russian); }
const Hyphenator& sanskrit() { return languageHyphenator(Language::Sanskrit); }
const Hyphenator& serbian_Cyrillic() { return languageHyphenator(Language::Serbian_Cyrillic); }
// Distinct from serbian_Cyrillic: the alias "sr-cyrl" stands for that language, while "bs-cyrl"
// stands for this one.
const Hyphenator& serbocroatian_Cyrillic() {
    return languageHyphenator(Language::Serbocroatian_Cyrillic);
}
const Hyphenator& serbocroatian_Latin() {
    return languageHyphenator(Language::Serbocroatian_Latin);
}
const Hyphenator& slovak() { return languageHyphenator(Language::Slovak); }
const Hyphenator& slovenian() { return languageHyphenator(Language::Slovenian); }
const Hyphenator& spanish() { return languageHyphenator(Language::Spanish); }
const Hyphenator& swedish() { return languageHyphenator(Language::Swedish); }
const Hyphenator& tamil() { return languageHyphenator(Language::Tamil); }
const Hyphenator& telugu() { return languageHyphenator(Language::Telugu); }
const Hyphenator& thai() { return languageHyphenator(Language::Thai); }
const Hyphenator& turkish() { return languageHyphenator(Language::Turkish); }
const Hyphenator& turkmen() { return languageHyphenator(Language::Turkmen); }
const Hyphenator& ukrainian() { return languageHyphenator(Language::Ukrainian); }
const Hyphenator& uppersorbian() { return languageHyphenator(Language::Uppersorbian); }
const Hyphenator& welsh() { return languageHyphenator(Language::Welsh); }
}  // namespace Text::Hyphenation
