// Finding languages by name, tag, code or English name, and the catalogue's tables.
#include <algorithm>

#include "TestSupport.hpp"

namespace {

using namespace testsupport;
using Bytes = std::vector<std::string>;

// A query may be a name, affix, tag, code or native name; letter case does not matter, and hyphen
// and underscore are interchangeable. A bare code can have a default, as "de" gives German_1996,
// and a region without tables of its own falls back to a related choice, as "en-AU" gives
// English_GB and "fr-CA" gives French.
TEST(FindLanguage, NamesAffixesAndTags) {
    // An explicit variant outranks the region: "de-CH" gives German_Swiss, but "de-CH-1996" gives
    // German_1996. Subtags that select nothing, such as "oxendict" or the "u-ca-gregory"
    // extension, leave the result of the rest of the tag unchanged.
    struct Case {
        const char* name;
        // An empty optional is the expected answer for an unknown or malformed query. Matching is
        // on whole names, so "germanic" does not fall back to "german", and the cut-off UTF-8
        // sequence after "de" makes that query fail instead of being dropped.
        std::optional<Language> language;
    } cases[] = {
        {"de-1996", Language::German_1996},
        {"German_1996", Language::German_1996},
        {"german_1996", Language::German_1996},
        {"DE-1996", Language::German_1996},
        {"en", Language::English_US},
        {"en-US", Language::English_US},
        {"en_us", Language::English_US},
        {"en-GB", Language::English_GB},
        {"en-AU", Language::English_GB},
        {"de", Language::German_1996},
        {"de-DE", Language::German_1996},
        {"de-CH", Language::German_Swiss},
        {"el", Language::Greek_Mono},
        {"sr", Language::Serbian_Cyrillic},
        {"nb", Language::Norwegian_Bokmal},
        {"no", Language::Norwegian_Bokmal},
        {"la", Language::Latin},
        {"fr-CA", Language::French},
        {"pt-BR", Language::Portuguese},
        {"zh-Latn-pinyin", Language::Chinese},
        {"la-x-classic", Language::Latin_Classic},
        {"hu", Language::Hungarian},
        {"xx", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"english", Language::English_US},
        // ISO 639-2/3 codes and English names, where they name one language.
        {"deu", Language::German_1996},
        {"ger", Language::German_1996},
        {"eng", Language::English_US},
        {"fra", Language::French},
        {"fre", Language::French},
        {"ell", Language::Greek_Mono},
        {"gre", Language::Greek_Mono},
        {"german", Language::German_1996},
        {"Greek", Language::Greek_Mono},
        {"norwegian", Language::Norwegian_Bokmal},
        {"Ancient Greek", Language::Greek_Ancient},
        {"upper_sorbian", Language::Uppersorbian},
        {"nno", Language::Norwegian_Nynorsk},
        {"hun", Language::Hungarian},
        {"germanic", std::nullopt},
        // Malformed tags: empty subtags and foreign characters.
        {"en--us", std::nullopt},
        {"-en", std::nullopt},
        {"en-", std::nullopt},
        {"en.us", std::nullopt},
        {"de\n", std::nullopt},
        {"de\xC3", std::nullopt},
        // Every subtag narrows the choice: region, script and variant.
        {"de-1901", Language::German_1901},
        {"de-DE-1901", Language::German_1901},
        {"de-AT-1901", Language::German_1901},
        {"de-Latn-DE-1901", Language::German_1901},
        {"de-CH-1901", Language::German_Swiss},
        {"de-CH-1996", Language::German_1996},
        {"de-DE-1996", Language::German_1996},
        {"el-GR-polyton", Language::Greek_Poly},
        {"el-polyton", Language::Greek_Poly},
        {"el-GR-monoton", Language::Greek_Mono},
        {"sr-Latn-RS", Language::Serbocroatian_Latin},
        {"sr-Cyrl-RS", Language::Serbian_Cyrillic},
        {"bs-Cyrl", Language::Serbocroatian_Cyrillic},
        {"la-Latn-x-classic", Language::Latin_Classic},
        {"en-GB-oxendict", Language::English_GB},
        {"en-US-u-ca-gregory", Language::English_US},
        // Chinese: only a tag that says Latin script or pinyin takes the
        // pinyin rules.
        {"zh", std::nullopt},
        {"zh-CN", std::nullopt},
        {"zh-Hans", std::nullopt},
        {"zh-Hant-TW", std::nullopt},
        {"zho", std::nullopt},
        {"zh-Latn", Language::Chinese},
        {"zh-Latn-CN", Language::Chinese},
        {"zh-pinyin", Language::Chinese},
        {"zh-Latn-pinyin", Language::Chinese},
        // Native names, in their own script and in ASCII.
        {"Deutsch", Language::German_1996},
        {"français", Language::French},
        {"Français", Language::French},
        {"FRANÇAIS", Language::French},
        {"francais", Language::French},
        {"español", Language::Spanish},
        {"русский", Language::Russian},
        {"Русский", Language::Russian},
        {"Ελληνικά", Language::Greek_Mono},
        {"magyar", Language::Hungarian},
        {"norsk nynorsk", Language::Norwegian_Nynorsk},
        {"TÜRKÇE", Language::Turkish},
    };
    for (const auto& c : cases) {
        // Names the query in a failure message, since all rows share the assertion below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findLanguage(c.name), c.language);
    }
    // Each language must be reachable by its own affix, name and aliases. This also guards against
    // clashes: findLanguage returns one language, so an alias listed under two languages would
    // fail for at least one of them.
    for (Language x : enumFrom(firstLanguage)) {
        EXPECT_EQ(findLanguage(languageAffix(x)), x);
        EXPECT_EQ(findLanguage(languageName(x)), x);
        for (std::string_view alias : languageAliases(x))
            EXPECT_EQ(findLanguage(alias), x) << alias;
    }
    // The comparison includes the order of the tags, so reordering the list breaks this test.
    EXPECT_EQ(languageTags(Language::German_1996),
              (std::vector<std::string_view>{"de", "de-de", "de-at", "de-ch-1996"}));
    // An empty tag list does not make a language unreachable: "hu" is found in the test above.
    EXPECT_TRUE(languageTags(Language::Hungarian).empty());
}

TEST(Catalogue, MinimumsAndNamesOfEveryValue) {
    // The pair holds the left minimum first, then the right.
    EXPECT_EQ(languageMinimums(Language::English_US),
              (std::pair<std::int64_t, std::int64_t>{2, 3}));
    EXPECT_EQ(languageMinimums(Language::Afrikaans), (std::pair<std::int64_t, std::int64_t>{1, 2}));
    // Values outside the enumeration are not read from the tables.
    EXPECT_EQ(languageName(Language(99)), "");
    EXPECT_EQ(languageAffix(Language(200)), "");
    // Welsh, the last language, has index 72, so 73 is the closest value outside the enumeration
    // and catches a bound that is off by one. The answer is a pair of zeros, not an error.
    EXPECT_EQ(languageMinimums(Language(73)), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

TEST(Catalogue, LicencesAndCharacters) {
    // Looks for the name of the pattern set inside the licence text, so the rest of the wording
    // can change without failing the test.
    EXPECT_NE(languageLicence(Language::English_US).find("hyph-en-us"), std::string::npos);
    // The set holds capitals as well as small letters. The newline must be absent, because it
    // separates the lines of a character file and is not a letter.
    const std::u32string en = languageCharacters(Language::English_US);
    EXPECT_NE(en.find(U'a'), std::u32string::npos);
    EXPECT_NE(en.find(U'Z'), std::u32string::npos);
    EXPECT_EQ(en.find(U'\n'), std::u32string::npos);
    // The characters come back in ascending code point order.
    EXPECT_TRUE(std::is_sorted(en.begin(), en.end()));
}

}  // namespace
