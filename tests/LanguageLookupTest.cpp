// Finding languages by name, tag, code or English name, and the catalogue's tables.
#include <algorithm>

#include "TestSupport.hpp"

namespace {

using namespace testsupport;
using Bytes = std::vector<std::string>;

TEST(FindLanguage, NamesAffixesAndTags) {
    struct Case {
        const char* name;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findLanguage(c.name), c.language);
    }
    for (Language x : enumFrom(firstLanguage)) {
        EXPECT_EQ(findLanguage(languageAffix(x)), x);
        EXPECT_EQ(findLanguage(languageName(x)), x);
        for (std::string_view alias : languageAliases(x))
            EXPECT_EQ(findLanguage(alias), x) << alias;
    }
    EXPECT_EQ(languageTags(Language::German_1996),
              (std::vector<std::string_view>{"de", "de-de", "de-at"}));
    EXPECT_TRUE(languageTags(Language::Hungarian).empty());
}

TEST(Catalogue, MinimumsAndNamesOfEveryValue) {
    EXPECT_EQ(languageMinimums(Language::English_US),
              (std::pair<std::int64_t, std::int64_t>{2, 3}));
    EXPECT_EQ(languageMinimums(Language::Afrikaans), (std::pair<std::int64_t, std::int64_t>{1, 2}));
    // Values outside the enumeration are not read from the tables.
    EXPECT_EQ(languageName(Language(99)), "");
    EXPECT_EQ(languageAffix(Language(200)), "");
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
