#include "TestSupport.hpp"
#include "Text/Hyphenation/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

namespace {

using namespace testsupport;
using Pieces = std::vector<std::string>;

TEST(Loader, EnglishWorkedExamples) {
    const Hyphenator& en = english_US();
    EXPECT_EQ(pieces(en, "hyphenation"), (Pieces{"hy", "phen", "ation"}));
    EXPECT_EQ(pieces(en, "Hyphenation"), (Pieces{"Hy", "phen", "ation"}));
    EXPECT_EQ(pieces(en, "table"), (Pieces{"ta", "ble"}));
    EXPECT_EQ(pieces(en, "project"), (Pieces{"project"}));
    EXPECT_EQ(pieces(en, "abc"), (Pieces{"abc"}));
    EXPECT_EQ(lookupPattern(U"hyphenation", en.hyphenatorPatterns()),
              (Scores{0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 2}));
    EXPECT_EQ(lookupPattern(U"table", en.hyphenatorPatterns()), (Scores{2, 0, 4, 4, 2, 0}));
    EXPECT_EQ(lookupPattern(U"project", en.hyphenatorPatterns()), (Scores{0, 0, 2, 5, 0, 2, 1}));
    EXPECT_EQ(lookupException(U"table", en.hyphenatorExceptions()), (Scores{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(lookupException(U"associate", en.hyphenatorExceptions()),
              (Scores{0, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    // The root and the "." nodes hold no scores, so the empty word gives [].
    EXPECT_EQ(lookupPattern(U"", en.hyphenatorPatterns()), Scores{});
}

TEST(Loader, RealWordsInSeveralLanguages) {
    struct Case {
        const Hyphenator& (*language)();
        const char* word;
        Pieces expected;
    } cases[] = {
        {german_1996, "Silbentrennung", {"Sil", "ben", "tren", "nung"}},
        {german_1996, "Donaudampfschiff", {"Do", "nau", "dampf", "schiff"}},
        {french, "hyphénation", {"hy", "phé", "na", "tion"}},
        {dutch, "lettergreep", {"let", "ter", "greep"}},
        {spanish, "silabeo", {"si", "la", "beo"}},
        {italian, "sillabazione", {"sil", "la", "ba", "zio", "ne"}},
        {russian, "перенос", {"пе", "ре", "нос"}},
        {english_GB, "hyphenation", {"hy", "phen", "a", "tion"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(pieces(c.language(), c.word), c.expected);
    }
}

TEST(Loader, Normalisation) {
    const CharFunction& af = afrikaans().hyphenatorChars();
    EXPECT_EQ(af(U'A'), U'a');
    EXPECT_EQ(af(U'a'), U'a');
    EXPECT_EQ(af(U'7'), U'7');
    EXPECT_EQ(german_1996().hyphenatorChars()(U'S'), U'ß');
    EXPECT_EQ(turkish().hyphenatorChars()(U'I'), U'ı');
    EXPECT_EQ(greek_Mono().hyphenatorChars()(U'Σ'), U'σ');
    EXPECT_EQ(greek_Poly().hyphenatorChars()(U'Ι'), U'ῷ');

    EXPECT_EQ(detail::parseChars(U"")(U'x'), U'x');
    const detail::CharMap single = detail::parseChars(U"a\n\nb");
    EXPECT_EQ(single(U'a'), U'a');
    EXPECT_EQ(single(U'b'), U'b');
    const detail::CharMap later = detail::parseChars(U"aA\nbAB\n\r\t");
    EXPECT_EQ(later(U'A'), U'b');
    EXPECT_EQ(later(U'B'), U'b');
    EXPECT_EQ(later(U'a'), U'a');
    EXPECT_EQ(later(U'\t'), U'\r');
    EXPECT_EQ(later(U'\n'), U'\n');
}

TEST(Loader, ValuesCarryTheTablesOfTheirLanguage) {
    const Hyphenator fresh = loadHyphenator(Language::English_US);
    EXPECT_EQ(fresh.hyphenatorLeftMin(), 2);
    EXPECT_EQ(fresh.hyphenatorRightMin(), 3);
    EXPECT_EQ(afrikaans().hyphenatorLeftMin(), 1);
    EXPECT_EQ(afrikaans().hyphenatorRightMin(), 2);
    EXPECT_EQ(basque().hyphenatorExceptions(), emptyExceptions());
    EXPECT_EQ(english_US().hyphenatorExceptions().size(), 14U);
    for (Language x : enumFrom(firstLanguage)) {
        const Hyphenator& h = languageHyphenator(x);
        EXPECT_EQ((std::pair{h.hyphenatorLeftMin(), h.hyphenatorRightMin()}),
                  detail::languageMinimums(x));
    }
}

TEST(Loader, ReadyMadeValuesAreSharedAndFreshOnesAreNot) {
    EXPECT_EQ(&languageHyphenator(Language::English_US), &english_US());
    EXPECT_EQ(&languageHyphenator(Language::English_US), &languageHyphenator(Language::English_US));
    EXPECT_EQ(detail::readyMadeBuilds(Language::English_US), 1U);
    const Hyphenator a = loadHyphenator(Language::English_US);
    const Hyphenator b = loadHyphenator(Language::English_US);
    EXPECT_NE(&a.rep(), &b.rep());
    EXPECT_NE(&a.rep(), &english_US().rep());
    EXPECT_EQ(a.hyphenatorPatterns(), b.hyphenatorPatterns());
    EXPECT_EQ(a.hyphenatorExceptions(), english_US().hyphenatorExceptions());
    EXPECT_EQ(detail::readyMadeBuilds(Language::English_US), 1U);
}

}  // namespace
