// The UTF-16 entry points: code-unit offsets, surrogate pairs whole, and the
// same results as the code-point and UTF-8 forms.
#include <random>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"

namespace {

using namespace testsupport;

using Units = std::vector<std::u16string>;

// Decodes UTF-16 as the library does: a pair is one character, a lone
// surrogate one of its own.
std::u32string codePoints(std::u16string_view s) {
    std::u32string out;
    for (std::size_t at = 0; at < s.size(); ++at) {
        const char16_t u = s[at];
        if (u >= 0xD800 && u <= 0xDBFF && at + 1 < s.size() && s[at + 1] >= 0xDC00 &&
            s[at + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[at + 1] - 0xDC00));
            ++at;
        } else {
            out.push_back(u);
        }
    }
    return out;
}

TEST(Utf16, PiecesAreCodeUnitSlicesThatAgreeWithCodePoints) {
    const Hyphenator& de = german_1996();
    EXPECT_EQ(hyphenate(de, u"Silbentrennung"), (Units{u"Sil", u"ben", u"tren", u"nung"}));
    EXPECT_EQ(hyphenated(de, u"Silbentrennung", u"-"), u"Sil-ben-tren-nung");
    std::vector<std::size_t> at;
    hyphenationPoints(english_US(), u"hyphenation", at);
    EXPECT_EQ(at, (std::vector<std::size_t>{2, 6}));

    // Letters outside the BMP: every pattern's break lands between pairs.
    const Hyphenator astral([](char32_t c) { return c; }, parsePatterns(U"1\U0001D41B1\n"),
                            emptyExceptions(), 1, 1);
    const struct {
        std::u16string word;
        Units pieces;
    } cases[] = {
        {u"\U0001D41A\U0001D41B\U0001D41A", {u"\U0001D41A", u"\U0001D41B", u"\U0001D41A"}},
        // A lone surrogate is a character of its own, never a letter.
        {std::u16string(u"\U0001D41A") + u'\xD835' + u"\U0001D41B\U0001D41A",
         {std::u16string(u"\U0001D41A") + u'\xD835', u"\U0001D41B", u"\U0001D41A"}},
        {std::u16string(u"\U0001D41A\U0001D41B") + u'\xDC1B',
         {u"\U0001D41A", u"\U0001D41B", u"\xDC1B"}},
        // A low surrogate before a high one pairs with nothing.
        {std::u16string(u"a") + u'\xDC1B' + u'\xD835' + u"b",
         {std::u16string(u"a") + u'\xDC1B' + u'\xD835' + u"b"}},
        {u"", {u""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(utf8FromUtf16(c.word)));
        EXPECT_EQ(hyphenate(astral, c.word), c.pieces);
    }

    std::mt19937 rng(7);
    const std::u16string fragments[] = {u"hy",     u"phen",   u"ation", u"ä",   u"\U0001D41B",
                                        u"\xD835", u"\xDC00", u"ta",    u"ble", u"-",
                                        u"\u00AD", u"sch",    u"tion",  u"ж",   u"ось"};
    for (int k = 0; k < 2000; ++k) {
        std::u16string word;
        const int parts = int(rng() % 6);
        for (int p = 0; p < parts; ++p) word += fragments[rng() % std::size(fragments)];
        for (const Hyphenator* h : {&english_US(), &german_1996(), &russian(), &astral}) {
            const Units pieces = hyphenate(*h, word);
            std::u16string joined;
            for (const auto& p : pieces) joined += p;
            ASSERT_EQ(joined, word);
            const auto expected = hyphenate(*h, codePoints(word));
            ASSERT_EQ(pieces.size(), expected.size());
            for (std::size_t i = 0; i < pieces.size(); ++i)
                ASSERT_EQ(codePoints(pieces[i]), expected[i]);
            std::vector<std::u16string_view> views;
            hyphenate(*h, word, views);
            ASSERT_EQ(Units(views.begin(), views.end()), pieces);
            ASSERT_EQ(views.front().data(), word.data());
        }
    }
}

TEST(Utf16, RunningTextAsInUtf8) {
    const TextRules en(Language::English_US), ru(Language::Russian);
    TextOptions o;
    o.separator = "\u00B7";
    for (const char* text :
         {"Hyphenation of typesetting, see https://example.com/typesetting and "
          "documentation@example.com; well-known hyphen\u00ADation.",
          "  leading and trailing\r\n\ttypesetting  ", "camelCaseTypesetting typesetting_2",
          "кто-нибудь северо-западный", "\U0001D41Atypesetting \U0001F600documentation"}) {
        for (const TextRules* rules : {&en, &ru}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(hyphenateText(*rules, utf16FromUtf8(text), o),
                      utf16FromUtf8(hyphenateText(*rules, std::string_view(text), o)));
        }
    }
    // Lone surrogates are no letters, and come back as they were.
    const std::u16string lone =
        std::u16string(u"typesetting") + u'\xD800' + u"typesetting " + u'\xDFFF' + u"documentation";
    EXPECT_EQ(hyphenateText(en, lone, o), std::u16string(u"type·set·ting") + u'\xD800' +
                                              u"type·set·ting " + u'\xDFFF' + u"doc·u·men·ta·tion");
    EXPECT_EQ(utf8FromUtf16(lone).find("\xEF\xBF\xBD"), 11U);  // U+FFFD in UTF-8
}

// The conversion from UTF-8 takes ASCII sixteen bytes at a time: every
// other byte next to and inside such runs, valid or not, gives what
// decoding one character at a time gives.
TEST(Utf16, FromUtf8AsCharacterByCharacter) {
    auto naive = [](std::string_view utf8) {
        std::u32string cps;
        const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
        for (std::size_t at = 0; at < utf8.size();) {
            char32_t cp;
            at += detail::decodeOne(bytes, utf8.size(), at, cp);
            cps.push_back(cp);
        }
        std::u16string out;
        for (char32_t cp : cps) {
            if (cp >= 0x10000) {
                out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
                out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            } else {
                out.push_back(char16_t(cp));
            }
        }
        return out;
    };
    const std::string ascii = "typesetting and hyphenation, ";  // more than 16 bytes
    for (const std::string odd : {"\u00AD", "\u00E9t\u00E9", "\u20AC", "\U0001F600", "\xFF", "\xC3",
                                  "\xE2\x82", "\xF0\x9F\x98", "\xED\xA0\x80"}) {
        for (const std::string& text :
             {odd, ascii + odd, odd + ascii, ascii.substr(0, 15) + odd + ascii.substr(0, 17),
              ascii + ascii + odd + ascii + odd}) {
            SCOPED_TRACE(text);
            EXPECT_EQ(utf16FromUtf8(text), naive(text));
        }
    }
}

}  // namespace
