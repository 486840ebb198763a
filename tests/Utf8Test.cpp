// The UTF-8 codec and the UTF-8 entry points.
#include <random>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"

namespace {

using namespace testsupport;
using Bytes = std::vector<std::string>;

// A byte that is not part of a valid sequence becomes the character with the same value, and
// decoding goes on with the next byte. The three bytes of an encoded surrogate therefore give
// three characters, so no input is refused or dropped.
TEST(Utf8, DecoderIsLenientAndByteExact) {
    // The fields are strings and not plain pointers, so that the row with a zero byte inside keeps
    // its length of 3.
    struct Case {
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"abc", U"abc"},
        {"h\xC3\xA9", U"hé"},
        {"\xF0\x9D\x94\x9E", U"𝔞"},
        {"\xFF", U"\u00FF"},
        {"\xC3", U"\u00C3"},                                // cut short
        {"\xC0\xAF", U"\u00C0\u00AF"},                      // overlong
        {"\xED\xA0\x80", U"\u00ED\u00A0\u0080"},            // surrogate
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u0080\u0080"},  // above U+10FFFF
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
        {"\xE2\x82", U"\u00E2\u0082"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decodeUtf8(c.bytes), c.text);
    }
    EXPECT_EQ(encodeUtf8(U"h\u00E9𝔞"), "h\xC3\xA9\xF0\x9D\x94\x9E");
    // Surrogates and values above U+10FFFF have no UTF-8 form. Both are written as the three bytes
    // of U+FFFD, so encoding cannot give them back.
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t(0x110000))), "\xEF\xBF\xBD");
}

TEST(Utf8, PiecesAreByteSlicesThatAgreeWithCodePoints) {
    const Hyphenator& de = german_1996();
    EXPECT_EQ(hyphenate(de, std::string_view("Silbentrennung")),
              (Bytes{"Sil", "ben", "tren", "nung"}));
    EXPECT_EQ(hyphenated(de, std::string_view("Silbentrennung"), "-"), "Sil-ben-tren-nung");
    std::vector<std::size_t> at;
    hyphenationPoints(de, std::string_view("Grüße"), at);
    EXPECT_EQ(at, (std::vector<std::size_t>{4}));  // "Grü" is four bytes

    std::mt19937 rng(42);
    // Some fragments are broken UTF-8. No fragment starts with a continuation byte, so the
    // cut-short "\xE2\x80" stays invalid whatever is joined to it.
    const char* fragments[] = {"hy",       "phen",     "ation", "\xC3\xA4", "\xFF",
                               "\xE2\x80", "\r",       "ta",    "ble",      "\xF0\x9D\x94\x9E",
                               "-",        "\xC2\xAD", "sch",   "tion"};
    for (int k = 0; k < 2000; ++k) {
        std::string word;
        // Zero to five fragments, so the empty word comes up as well.
        const int parts = int(rng() % 6);
        for (int p = 0; p < parts; ++p) word += fragments[rng() % std::size(fragments)];
        for (const Hyphenator* h : {&english_US(), &german_1996()}) {
            const Bytes pieces = hyphenate(*h, std::string_view(word));
            std::string joined;
            for (const auto& p : pieces) joined += p;
            // The pieces must add up to the exact bytes of the word, the invalid ones included.
            ASSERT_EQ(joined, word);
            const std::u32string decoded = decodeUtf8(word);
            const auto codePoints = hyphenate(*h, decoded);
            // The counts are compared first because the loop below uses one index for both lists.
            ASSERT_EQ(pieces.size(), codePoints.size()) << word;
            for (std::size_t i = 0; i < pieces.size(); ++i)
                ASSERT_EQ(decodeUtf8(pieces[i]), codePoints[i]) << word;
            // The view forms cut the same pieces out of the word itself.
            std::vector<std::string_view> byteViews;
            hyphenate(*h, std::string_view(word), byteViews);
            ASSERT_EQ(Bytes(byteViews.begin(), byteViews.end()), pieces) << word;
            // The first view starts at the word's own memory, so it is no copy and must not
            // outlive the word. Calling front() needs at least one piece, and even the empty word
            // has one.
            ASSERT_EQ(byteViews.front().data(), word.data());
            std::vector<std::u32string_view> views;
            hyphenate(*h, std::u32string_view(decoded), views);
            ASSERT_EQ(std::vector<std::u32string>(views.begin(), views.end()), codePoints);
        }
    }
}

TEST(Utf8, BreakPositionsReuseTheCallersBuffer) {
    const Hyphenator& en = english_US();
    std::vector<std::size_t> out;
    // Room for 16 is more than any result here needs, so the vector has no cause to reallocate,
    // and an unchanged data pointer shows that the caller's storage was kept.
    out.reserve(16);
    const auto* before = out.data();
    hyphenationPoints(en, U"hyphenation", out);
    EXPECT_EQ(out, (std::vector<std::size_t>{2, 6}));
    hyphenationPoints(en, std::string_view("hyphenation"), out);
    EXPECT_EQ(out, (std::vector<std::size_t>{2, 6}));
    // The vector still holds 2 and 6 from the call before, so an empty result proves that old
    // positions are cleared.
    hyphenationPoints(en, U"", out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(out.data(), before);
    // So do the pieces as views: cleared, refilled, the same storage.
    std::vector<std::u32string_view> views;
    views.reserve(16);
    const auto* first = views.data();
    hyphenate(en, U"hyphenation", views);
    EXPECT_EQ(views, (std::vector<std::u32string_view>{U"hy", U"phen", U"ation"}));
    hyphenate(en, U"", views);
    // An empty word has no break positions, but it does have one piece, which is empty.
    EXPECT_EQ(views, (std::vector<std::u32string_view>{U""}));
    EXPECT_EQ(views.data(), first);
}

}  // namespace
