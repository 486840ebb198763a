/*
 * Checks the real language tables: known words, the rules for mapping capitals, the sharing of
 * ready-made values, and the agreement of compiled tables with those built from text. Ready-made
 * values come from one accessor per language or from languageHyphenator, while loadHyphenator
 * builds a fresh value on every call. Several tests read the embedded character file again and
 * derive the expected mapping themselves, so the loader is compared with an independent
 * calculation. The last part walks every language and compares both table forms field by field and
 * then word by word.
 */
#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>

#include "TestSupport.hpp"
#include "Text/Hyphenation/RunningText.hpp"
#include "Text/Hyphenation/detail/CompiledTables.hpp"
#include "Text/Hyphenation/detail/Core.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"
#include "Text/Hyphenation/detail/SimpleLowerCase.hpp"

namespace {

using namespace testsupport;
using Pieces = std::vector<std::string>;

TEST(Loader, EnglishWorkedExamples) {
    const Hyphenator& en = english_US();
    EXPECT_EQ(pieces(en, "hyphenation"), (Pieces{"hy", "phen", "ation"}));
    EXPECT_EQ(pieces(en, "Hyphenation"), (Pieces{"Hy", "phen", "ation"}));
    EXPECT_EQ(pieces(en, "table"), (Pieces{"ta", "ble"}));
    // The patterns alone would allow a break here, as the scores below show; the exception list
    // keeps the word whole.
    EXPECT_EQ(pieces(en, "project"), (Pieces{"project"}));
    EXPECT_EQ(pieces(en, "abc"), (Pieces{"abc"}));
    // The score at index i belongs to the position before letter i, and an odd score allows a
    // break. Here the odd values are 3 at index 2 and 5 at index 6, giving hy/phen/ation. The list
    // may stop before the end of the word.
    EXPECT_EQ(lookupPattern(U"hyphenation", en.hyphenatorPatterns()),
              (Scores{0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 2}));
    // All scores are even, so the patterns offer no break; ta/ble comes from the exception checked
    // below.
    EXPECT_EQ(lookupPattern(U"table", en.hyphenatorPatterns()), (Scores{2, 0, 4, 4, 2, 0}));
    // Odd scores at 3 and 6 would break after "pro" and "projec"; the right minimum of 3 would
    // mask the second.
    EXPECT_EQ(lookupPattern(U"project", en.hyphenatorPatterns()), (Scores{0, 0, 2, 5, 0, 2, 1}));
    EXPECT_EQ(lookupException(U"table", en.hyphenatorExceptions()), (Scores{0, 0, 1, 0, 0, 0}));
    // Exceptions use the same form with 1 for each listed hyphen: positions 2 and 4 stand for
    // as-so-ciate.
    EXPECT_EQ(lookupException(U"associate", en.hyphenatorExceptions()),
              (Scores{0, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    // The root and the "." nodes hold no scores, so the empty word gives [].
    EXPECT_EQ(lookupPattern(U"", en.hyphenatorPatterns()), Scores{});
}

// The rows hold words whose breaks depend on the language's own patterns: "hyphenation" gets an
// additional break in British English compared with the American result above. Accented and
// Cyrillic letters take several bytes in UTF-8, so these rows also show that cuts fall between
// characters.
TEST(Loader, RealWordsInSeveralLanguages) {
    struct Case {
        // Storing the accessor and not its result means that a language is requested when its row
        // is reached.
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
    // A character without a mapping is returned unchanged.
    EXPECT_EQ(af(U'7'), U'7');
    EXPECT_EQ(german_1996().hyphenatorChars()(U'S'), U's');
    EXPECT_EQ(turkish().hyphenatorChars()(U'I'), U'ı');
    EXPECT_EQ(greek_Mono().hyphenatorChars()(U'Σ'), U'σ');
    EXPECT_EQ(greek_Poly().hyphenatorChars()(U'Ι'), U'ι');
    EXPECT_EQ(greek_Poly().hyphenatorChars()(U'Α'), U'α');
    EXPECT_EQ(armenian().hyphenatorChars()(U'Ե'), U'ե');
    EXPECT_EQ(sanskrit().hyphenatorChars()(U'H'), U'h');

    // An empty character file gives a map that returns its argument.
    EXPECT_EQ(detail::parseChars(U"")(U'x'), U'x');
    // Blank lines are skipped, and a line with a single letter lists no capitals for it.
    const detail::CharMap single = detail::parseChars(U"a\n\nb");
    EXPECT_EQ(single(U'a'), U'a');
    EXPECT_EQ(single(U'b'), U'b');
    const detail::CharMap later = detail::parseChars(U"aA\nbAB\n\r\t");
    EXPECT_EQ(later(U'A'), U'a');  // "aA" lists A alone, "bAB" does not
    EXPECT_EQ(later(U'B'), U'b');
    EXPECT_EQ(later(U'a'), U'a');
    // The last line consists of a carriage return and a tab, so the tab maps to the carriage
    // return. Lines end at the newline alone.
    EXPECT_EQ(later(U'\t'), U'\r');
    EXPECT_EQ(later(U'\n'), U'\n');
    const detail::CharMap ranks = detail::parseChars(U"xA\nyA\nzAB\nwBC\nvB\n");
    EXPECT_EQ(ranks(U'A'), U'y');  // the later of two pairs
    EXPECT_EQ(ranks(U'B'), U'v');  // a pair wins over later or earlier long lines
    EXPECT_EQ(ranks(U'C'), U'w');  // no pair: the last line that lists it
}

// The map that a character file gave before pairs took precedence: the last
// line that lists a character wins.
std::map<char32_t, char32_t> lastLineMap(std::u32string_view text) {
    std::map<char32_t, char32_t> map;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(U'\n', start);
        // The last line may lack a newline; it then extends to the end of the text.
        if (end == std::u32string_view::npos) end = text.size();
        const std::u32string_view line = text.substr(start, end - start);
        // The first character of a line is the target and the rest map to it. Assignment
        // overwrites earlier entries, so with "yA" followed by "zAB" the A ends up at z, where the
        // loader gives y. Empty and one-character lines add nothing.
        for (std::size_t k = 1; k < line.size(); ++k) map[line[k]] = line[0];
        // After a last line without a newline this is one more than the text size, which ends the
        // loop.
        start = end + 1;
    }
    return map;
}

// Only the capitals that a two-character line lists, and that a longer line
// listed later, map differently from the plain last-line rule.
TEST(Loader, PairLinesOutrankLongerLinesAndNothingElseChanges) {
    // Keyed by affix, this lists the characters whose mapping differs from the last-line rule. A
    // language that is not listed must show no difference at all.
    const std::map<std::string_view, std::u32string> changed = {
        {"de-1901", U"S"},
        {"de-1996", U"S"},
        {"de-ch-1901", U"S"},
        {"el-polyton", U"ΙΆΉΥΑΗΡΩΏἈἉἊἋἌἍἎἏἨἩἪἫἬἭἮἯὨὩὪὫὬὭὮὯᾺῊῺ"},
        {"grc", U"ΙΆΉΥΑΗΡΩΏἈἉἊἋἌἍἎἏἨἩἪἫἬἭἮἯὨὩὪὫὬὭὮὯᾺῊῺ"},
        {"hy", U"Ե"},
        {"sa", U"H\u0331"},
    };
    // Targets for the Greek list above, matched by position. Both strings must keep the same
    // length and order, because the loop further down uses one index for both.
    const std::u32string greekTo = U"ιάήυαηρωώἀἁἂἃἄἅἆἇἠἡἢἣἤἥἦἧὠὡὢὣὤὥὦὧὰὴὼ";
    for (Language x : enumFrom(firstLanguage)) {
        SCOPED_TRACE(languageName(x));
        const std::u32string text =
            decodeUtf8(detail::readEmbeddedBytes(detail::languageFileName(x, "chr")));
        const std::map<char32_t, char32_t> before = lastLineMap(text);
        const CharFunction& now = languageHyphenator(x).hyphenatorChars();
        std::u32string differing;
        // Compares the loader's result with the last-line map for each character that the map
        // contains. The map iterates in ascending order, so the differences come out sorted.
        for (const auto& [c, value] : before)
            if (now(c) != value) differing.push_back(c);
        std::u32string expected;
        if (auto it = changed.find(languageAffix(x)); it != changed.end()) expected = it->second;
        // The table is written in a readable order, so it is sorted to match the order of the
        // collected differences.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(u8(differing), u8(expected));
    }
    const std::u32string greekFrom = changed.at("el-polyton");
    for (std::size_t i = 0; i < greekFrom.size(); ++i) {
        EXPECT_EQ(greek_Poly().hyphenatorChars()(greekFrom[i]), greekTo[i]);
        EXPECT_EQ(greek_Ancient().hyphenatorChars()(greekFrom[i]), greekTo[i]);
    }
    // The braced list holds copies, which is cheap because copies of a Hyphenator share their
    // tables.
    for (const Hyphenator& de : {german_1901(), german_1996(), german_Swiss()})
        EXPECT_EQ(de.hyphenatorChars()(U'S'), U's');
    // The combining mark is among the listed changes for Sanskrit: it now maps to itself, not to
    // the first character of a longer line.
    EXPECT_EQ(sanskrit().hyphenatorChars()(U'\u0331'), U'\u0331');
}

// Capitalised and upper-case words hyphenate as their lower-case forms.
TEST(Loader, CapitalsHyphenateAsLowerCase) {
    // Each row gives a word, its lower-case form and the expected pieces in the original case. The
    // two Greek rows with the same word differ in their breaks, because ancient and polytonic
    // Greek have separate patterns.
    struct Case {
        const Hyphenator& (*language)();
        const char* word;
        const char* lower;
        Pieces expected;
    } cases[] = {
        {german_1996, "MESSE", "messe", {"MES", "SE"}},
        {german_1996, "ERSTSEMESTER", "erstsemester", {"ERST", "SE", "MES", "TER"}},
        {german_1996,
         "UNIVERSITÄTSSTADT",
         "universitätsstadt",
         {"UNI", "VER", "SI", "TÄTS", "STADT"}},
        {german_1996, "Schmäuse", "schmäuse", {"Schmäu", "se"}},
        {german_1901, "Silbentrennung", "silbentrennung", {"Sil", "ben", "tren", "nung"}},
        {german_Swiss, "STRASSE", "strasse", {"STRAS", "SE"}},
        {greek_Poly, "ΠΑΙΔΙΑ", "παιδια", {"ΠΑΙ", "ΔΙΑ"}},
        {greek_Ancient, "ΠΑΙΔΙΑ", "παιδια", {"ΠΑΙ", "ΔΙ", "Α"}},
        {greek_Poly, "Αίμονα", "αίμονα", {"Αί", "μο", "να"}},
        {armenian, "Ելենա", "ելենա", {"Ե", "լե", "նա"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(pieces(c.language(), c.word), c.expected);
        // Points are character positions, so the two forms can be compared directly as long as
        // they have the same number of characters.
        EXPECT_EQ(hyphenationPoints(c.language(), u32(c.word)),
                  hyphenationPoints(c.language(), u32(c.lower)));
    }
}

// The capitals that a character file forgets (characters no line lists whose
// simple lower-case mapping is a listed letter) map as that letter and are
// letters of the language; no other language changes.
TEST(Loader, ForgottenCapitalsMapAsTheirLowerCaseLetter) {
    // Expected additions by affix. İ has the simple lower-case mapping i, U+212A (the Kelvin sign)
    // has k, U+212B (the Angstrom sign) has å and U+2126 (the Ohm sign) has ω. A language gets an
    // entry if its file lists the small letter but not the capital, which is why some rows have İ
    // without U+212A.
    const std::map<std::string_view, std::u32string> forgotten = {
        {"af", U"İ\u212A"},
        {"cs", U"İ\u212A"},
        {"en-gb", U"İ\u212A"},
        {"en-us", U"İ\u212A"},
        {"eo", U"İ\u212A"},
        {"es", U"İ\u212A"},
        {"et", U"İ\u212A"},
        {"eu", U"İ\u212A"},
        {"fi", U"İ\u212A"},
        {"fr", U"İ\u212A"},
        {"fur", U"İ\u212A"},
        {"gl", U"İ\u212A"},
        {"hr", U"İ\u212A"},
        {"hsb", U"İ\u212A"},
        {"hu", U"İ\u212A"},
        {"ia", U"İ\u212A"},
        {"id", U"İ\u212A"},
        {"is", U"İ\u212A"},
        {"it", U"İ\u212A"},
        {"kmr", U"İ\u212A"},
        {"la-x-classic", U"İ\u212A"},
        {"la", U"İ\u212A"},
        {"lt", U"İ\u212A"},
        {"lv", U"İ\u212A"},
        {"nl", U"İ\u212A"},
        {"oc", U"İ\u212A"},
        {"pl", U"İ\u212A"},
        {"pms", U"İ\u212A"},
        {"pt", U"İ\u212A"},
        {"rm", U"İ\u212A"},
        {"ro", U"İ\u212A"},
        {"sa", U"İ\u212A"},
        {"sh-latn", U"İ\u212A"},
        {"sk", U"İ\u212A"},
        {"sl", U"İ\u212A"},
        {"tk", U"İ\u212A"},
        {"tr", U"İ\u212A"},
        {"zh-latn-pinyin", U"İ\u212A"},
        {"ca", U"İ"},
        {"cy", U"İ"},
        {"ga", U"İ"},
        {"da", U"İ\u212A\u212B"},
        {"nb", U"İ\u212A\u212B"},
        {"nn", U"İ\u212A\u212B"},
        {"sv", U"İ\u212A\u212B"},
        {"de-1901", U"İẞ\u212A"},
        {"de-1996", U"İẞ\u212A"},
        {"de-ch-1901", U"İẞ\u212A"},
        {"el-monoton", U"ϴ\u2126"},
        {"el-polyton", U"ϴᾈᾉᾊᾋᾌᾍᾎᾏᾘᾙᾚᾛᾜᾝᾞᾟᾨᾩᾪᾫᾬᾭᾮᾯᾼῌῼ\u2126"},
        {"grc", U"ϴᾈᾉᾊᾋᾌᾍᾎᾏᾘᾙᾚᾛᾜᾝᾞᾟᾨᾩᾪᾫᾬᾭᾮᾯᾼῌῼ\u2126"},
        {"ka",
         U"ᲐᲑᲒᲓᲔᲕᲖᲗᲘᲙᲚᲛᲜᲝᲞᲟᲠᲡᲢᲣᲤᲥᲦᲧᲨᲩᲪᲫᲬ"
         U"ᲭᲮᲯᲰ"},
    };
    for (Language x : enumFrom(firstLanguage)) {
        SCOPED_TRACE(languageName(x));
        const std::u32string text =
            decodeUtf8(detail::readEmbeddedBytes(detail::languageFileName(x, "chr")));
        const std::u32string letters = languageCharacters(x);
        const CharFunction& chars = languageHyphenator(x).hyphenatorChars();
        std::u32string added;
        // A letter of the language that occurs nowhere in its character file must have been added
        // by the loader.
        for (char32_t c : letters)
            if (text.find(c) == std::u32string::npos) added.push_back(c);
        std::u32string expected;
        if (auto it = forgotten.find(languageAffix(x)); it != forgotten.end())
            expected = it->second;
        // The rows are not in code point order, while languageCharacters returns its letters
        // sorted.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(u8(added), u8(expected));
        // Compares with the mapping of the lower-case letter, not with the letter itself, since a
        // small letter may in turn be mapped to another one.
        for (char32_t c : added)
            EXPECT_EQ(chars(c), chars(detail::simpleLowerCase(c))) << u8(std::u32string(1, c));
    }
    struct Case {
        const Hyphenator& (*language)();
        const char* word;
        const char* lower;
    } cases[] = {
        {turkish, "İNGİLİZCE", "ingilizce"},
        {turkish, "İstanbul", "istanbul"},
        {german_1996, "STRAẞE", "straße"},
        {greek_Poly, "ᾨδεῖον", "ᾠδεῖον"},
        {georgian, "ᲡᲐᲥᲐᲠᲗᲕᲔᲚᲝ", "საქართველო"},
        {danish, "\u212Brhus", "århus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Requires at least one break, so that the equality below cannot hold merely because
        // neither form breaks.
        EXPECT_FALSE(hyphenationPoints(c.language(), u32(c.lower)).empty());
        EXPECT_EQ(hyphenationPoints(c.language(), u32(c.word)),
                  hyphenationPoints(c.language(), u32(c.lower)));
    }
    const TextRules tr(Language::Turkish);
    // Running text first has to recognise the word, so the break after "İs" also shows that İ is
    // taken as part of it.
    EXPECT_EQ(hyphenateText(tr, "İstanbul", {"-"}), "İs-tan-bul");
}

TEST(Loader, ValuesCarryTheTablesOfTheirLanguage) {
    const Hyphenator fresh = loadHyphenator(Language::English_US);
    EXPECT_EQ(fresh.hyphenatorLeftMin(), 2);
    EXPECT_EQ(fresh.hyphenatorRightMin(), 3);
    EXPECT_EQ(afrikaans().hyphenatorLeftMin(), 1);
    EXPECT_EQ(afrikaans().hyphenatorRightMin(), 2);
    // A language without listed exceptions holds an empty table.
    EXPECT_EQ(basque().hyphenatorExceptions(), emptyExceptions());
    EXPECT_EQ(english_US().hyphenatorExceptions().size(), 14U);
    for (Language x : enumFrom(firstLanguage)) {
        const Hyphenator& h = languageHyphenator(x);
        // The minimums stored in each ready-made value must agree with the catalogue, which holds
        // them separately from the Hyphenator.
        EXPECT_EQ((std::pair{h.hyphenatorLeftMin(), h.hyphenatorRightMin()}), languageMinimums(x));
    }
}

TEST(Loader, ReadyMadeValuesAreSharedAndFreshOnesAreNot) {
    // Compares addresses: the named accessor and the lookup by enumeration value return the same
    // object.
    EXPECT_EQ(&languageHyphenator(Language::English_US), &english_US());
    EXPECT_EQ(&languageHyphenator(Language::English_US), &languageHyphenator(Language::English_US));
    const Hyphenator a = loadHyphenator(Language::English_US);
    const Hyphenator b = loadHyphenator(Language::English_US);
    // Both fresh values are alive here, so different addresses mean that each has its own
    // representation, while the contents compared below are equal.
    EXPECT_NE(&a.rep(), &b.rep());
    EXPECT_NE(&a.rep(), &english_US().rep());
    EXPECT_EQ(a.hyphenatorPatterns(), b.hyphenatorPatterns());
    EXPECT_EQ(a.hyphenatorExceptions(), english_US().hyphenatorExceptions());
}

namespace compiled_tables {

using detail::FlatTrie;

// std::span has no equality operator, so the contents are copied into a vector that the test
// macros can compare and print.
template <class T>
std::vector<T> copyOf(std::span<const T> s) {
    return std::vector<T>(s.begin(), s.end());
}

// Compares two tries field by field, so a failure names the part that differs. A new field in
// FlatTrie has to be added here, or differences in it go unnoticed.
void expectSameTrie(const FlatTrie& a, const FlatTrie& b) {
    EXPECT_EQ(a.wide, b.wide);
    EXPECT_EQ(a.wideCodes, b.wideCodes);
    EXPECT_EQ(copyOf(a.narrowSlots), copyOf(b.narrowSlots));
    EXPECT_EQ(copyOf(a.narrowMerged), copyOf(b.narrowMerged));
    EXPECT_EQ(copyOf(a.narrowOwn), copyOf(b.narrowOwn));
    EXPECT_EQ(copyOf(a.wideSlots), copyOf(b.wideSlots));
    EXPECT_EQ(copyOf(a.wideMerged), copyOf(b.wideMerged));
    EXPECT_EQ(copyOf(a.wideOwn), copyOf(b.wideOwn));
    // The loop below indexes both lists with one counter, so a size mismatch must stop this
    // function first. It does not stop the calling test.
    ASSERT_EQ(a.lists.size(), b.lists.size());
    for (std::size_t i = 0; i < a.lists.size(); ++i) {
        EXPECT_EQ(a.lists[i].offset, b.lists[i].offset);
        EXPECT_EQ(a.lists[i].skip, b.lists[i].skip);
        EXPECT_EQ(a.lists[i].length, b.lists[i].length);
    }
    EXPECT_EQ(copyOf(a.pool), copyOf(b.pool));
    EXPECT_EQ(copyOf(a.widePool), copyOf(b.widePool));
    EXPECT_EQ(copyOf(a.values), copyOf(b.values));
    EXPECT_EQ(copyOf(a.alphabet), copyOf(b.alphabet));
    EXPECT_EQ(a.longestList, b.longestList);
    EXPECT_EQ(a.dotLabel, b.dotLabel);
    EXPECT_EQ(a.zeroCode, b.zeroCode);
    EXPECT_EQ(a.endedBase, b.endedBase);
}

// The words a language's tables are checked on: every pattern's letters
// (which reach every path of the trie), every exception, every character of
// the character file alone and in capitals, and the sample sentences.
std::vector<std::u32string> wordsOf(Language x, const Hyphenator& h) {
    std::vector<std::u32string> out;
    // The pattern text is read in its source form, before any table is built from it.
    const std::u32string pat =
        detail::readEmbeddedFile(decodeUtf8(detail::languageFileName(x, "pat")));
    std::u32string letters;
    // Digits and dots carry scores and word edges, not letters, so a1b becomes the word "ab". A
    // blank line adds an empty word, which is a useful case as well.
    for (char32_t c : pat) {
        if (c == U'\n') {
            out.push_back(letters);
            letters.clear();
        } else if (c != U'.' && (c < U'0' || c > U'9')) {
            letters.push_back(c);
        }
    }
    for (const auto& [word, scores] : h.hyphenatorExceptions().entries()) out.push_back(word);
    const std::u32string chars = languageCharacters(x);
    for (char32_t c : chars) out.emplace_back(1, c);
    // All characters joined into one word give neighbours that real words seldom have.
    out.push_back(chars);
    std::u32string upper;
    // Characters that the language maps to something else, which are mainly capitals.
    for (char32_t c : chars)
        if (h.hyphenatorChars()(c) != c) upper.push_back(c);
    out.push_back(upper + upper);
    std::ifstream in(HYPHENATION_TEST_DATA "/multilingual.txt");
    // Splits at white space only, so punctuation stays attached to the words and characters
    // outside the alphabet are tested too. Each language gets the sentences of all the others.
    for (std::string word; in >> word;) out.push_back(u32(word));
    return out;
}

TEST(CompiledTables, EveryLanguageEqualsItsTablesBuiltFromText) {
    // The first entry stands for the whole table: without compiled data there is nothing to
    // compare, and the test is reported as skipped.
    if (!detail::kCompiledLanguages[0].present) GTEST_SKIP() << "built without compiled tables";
    for (Language x : enumFrom(firstLanguage)) {
        SCOPED_TRACE(show(x));
        // This value comes from the compiled tables, the next one is built from the embedded text;
        // from here on they must not differ.
        const Hyphenator& compiled = languageHyphenator(x);
        const Hyphenator loaded = loadHyphenator(x);
        const detail::HyphenatorRep& c = compiled.rep();
        const detail::HyphenatorRep& l = loaded.rep();
        // The trie is used in place, not rebuilt.
        ASSERT_EQ(c.flat->storage, nullptr);
        // Equal pointers show that the slots are those of the static table. The index is the
        // enumeration value, so the compiled tables must be stored in the order of the
        // enumeration.
        EXPECT_EQ(c.flat->narrowSlots.data(),
                  detail::kCompiledLanguages[std::size_t(x)].narrowSlots.data());
        expectSameTrie(*c.flat, *l.flat);
        EXPECT_EQ(compiled.hyphenatorExceptions(), loaded.hyphenatorExceptions());
        EXPECT_EQ(c.leftMin, l.leftMin);
        EXPECT_EQ(c.rightMin, l.rightMin);
        EXPECT_TRUE(c.composed && l.composed);
        // Compares the raw bytes; sizeof covers the complete filter only as long as the member is
        // an array and not a pointer.
        EXPECT_EQ(std::memcmp(c.exceptionFilter, l.exceptionFilter, sizeof c.exceptionFilter), 0);
        const std::vector<std::u32string> words = wordsOf(x, loaded);
        for (const std::u32string& w : words) {
            for (char32_t ch : w) {
                // Assertions that end the test are used in these loops, since one wrong table
                // entry could otherwise produce a failure for thousands of words.
                ASSERT_EQ(c.wordLabels(ch), l.wordLabels(ch)) << u8(w);
                ASSERT_EQ(c.flat->labels(ch), l.flat->labels(ch)) << u8(w);
                ASSERT_EQ(compiled.hyphenatorChars()(ch), loaded.hyphenatorChars()(ch));
            }
            // Checks the final breaks first and then the raw pattern scores, which can reveal a
            // difference that an exception or the minimums would hide.
            ASSERT_EQ(hyphenationPoints(compiled, w), hyphenationPoints(loaded, w)) << u8(w);
            ASSERT_EQ(lookupPattern(w, compiled.hyphenatorPatterns()),
                      lookupPattern(w, loaded.hyphenatorPatterns()))
                << u8(w);
        }
        // Guards against a word list that is nearly empty, with which the loop above would prove
        // little.
        EXPECT_GT(words.size(), 20U);
    }
}

}  // namespace compiled_tables

}  // namespace
