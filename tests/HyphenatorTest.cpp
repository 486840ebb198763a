/*
 * Checks how single words are broken, using pattern and exception texts small enough to trace by
 * hand. A Hyphenator is built from a character function, patterns, exceptions and the left and
 * right minimums. The function normalises the word for lookup, an exception takes precedence over
 * the patterns, and the minimums then mask the positions found. Pieces are cut from the word as it
 * was given, so its original case survives.
 */
#include <cstdint>
#include <limits>

#include "TestSupport.hpp"

namespace {

using namespace testsupport;
using Pieces = std::vector<std::string>;

// Two of these used as minimums have a sum that does not fit: kMax + kMax is beyond the signed
// 64-bit range, so the masking must give a defined answer there too.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Hyphenate, WorkedExamples) {
    const Hyphenator h = englishFixture();
    EXPECT_EQ(pieces(h, "hyphenation"), (Pieces{"hy", "phen", "ation"}));
    EXPECT_EQ(pieces(h, "Hyphenation"), (Pieces{"Hy", "phen", "ation"}));
    EXPECT_EQ(pieces(h, "HYPHENATION"), (Pieces{"HY", "PHEN", "ATION"}));
    EXPECT_EQ(pieces(h, "table"), (Pieces{"ta", "ble"}));
    EXPECT_EQ(pieces(h, "abc"), (Pieces{"abc"}));
    EXPECT_EQ(pieces(h, ""), (Pieces{""}));
    // A point is the number of characters before the break: 2 for "hy", then 6 for "hy" plus
    // "phen".
    EXPECT_EQ(hyphenationPoints(h, U"hyphenation"), (std::vector<std::size_t>{2, 6}));
    EXPECT_EQ(hyphenated(h, U"hyphenation", U"-"), U"hy-phen-ation");
    // With no separator argument the soft hyphen U+00AD is inserted.
    EXPECT_EQ(hyphenated(h, U"hyphenation"), U"hy\u00ADphen\u00ADation");
    // "project" is listed without hyphens; the patterns alone would break it.
    const Hyphenator p(asciiLower, parsePatterns(U"pro1j\n"), parseExceptions(U"project\n"), 2, 3);
    EXPECT_EQ(pieces(p, "project"), (Pieces{"project"}));
    // Without the exception, the odd score in pro1j breaks after the third letter, and pro/ject
    // satisfies the minimums 2 and 3.
    const Hyphenator q(asciiLower, parsePatterns(U"pro1j\n"), emptyExceptions(), 2, 3);
    EXPECT_EQ(pieces(q, "project"), (Pieces{"pro", "ject"}));
}

TEST(Hyphenate, MinimumsMaskBothEnds) {
    // The one pattern allows a break wherever an a is followed by a b, so "ababab" has candidates
    // 1, 3 and 5. A left minimum of 3 removes position 1 and leaves aba/ba/b.
    const Patterns ab = parsePatterns(U"a1b\n");
    struct Case {
        // Negative minimums are not the same as zero. With 0/2 the word "ab" stays whole, yet with
        // kMin/kMax it breaks, although that right minimum is far larger than the word. Clamping
        // negative values to zero would fail that row.
        std::int64_t left, right;
        const char* word;
        Pieces expected;
    } cases[] = {
        {1, 1, "ab", {"a", "b"}},
        {2, 1, "ab", {"ab"}},
        {0, 0, "ab", {"a", "b"}},
        {0, 2, "ab", {"ab"}},
        {-5, 1, "ab", {"a", "b"}},
        {1, -3, "ab", {"a", "b"}},
        {kMax, 1, "ab", {"ab"}},
        {1, kMax, "ab", {"ab"}},
        {kMax, kMax, "ab", {"ab"}},
        {kMin, kMin, "ab", {"a", "b"}},
        {kMin, 1, "ab", {"a", "b"}},
        {kMax, kMin, "ab", {"ab"}},
        {kMin, kMax, "ab", {"a", "b"}},
        {kMin, 0, "abab", {"a", "ba", "b"}},
        {3, 0, "ababab", {"aba", "ba", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + std::to_string(c.left) + "/" +
                     std::to_string(c.right));
        const Hyphenator h([](char32_t x) { return x; }, ab, emptyExceptions(), c.left, c.right);
        EXPECT_EQ(pieces(h, c.word), c.expected);
    }
}

TEST(Hyphenate, EmptyWordNeverLooksAnythingUp) {
    int calls = 0;
    // The counter shows whether the character function ran. Even with both minimums at zero, an
    // empty word yields one empty piece without a call.
    const Hyphenator h(
        [&calls](char32_t c) {
            ++calls;
            return c;
        },
        parsePatterns(U"1a\n"), emptyExceptions(), 0, 0);
    EXPECT_EQ(pieces(h, ""), (Pieces{""}));
    EXPECT_EQ(calls, 0);
    // Minimums 2 and 2 need four letters and "aaa" has three, so no break is possible and the word
    // is returned before it is normalised.
    const Hyphenator shortWord(
        [&calls](char32_t c) {
            ++calls;
            return c;
        },
        parsePatterns(U"1a\n"), emptyExceptions(), 2, 2);
    EXPECT_EQ(pieces(shortWord, "aaa"), (Pieces{"aaa"}));
    EXPECT_EQ(calls, 0);
}

TEST(Hyphenate, RightMinimumZeroAllowsATrailingEmptyPiece) {
    // The pattern b1. scores the position after the final b. A right minimum of 0 leaves that
    // position unmasked, so the point equals the word length and an empty last piece follows.
    const Hyphenator h([](char32_t c) { return c; }, parsePatterns(U"b1.\n"), emptyExceptions(), 1,
                       0);
    EXPECT_EQ(pieces(h, "ab"), (Pieces{"ab", ""}));
    EXPECT_EQ(hyphenationPoints(h, U"ab"), (std::vector<std::size_t>{2}));
}

TEST(Hyphenate, ExceptionsWinButMinimumsStillApply) {
    const Hyphenator h(asciiLower, parsePatterns(U"1b\n1c\n1d\n1e\n"),
                       parseExceptions(U"a-b-c-d-e\nxy\n"), 2, 2);
    // The exception offers breaks at 1, 2, 3 and 4; minimums 2 and 2 keep positions 2 and 3.
    EXPECT_EQ(pieces(h, "abcde"), (Pieces{"ab", "c", "de"}));
    EXPECT_EQ(pieces(h, "ABCDE"), (Pieces{"AB", "C", "DE"}));
    // This word is not an exception, so its breaks come from the patterns, under the same mask.
    EXPECT_EQ(pieces(h, "abcdd"), (Pieces{"ab", "c", "dd"}));
    // The exception's list, even odd entries at the ends, is masked.
    const Hyphenator edge(asciiLower, emptyPatterns(), parseExceptions(U"-ab-\n"), 0, 0);
    // The leading hyphen marks position 0, which produces no empty first piece; the trailing one
    // marks position 2, which does produce an empty last piece.
    EXPECT_EQ(pieces(edge, "ab"), (Pieces{"ab", ""}));
    // Adjacent hyphens: the list runs ahead of the letters.
    const Hyphenator adj(asciiLower, emptyPatterns(), parseExceptions(U"a--bc\n"), 1, 1);
    // Two hyphens in a row still make one break after the a, with no empty piece between them.
    EXPECT_EQ(pieces(adj, "abc"), (Pieces{"a", "bc"}));
}

TEST(Hyphenate, WordOfExactlyBothMinimums) {
    const Patterns all = parsePatterns(U"1a\n1b\n1c\n1d\n");
    const Hyphenator h2([](char32_t c) { return c; }, all, emptyExceptions(), 2, 2);
    // With four letters and minimums 2 and 2, position 2 is the one break that fits.
    EXPECT_EQ(pieces(h2, "abcd"), (Pieces{"ab", "cd"}));
    const Hyphenator h0([](char32_t c) { return c; }, all, emptyExceptions(), 0, 4);
    // A right minimum of 4 leaves just position 0, where no cut is made.
    EXPECT_EQ(pieces(h0, "abcd"), (Pieces{"abcd"}));
}

TEST(Hyphenate, NormalisationIsAppliedOnceForBothLookups) {
    const Hyphenator h([](char32_t c) { return c == U'Ä' ? U'ä' : c; }, parsePatterns(U"ä1b\n"),
                       parseExceptions(U"bä-c\n"), 1, 1);
    // The pattern is written with ä and the word with Ä: the match uses the mapped letter, the
    // piece keeps the original.
    EXPECT_EQ(pieces(h, "Äb"), (Pieces{"Ä", "b"}));
    EXPECT_EQ(pieces(h, "bÄc"), (Pieces{"bÄ", "c"}));
    EXPECT_EQ(pieces(h, "𝔞\r"), (Pieces{"𝔞\r"}));
}

TEST(Hyphenate, PiecesAlwaysJoinToTheWord) {
    const Hyphenator h = englishFixture();
    // Controls, line ends and characters beyond the 16-bit range match no pattern but must come
    // back unchanged.
    for (auto word : {U"hyphenationhyphenation", U"\r\n\t", U"𝔥𝔶𝔭𝔥𝔢𝔫", U"tablE", U"a"}) {
        std::u32string joined;
        for (const auto& p : hyphenate(h, word)) joined += p;
        EXPECT_EQ(joined, word);
    }
    // The temporary fixture lives until the end of this declaration, so the patterns it lends stay
    // valid while insertPattern reads them. The added p1h contributes the break at 3, next to the
    // fixture's own break at 2.
    const Hyphenator custom([](char32_t c) { return c; },
                            insertPattern(U"p1h", englishFixture().hyphenatorPatterns()),
                            emptyExceptions(), 1, 1);
    EXPECT_EQ(pieces(custom, "hyphen"), (Pieces{"hy", "p", "hen"}));
}

TEST(Hyphenator, MembersAndSharing) {
    const Hyphenator h = englishFixture();
    const Hyphenator copy = h;
    EXPECT_EQ(copy.hyphenatorLeftMin(), 2);
    EXPECT_EQ(hyphenatorRightMin(copy), 3);
    EXPECT_EQ(hyphenatorChars(copy)(U'Q'), U'q');
    // Equal addresses show that a copy shares the pattern table instead of duplicating it.
    EXPECT_EQ(&copy.hyphenatorPatterns(), &h.hyphenatorPatterns());
    EXPECT_EQ(hyphenatorExceptions(copy).size(), 2U);
    EXPECT_EQ(hyphenatorPatterns(copy), parsePatterns(kEnglishFixture));
}

}  // namespace
