#include <random>

#include <algorithm>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Explain.hpp"
#include "Text/Hyphenation/Utf8.hpp"

namespace {

using namespace testsupport;
using Bytes = std::vector<std::string>;

TEST(Utf8, DecoderIsLenientAndByteExact) {
    struct Case {
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"abc", U"abc"},
        {"h\xC3\xA9", U"hé"},
        {"\xF0\x9D\x94\x9E", U"𝔞"},
        {"\xFF", U"\u00FF"},
        {"\xC3", U"\u00C3"},                        // cut short
        {"\xC0\xAF", U"\u00C0\u00AF"},              // overlong
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},    // surrogate
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},  // above U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"\xE2\x82", U"\u00E2\u0082"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeUtf8(c.bytes), c.text);
    }
    EXPECT_EQ(encodeUtf8(U"h\u00E9𝔞"), "h\xC3\xA9\xF0\x9D\x94\x9E");
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

TEST(Utf8, PiecesAreByteSlicesThatAgreeWithCodePoints) {
    const Hyphenator& de = german_1996();
    EXPECT_EQ(hyphenate(de, std::string_view("Silbentrennung")), (Bytes{"Sil", "ben", "tren", "nung"}));
    EXPECT_EQ(hyphenated(de, std::string_view("Silbentrennung"), "-"), "Sil-ben-tren-nung");
    std::vector<std::size_t> at;
    hyphenationPoints(de, std::string_view("Grüße"), at);
    EXPECT_EQ(at, (std::vector<std::size_t>{4}));  // "Grü" is four bytes

    std::mt19937 rng(42);
    const char* fragments[] = {"hy", "phen", "ation", "\xC3\xA4", "\xFF", "\xE2\x80", "\r", "ta",
                               "ble", "\xF0\x9D\x94\x9E", "-", "\xC2\xAD", "sch", "tion"};
    for (int k = 0; k < 2000; ++k) {
        std::string word;
        const int parts = int(rng() % 6);
        for (int p = 0; p < parts; ++p) word += fragments[rng() % std::size(fragments)];
        for (const Hyphenator* h : {&english_US(), &german_1996()}) {
            const Bytes pieces = hyphenate(*h, std::string_view(word));
            std::string joined;
            for (const auto& p : pieces) joined += p;
            ASSERT_EQ(joined, word);
            const auto codePoints = hyphenate(*h, decodeUtf8(word));
            ASSERT_EQ(pieces.size(), codePoints.size()) << word;
            for (std::size_t i = 0; i < pieces.size(); ++i)
                ASSERT_EQ(decodeUtf8(pieces[i]), codePoints[i]) << word;
        }
    }
}

TEST(Utf8, BreakPositionsReuseTheCallersBuffer) {
    const Hyphenator& en = english_US();
    std::vector<std::size_t> out;
    out.reserve(16);
    const auto* before = out.data();
    hyphenationPoints(en, U"hyphenation", out);
    EXPECT_EQ(out, (std::vector<std::size_t>{2, 6}));
    hyphenationPoints(en, std::string_view("hyphenation"), out);
    EXPECT_EQ(out, (std::vector<std::size_t>{2, 6}));
    hyphenationPoints(en, U"", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.data(), before);
}

TEST(Explain, ShowsPatternsExceptionsAndMasks) {
    const Explanation e = explain(english_US(), U"Hyphenation");
    EXPECT_EQ(e.key, U"hyphenation");
    EXPECT_FALSE(e.fromException);
    EXPECT_EQ(e.raw, (Scores{0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 2}));
    ASSERT_EQ(e.boundaries.size(), 12U);
    EXPECT_TRUE(e.boundaries[2].breaks);
    EXPECT_TRUE(e.boundaries[6].breaks);
    EXPECT_TRUE(e.boundaries[10].masked);
    bool hen5at = false;
    for (std::size_t m : e.boundaries[6].matches) hen5at |= e.matches[m].pattern == U"hen5at";
    EXPECT_TRUE(hen5at);
    EXPECT_NE(describe(e).find("hen5at"), std::string::npos);

    const Explanation t = explain(english_US(), U"table");
    EXPECT_TRUE(t.fromException);
    EXPECT_EQ(t.exceptionEntry, U"ta-ble");
    EXPECT_NE(describe(t).find("ta-ble"), std::string::npos);
    EXPECT_TRUE(explain(english_US(), U"abc").shortWord);
}

TEST(Explain, CitesARootPatternAtEveryBoundaryItScores) {
    // "1" is stored at the root: it scores 1 in front of every start, so
    // every boundary of "abcd" inside the minimums breaks because of it.
    const Hyphenator h([](char32_t c) { return c; }, parsePatterns(U"1\nb2c\n"), emptyExceptions(), 1, 1);
    const Explanation e = explain(h, U"abcd");
    ASSERT_EQ(e.matches.size(), 2U);
    EXPECT_TRUE(e.matches[0].everyPosition);
    EXPECT_EQ(e.matches[0].pattern, U"1");
    for (std::size_t j = 0; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const auto& cited = e.boundaries[j].matches;
        EXPECT_NE(std::find(cited.begin(), cited.end(), 0U), cited.end());
    }
    EXPECT_EQ(e.boundaries[2].matches, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(e.pieces, (std::vector<std::u32string>{U"a", U"bc", U"d"}));
    EXPECT_NE(describe(e).find("1 at every position"), std::string::npos);
}

TEST(Explain, ReportsOfLongWordsShowABoundedContext) {
    const std::u32string word(5000, U'a');
    const Hyphenator h([](char32_t c) { return c; }, parsePatterns(U"a1a\n"), emptyExceptions(), 1, 1);
    std::size_t parts = 0, bytes = 0;
    describe(explain(h, word), [&](std::string_view part) {
        ++parts;
        bytes += part.size();
    });
    EXPECT_GT(parts, 1U);          // streamed, not held whole
    EXPECT_LT(bytes, 5000U * 120);  // a bounded line per boundary
    EXPECT_EQ(bytes, describe(explain(h, word)).size());
}

TEST(FindLanguage, NamesAffixesAndTags) {
    struct Case {
        const char* name;
        std::optional<Language> language;
    } cases[] = {
        {"de-1996", Language::German_1996},   {"German_1996", Language::German_1996},
        {"german_1996", Language::German_1996}, {"DE-1996", Language::German_1996},
        {"en", Language::English_US},         {"en-US", Language::English_US},
        {"en_us", Language::English_US},      {"en-GB", Language::English_GB},
        {"en-AU", Language::English_GB},      {"de", Language::German_1996},
        {"de-DE", Language::German_1996},     {"de-CH", Language::German_Swiss},
        {"el", Language::Greek_Mono},         {"sr", Language::Serbian_Cyrillic},
        {"nb", Language::Norwegian_Bokmal},   {"no", Language::Norwegian_Bokmal},
        {"la", Language::Latin},              {"fr-CA", Language::French},
        {"pt-BR", Language::Portuguese},      {"zh-Latn-pinyin", Language::Chinese},
        {"la-x-classic", Language::Latin_Classic}, {"hu", Language::Hungarian},
        {"xx", std::nullopt},                 {"", std::nullopt},
        {"-", std::nullopt},                  {"english", Language::English_US},
        // ISO 639-2/3 codes and English names, where they name one language.
        {"deu", Language::German_1996},       {"ger", Language::German_1996},
        {"eng", Language::English_US},        {"fra", Language::French},
        {"fre", Language::French},            {"ell", Language::Greek_Mono},
        {"gre", Language::Greek_Mono},        {"german", Language::German_1996},
        {"Greek", Language::Greek_Mono},      {"norwegian", Language::Norwegian_Bokmal},
        {"Ancient Greek", Language::Greek_Ancient}, {"upper_sorbian", Language::Uppersorbian},
        {"nno", Language::Norwegian_Nynorsk}, {"hun", Language::Hungarian},
        {"germanic", std::nullopt},
        // Malformed tags: empty subtags and foreign characters.
        {"en--us", std::nullopt},             {"-en", std::nullopt},
        {"en-", std::nullopt},                {"en.us", std::nullopt},
        {"de\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findLanguage(c.name), c.language);
    }
    for (Language x : enumFrom(firstLanguage)) {
        EXPECT_EQ(findLanguage(languageAffix(x)), x);
        EXPECT_EQ(findLanguage(languageName(x)), x);
        for (std::string_view alias : languageAliases(x)) EXPECT_EQ(findLanguage(alias), x) << alias;
    }
    EXPECT_EQ(languageTags(Language::German_1996), (std::vector<std::string_view>{"de", "de-de", "de-at"}));
    EXPECT_TRUE(languageTags(Language::Hungarian).empty());
}

TEST(Catalogue, MinimumsAndNamesOfEveryValue) {
    EXPECT_EQ(languageMinimums(Language::English_US), (std::pair<std::int64_t, std::int64_t>{2, 3}));
    EXPECT_EQ(languageMinimums(Language::Afrikaans), (std::pair<std::int64_t, std::int64_t>{1, 2}));
    // Values outside the enumeration are not read from the tables.
    EXPECT_EQ(languageName(Language(99)), "");
    EXPECT_EQ(languageAffix(Language(-1)), "");
    EXPECT_EQ(languageMinimums(Language(73)), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

TEST(Catalogue, LicencesAndCharacters) {
    EXPECT_NE(languageLicence(Language::English_US).find("hyph-en-us"), std::string::npos);
    const std::u32string en = languageCharacters(Language::English_US);
    EXPECT_NE(en.find(U'a'), std::u32string::npos);
    EXPECT_NE(en.find(U'Z'), std::u32string::npos);
    EXPECT_EQ(en.find(U'\n'), std::u32string::npos);
    EXPECT_TRUE(std::is_sorted(en.begin(), en.end()));
}

}  // namespace
