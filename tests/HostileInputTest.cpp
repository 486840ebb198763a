// Very long and hostile input: everything stays linear and nothing recurses
// deeply enough to overflow the stack.
#include <chrono>

#include "NaiveRules.hpp"
#include "TestSupport.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"

namespace {

using namespace testsupport;

TEST(HostileInput, AWordOfTenMillionCharacters) {
    std::u32string word;
    word.reserve(10'000'000);
    while (word.size() < 10'000'000) word += U"hyphenation";
    // Whole words of eleven letters overshoot by one character, so the last word loses its final
    // letter.
    word.resize(10'000'000);
    const auto pieces = hyphenate(english_US(), word);
    EXPECT_GT(pieces.size(), 1'000'000U);
    std::size_t total = 0;
    for (const auto& p : pieces) total += p.size();
    EXPECT_EQ(total, word.size());
    std::vector<std::size_t> points;
    // The encoded text is a temporary that lives until the end of this statement. That is enough,
    // because points receives positions and not views into the text.
    hyphenationPoints(english_US(), std::string_view(encodeUtf8(word)), points);
    // A break lies between two neighbouring pieces, so there is one point fewer than pieces. This
    // also holds the UTF-8 path to the same breaks as the UTF-32 one.
    EXPECT_EQ(points.size() + 1, pieces.size());
}

TEST(HostileInput, AMillionLinePatternText) {
    // Distinct patterns over a small alphabet, in no particular order.
    std::u32string text;
    // A fixed start makes the text the same in each run. The multiplication wraps around, which is
    // well defined for unsigned numbers.
    std::uint32_t x = 12345;
    for (int line = 0; line < 1'000'000; ++line) {
        x = x * 1103515245U + 12345U;
        std::uint32_t v = x;
        // Takes six base-7 digits of v as letters. There are 7^6 = 117,649 such strings for a
        // million lines, so letter strings must recur, and the table has to merge them as the
        // naive model does.
        for (int k = 0; k < 6; ++k, v /= 7) text.push_back(U"abcdefg"[v % 7]);
        text.push_back(U'0' + char32_t(line % 10));
        text.push_back(U'\n');
    }
    const Patterns t = parsePatterns(text);
    const Hyphenator h([](char32_t c) { return c; }, t, emptyExceptions(), 1, 1);
    // The expected breaks from the naive model of the rules.
    const std::u32string word = U"abcdefgabcdefg";
    const auto expected = naive::breaks(word, {}, naive::parsePatterns(text), {}, 1, 1);
    ASSERT_TRUE(expected);
    EXPECT_EQ(hyphenationPoints(h, word), *expected);
}

TEST(HostileInput, PatternsOfThousandsOfCharactersAndHugeExceptionLines) {
    std::u32string longPattern;
    // Gives a1a1 and so on: 2,500 letters with a 1 after each. The pattern is then inserted a
    // second time into a table that already holds it.
    for (int i = 0; i < 5000; ++i) longPattern += (i % 2 == 0) ? U"a" : U"1";
    const Patterns t = insertPattern(longPattern, parsePatterns(longPattern + U"\nb1\n"));
    const Hyphenator h([](char32_t c) { return c; }, t, emptyExceptions(), 1, 1);
    const std::u32string word(3000, U'a');
    const auto pieces = hyphenate(h, word);
    // The pattern is shorter than the word and fits at the starts 0 to 500, which together put a 1
    // at all 2,999 inner boundaries; with minimums of 1 each letter becomes a piece.
    EXPECT_EQ(pieces.size(), 3000U);

    // The short line after the huge one must still be read as an entry of its own.
    const Exceptions hyphens = parseExceptions(std::u32string(1'000'000, U'-') + U"\nab-c\n");
    EXPECT_EQ(lookupException(U"", hyphens)->size(), 500'001U);
    EXPECT_EQ(lookupException(U"abc", hyphens), (Scores{0, 0, 1, 0}));
}

}  // namespace
