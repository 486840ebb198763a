/*
 * Checks how exception words are scored, stored, looked up, merged and printed. scoreException
 * turns a line such as ta-ble into a list of boundary scores, and addException and parseExceptions
 * file that list under the word without its hyphens, which is the key that lookupException needs.
 * When two spellings share a key, within one text or across tables joined with | or combine,
 * zipMin settles them position by position. Tables behave as values: adding to one gives a new
 * table and leaves the old one as it was, so the tests can reuse them freely.
 */
#include "TestSupport.hpp"

namespace {

using namespace testsupport;

TEST(ScoreException, HyphensMarkBoundaries) {
    // The expected scores follow one rule: a hyphen gives 1 and takes the next character with it,
    // another character gives 0, and the end gives a last 0 unless a hyphen has just used it up.
    // So a---bc goes 0 for a, 1 for the first two hyphens, 1 for the third with b, 0 for c and 0
    // at the end. U+2010 is an ordinary character here.
    struct Case {
        std::u32string_view word;
        Scores scores;
    } cases[] = {
        {U"as-so-ciate", {0, 0, 1, 0, 1, 0, 0, 0, 0, 0}},
        {U"ta-ble", {0, 0, 1, 0, 0, 0}},
        {U"present", {0, 0, 0, 0, 0, 0, 0, 0}},
        {U"", {0}},
        {U"-", {1}},
        {U"--", {1, 0}},
        {U"abc-", {0, 0, 0, 1}},
        {U"-abc", {1, 0, 0, 0}},
        {U"a--b", {0, 1, 0, 0}},
        {U"a---bc", {0, 1, 1, 0, 0}},
        {U"a\u2010b", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.word));
        EXPECT_EQ(scoreException(c.word), c.scores);
    }
}

// Doubled hyphens make the list longer than the key suggests: a--b is stored under ab, whose two
// letters have three boundaries, yet it keeps four scores. Code that reads scores must not assume
// letters plus one.
TEST(Exceptions, KeysLoseTheirHyphens) {
    struct Case {
        std::u32string_view line;
        std::u32string_view key;
        Scores scores;
    } cases[] = {
        {U"-", U"", {1}},
        {U"--", U"", {1, 0}},
        {U"", U"", {0}},
        {U"abc-", U"abc", {0, 0, 0, 1}},
        {U"-abc", U"abc", {1, 0, 0, 0}},
        {U"a--b", U"ab", {0, 1, 0, 0}},
        {U"a---bc", U"abc", {0, 1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.line));
        const Exceptions t = addException(c.line, emptyExceptions());
        EXPECT_EQ(t.size(), 1U);
        EXPECT_EQ(lookupException(c.key, t), c.scores);
    }
}

TEST(Exceptions, ParseReadsEveryLine) {
    EXPECT_EQ(parseExceptions(U""), emptyExceptions());
    // A line break ends a line even when the line is empty, so this text holds one entry, with the
    // empty key. Empty text holds none, and a missing line break after the last line makes no
    // difference.
    const Exceptions lf = parseExceptions(U"\n");
    EXPECT_EQ(lf.size(), 1U);
    EXPECT_EQ(lookupException(U"", lf), Scores{0});
    EXPECT_EQ(parseExceptions(U"ta-ble"), parseExceptions(U"ta-ble\n"));
    const Exceptions blank = parseExceptions(U"ta-ble\n\npresent\n");
    EXPECT_EQ(blank.size(), 3U);
    EXPECT_EQ(lookupException(U"", blank), Scores{0});

    // Lines end at the line feed alone. The carriage return stays in the word as a sixth
    // character, which gives seven scores and hides the entry from a lookup of table.
    const Exceptions cr = parseExceptions(U"ta-ble\r\n");
    EXPECT_FALSE(lookupException(U"table", cr));
    EXPECT_EQ(lookupException(U"table\r", cr), (Scores{0, 0, 1, 0, 0, 0, 0}));

    const Exceptions t = parseExceptions(U"as-so-ciate\nta-ble\npresent\n");
    // A lookup neither strips hyphens nor folds case; the caller has to pass the key as it is
    // stored.
    EXPECT_FALSE(lookupException(U"ta-ble", t));
    EXPECT_FALSE(lookupException(U"Table", t));
    // The parentheses matter: Scores(8, 0) is eight zeros, one for each boundary of the seven
    // letters, while braces would make the two scores 8 and 0.
    EXPECT_EQ(lookupException(U"present", t), Scores(8, 0));
}

TEST(Exceptions, SpellingsOfOneWordMeetAtTheirMinimum) {
    // ab-c scores 0,0,1,0 and a-bc scores 0,1,0,0; the minimum at each position is 0, so two
    // spellings that disagree cancel each other's breaks.
    EXPECT_EQ(lookupException(U"abc", parseExceptions(U"ab-c\na-bc\n")), (Scores{0, 0, 0, 0}));
    EXPECT_EQ(lookupException(U"abc", parseExceptions(U"ab-c\nab-c\n")), (Scores{0, 0, 1, 0}));
    // Lists of unequal length are cut to the shorter one: 0,1,0,0 and 0,1,0 give 0,1,0. The next
    // check shows that the order of the lines does not matter.
    EXPECT_EQ(lookupException(U"ab", parseExceptions(U"a--b\na-b\n")), (Scores{0, 1, 0}));
    EXPECT_EQ(parseExceptions(U"a-b\na--b\n"), parseExceptions(U"a--b\na-b\n"));
    EXPECT_EQ(zipMin(Scores{0, 1, 1}, Scores{1, 0}), (Scores{0, 0}));
    EXPECT_EQ(zipMin(Scores{}, Scores{1, 2}), Scores{});
    EXPECT_EQ(zipMin(Scores{1, 2}, Scores{}), Scores{});
    EXPECT_EQ(zipMin(Scores{-4, 9}, Scores{3, -9}), (Scores{-4, -9}));
}

TEST(Exceptions, ValuesArePersistent) {
    const Exceptions a = parseExceptions(U"ta-ble\n");
    const Exceptions b = addException(U"pre-sent", a);
    EXPECT_EQ(a.size(), 1U);
    EXPECT_EQ(b.size(), 2U);
    EXPECT_FALSE(lookupException(U"present", a));
    // The new spelling changes the scores of a key that b already has. b must still give its own
    // break at 2, while c holds the minimum, which has none.
    const Exceptions c = addException(U"t-able", b);
    EXPECT_EQ(lookupException(U"table", b), (Scores{0, 0, 1, 0, 0, 0}));
    EXPECT_EQ(lookupException(U"table", c), (Scores{0, 0, 0, 0, 0, 0}));
}

TEST(Exceptions, CombiningIsAUnionWithMinimum) {
    const Exceptions a = parseExceptions(U"ta-ble\nfoo\n");
    const Exceptions b = parseExceptions(U"t-able\nbar\n");
    EXPECT_EQ(a | emptyExceptions(), a);
    EXPECT_EQ(emptyExceptions() | a, a);
    EXPECT_EQ(a | a, a);
    EXPECT_EQ(a | b, b | a);
    // The keys are table, foo and bar; table is in both tables and is counted once, with its two
    // spellings cancelled to zeros.
    EXPECT_EQ((a | b).size(), 3U);
    EXPECT_EQ(lookupException(U"table", a | b), Scores(6, 0));
    const Exceptions all[] = {a, b, parseExceptions(U"x-y\n")};
    EXPECT_EQ(combine(all), a | (b | parseExceptions(U"x-y\n")));
    // No tables at all give the empty table, which the checks above show to be neutral for |.
    EXPECT_EQ(combine(std::span<const Exceptions>()), emptyExceptions());
}

TEST(Exceptions, Rendering) {
    EXPECT_EQ(show(emptyExceptions()), "Exceptions (fromList [])");
    EXPECT_EQ(show(emptyExceptions(), 11), "(Exceptions (fromList []))");
    // The words are given out of order and come back sorted by key. The third one holds a quote
    // and a backslash, which have to be escaped in the output.
    const Exceptions t = parseExceptions(U"ta-ble\nas-so-ciate\nq\"\\\n");
    EXPECT_EQ(show(t),
              "Exceptions (fromList [(\"associate\",[0,0,1,0,1,0,0,0,0,0]),"
              "(\"q\\\"\\\\\",[0,0,0,0]),(\"table\",[0,0,1,0,0,0])])");
    const Exceptions list[] = {emptyExceptions(), emptyExceptions()};
    EXPECT_EQ(showList(list), "[Exceptions (fromList []),Exceptions (fromList [])]");
}

TEST(Exceptions, ManyEntriesAndHugeLines) {
    std::u32string text;
    for (int i = 0; i < 5000; ++i) {
        text.append(U"w").append(u32(std::to_string(i))).append(U"-x\n");
    }
    const Exceptions t = parseExceptions(text);
    EXPECT_EQ(t.size(), 5000U);
    for (int i = 0; i < 5000; i += 97) {
        std::u32string key = U"w";
        key.append(u32(std::to_string(i))).append(U"x");
        const auto s = lookupException(key, t);
        ASSERT_TRUE(s);
        // Each line is w, a number, a hyphen and x, so the break lies just before the last letter:
        // the last score is 0 and the one before it is 1.
        EXPECT_EQ(s->back(), 0);
        EXPECT_EQ((*s)[s->size() - 2], 1);
    }
    const Exceptions hyphens = parseExceptions(std::u32string(1000000, U'-'));
    // Hyphens are used up in pairs, so a million of them give 500,000 ones and the final 0.
    EXPECT_EQ(lookupException(U"", hyphens)->size(), 500001U);
}

}  // namespace
