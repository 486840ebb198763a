/*
 * Checks a trie of hyphenation patterns from the bottom up: a pattern line splits into letters,
 * which name a path, and scores, which the node at its end holds. Tries are built by parsing a
 * whole text, by inserting line by line, by hand or by merging, and are compared by equality, by
 * their printed form and by what a lookup returns. The ways of building differ on a repeated path,
 * so the order of the lines matters wherever one is checked against another. The tests share no
 * state beyond the fixture text.
 */
#include <map>
#include <string>

#include "TestSupport.hpp"

namespace {

using namespace testsupport;

// A letter without a digit scores 0, and a digit takes the next character with it, even another
// digit. In "a12b", a gives 0, the 1 swallows the 2, b gives 0 and the end gives the last 0. A
// digit at the very end closes the list itself, so "a9" is [0,9] with no 0 after it.
TEST(ScorePattern, DigitsStandInFrontOfTheirLetters) {
    struct Case {
        std::u32string_view pattern;
        Scores scores;
    } cases[] = {
        {U".ach4", {0, 0, 0, 0, 4}},
        {U"4m1p", {4, 1, 0}},
        {U"e.", {0, 0, 0}},
        {U"1", {1}},
        {U"", {0}},
        {U"a12b", {0, 1, 0, 0}},
        {U"9", {9}},
        {U"a9", {0, 9}},
        {U"hen5at", {0, 0, 0, 5, 0, 0}},
        {U"\r\t ", {0, 0, 0, 0}},
        {U"12", {1, 0}},
        {U"𝔞1𝔟", {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(u8(c.pattern));
        EXPECT_EQ(scorePattern(c.pattern), c.scores);
    }
    // The letters lose both digits, although the scores of the same pattern have four entries: a
    // list may be longer than its path plus one.
    EXPECT_EQ(patternLetters(U"a12b"), U"ab");
    EXPECT_EQ(patternLetters(U".ach4"), U".ach");
}

TEST(Patterns, EmptyTrieAndConstructor) {
    const Patterns empty = emptyPatterns();
    EXPECT_EQ(patternsScores(empty), Scores{});
    EXPECT_TRUE(patternsChildren(empty).empty());
    EXPECT_EQ(show(empty), "Patterns [] (fromList [])");
    // Precedence 11 is that of an argument, so the constructor application is put in parentheses;
    // at 10 it is not.
    EXPECT_EQ(show(empty, 11), "(Patterns [] (fromList []))");
    EXPECT_EQ(show(empty, 10), "Patterns [] (fromList [])");
    EXPECT_EQ(empty, Patterns());
    EXPECT_EQ(parsePatterns(U""), empty);

    const Patterns leaf({1, 2}, {});
    // The children are given out of order and come back sorted by letter; the empty child is kept,
    // not pruned.
    const Patterns node({}, {{U'b', leaf}, {U'a', empty}});
    EXPECT_EQ(patternsScores(leaf), (Scores{1, 2}));
    const auto kids = patternsChildren(node);
    ASSERT_EQ(kids.size(), 2U);
    EXPECT_EQ(kids.begin()->first, U'a');
    EXPECT_EQ(kids.at(U'b'), leaf);
    EXPECT_EQ(show(node),
              "Patterns [] (fromList [('a',Patterns [] (fromList [])),"
              "('b',Patterns [1,2] (fromList []))])");
    const Patterns list[] = {empty, leaf};
    EXPECT_EQ(showList(list), "[Patterns [] (fromList []),Patterns [1,2] (fromList [])]");
    EXPECT_EQ(showList(std::span<const Patterns>()), "[]");
    EXPECT_EQ(showsPrec(11, leaf, "!"), "(Patterns [1,2] (fromList []))!");
}

TEST(Patterns, ParseKeepsTheEarlierLineAndInsertTheLaterOne) {
    const Patterns parsed = parsePatterns(U"a1b\na2b3\n");
    // Both lines lead to the node "ab". Parsing keeps the first list, [0,1,0], while inserting
    // replaces it with the newest, [0,2,3].
    EXPECT_EQ(patternsScores(*parsed.patternsChild(U'a')->patternsChild(U'b')), (Scores{0, 1, 0}));
    const Patterns inserted = insertPattern(U"a2b3", insertPattern(U"a1b", emptyPatterns()));
    EXPECT_EQ(patternsScores(*inserted.patternsChild(U'a')->patternsChild(U'b')),
              (Scores{0, 2, 3}));
    const Patterns combined = parsePatterns(U"a1b\n") | parsePatterns(U"a2b3\n");
    EXPECT_EQ(patternsScores(*combined.patternsChild(U'a')->patternsChild(U'b')),
              (Scores{0, 2, 3}));
    // The union takes the maximum entry by entry, so neither list survives whole: [0,3,0] with
    // [0,2,3] gives [0,3,3].
    const Patterns mixed = parsePatterns(U"a3b\n") | parsePatterns(U"a2b3\n");
    EXPECT_EQ(patternsScores(*mixed.patternsChild(U'a')->patternsChild(U'b')), (Scores{0, 3, 3}));
}

TEST(Patterns, ParseEqualsTheFoldOfInserts) {
    const std::u32string text =
        U"hy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n\n2io\nhe3n\n12\nen.\na12b";
    Patterns folded;
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last line has no line end; it runs to the end of the text, and start then passes the
        // size and stops the loop.
        auto end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Inserting from the last line to the first lets the earliest line win, as parsing does. In
    // the other order "12" would overwrite the root's [0] with [1,0].
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) folded = insertPattern(*it, folded);
    const Patterns parsed = parsePatterns(text);
    EXPECT_EQ(parsed, folded);
    EXPECT_EQ(show(parsed), show(folded));
    // The empty line gives the root [0]; "12" comes later and loses.
    EXPECT_EQ(patternsScores(parsed), Scores{0});
    EXPECT_EQ(patternsScores(*parsed.patternsChild(U'e')->patternsChild(U'n')->patternsChild(U'.')),
              (Scores{0, 0, 0, 0}));
    EXPECT_EQ(patternsScores(*parsed.patternsChild(U'a')->patternsChild(U'b')),
              (Scores{0, 1, 0, 0}));
    // A prefix-only node has an empty list.
    EXPECT_EQ(patternsScores(*parsed.patternsChild(U'h')), Scores{});
}

TEST(Patterns, InsertLeavesItsArgumentUnchanged) {
    const Patterns base = parsePatterns(U"ab1c\nx1y\n");
    const std::string before = show(base);
    const Patterns grown = insertPattern(U"ab2d", base);
    // Only the list at "xy" is replaced here; the new path "abd" in the step before shares its
    // prefix "ab" with "abc".
    const Patterns replaced = insertPattern(U"x3y", grown);
    EXPECT_EQ(show(base), before);
    EXPECT_EQ(lookupPattern(U"xy", base), (Scores{0, 1}));
    EXPECT_EQ(lookupPattern(U"xy", replaced), (Scores{0, 3}));
    EXPECT_EQ(lookupPattern(U"abd", grown), (Scores{0, 0, 2}));
    EXPECT_EQ(lookupPattern(U"abd", base), (Scores{0, 0, 0}));
    // Replacing a node's scores keeps its children.
    const Patterns rootScores = insertPattern(U"5", base);
    EXPECT_EQ(patternsScores(rootScores), Scores{5});
    EXPECT_EQ(lookupPattern(U"abc", rootScores), (Scores{5, 5, 5, 5}));
}

TEST(LookupPattern, WorkedExamples) {
    const Patterns en = parsePatterns(kEnglishFixture);
    // Entry i belongs to the gap before letter i, counted from 0: the 3 stands before p and the 5
    // before a, and odd values permit a break, as in hy-phen-ation.
    EXPECT_EQ(lookupPattern(U"hyphenation", en), (Scores{0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 2}));
    // Six entries for five letters: a list matched up to the closing dot of ".table." reaches one
    // place further than the plain positions do.
    EXPECT_EQ(lookupPattern(U"table", en), (Scores{0, 0, 0, 4, 0, 0}));
    EXPECT_EQ(lookupPattern(U"", en), Scores{});
    EXPECT_EQ(lookupPattern(U"abc", emptyPatterns()), (Scores{0, 0, 0}));
    EXPECT_EQ(lookupPattern(U"", emptyPatterns()), Scores{});
    // No case folding inside the trie; characters beyond the BMP are letters.
    EXPECT_EQ(lookupPattern(U"AB", parsePatterns(U"a1b\n")), (Scores{0, 0}));
    EXPECT_EQ(lookupPattern(U"𝔞𝔟", parsePatterns(U"𝔞1𝔟\n")), (Scores{0, 1}));
    EXPECT_EQ(lookupPattern(U"ab", parsePatterns(U"b1.\n")), (Scores{0, 0, 1}));
    // A root list of [0] gives n + 1 entries for every word.
    EXPECT_EQ(lookupPattern(U"xyz", parsePatterns(U"\na1b\n")), (Scores{0, 0, 0, 0}));
    // The searched string is "..", so the root's [0] applies at positions 0, 1 and 2; dropping the
    // first and last leaves one entry.
    EXPECT_EQ(lookupPattern(U"", parsePatterns(U"\n")), (Scores{0}));
    // Carriage returns are ordinary letters.
    EXPECT_EQ(lookupPattern(U"a\rb", parsePatterns(U"\r1b\n")), (Scores{0, 0, 1}));
}

TEST(LookupPattern, GeneralScoresOnHandBuiltTries) {
    // Negative and large scores, lists longer than the word, a root list.
    const Patterns c({-3, 0, 7}, {});
    // For "a" the list under ".a" starts at position 0. Merged with the zeros and the root's -5 it
    // gives 1, 0, 40000000000, 9, 9, 9, and the two end entries are dropped. The large score does
    // not fit in 32 bits.
    const Patterns trie(
        {-5},
        {{U'.', Patterns({}, {{U'a', Patterns({1, -2, 40000000000LL, 9, 9, 9}, {})}})}, {U'c', c}});
    // s = ".a.", L = 3; the root list [-5] applies at every position and at L.
    EXPECT_EQ(lookupPattern(U"a", trie), (Scores{0, 40000000000LL, 9, 9}));
    // The list of c starts at position 1 of ".c.", so its 7 falls on position 3, the last entry,
    // and is dropped; the -3 loses to 0.
    EXPECT_EQ(lookupPattern(U"c", trie), (Scores{0, 0}));
    const Patterns negRoot({-5}, {});
    // Zero wins at positions 0 to 3, and the -5 left alone at position 4 is the entry dropped at
    // the end.
    EXPECT_EQ(lookupPattern(U"xy", negRoot), (Scores{0, 0, 0}));
    // Combining agrees with the hand-built union.
    EXPECT_EQ(lookupPattern(U"a", trie | parsePatterns(U"a3\n")), (Scores{0, 40000000000LL, 9, 9}));
}

TEST(Patterns, PersistentAndFlatFormsAgree) {
    const std::u32string text = U".ab1c\nb2c\n1ca\nc3a.\nab4\n.b5\n";
    const Patterns flat = parsePatterns(text);
    Patterns persistent;
    for (auto line : {U"ab4", U".b5", U"c3a.", U"1ca", U"b2c", U".ab1c"})
        persistent = insertPattern(line, persistent);
    EXPECT_EQ(flat, persistent);
    // In "abca" several patterns meet before the second c: "ab4" gives 4 and beats the 2 of "b2c"
    // and the 1 of "1ca" and ".ab1c". "zzz" matches nothing.
    for (auto word : {U"abc", U"cab", U"bcab", U"", U"a", U"abca", U"zzz"}) {
        SCOPED_TRACE(u8(word));
        EXPECT_EQ(lookupPattern(word, flat), lookupPattern(word, persistent));
    }
    // A child of a parsed trie is a trie of its own.
    const Patterns sub = *flat.patternsChild(U'b');
    // The child keeps the full list of "b2c", [0,2,0], though its path now starts at c, so the 2
    // lands after c instead of before it.
    EXPECT_EQ(lookupPattern(U"c", sub), (Scores{0, 2}));
}

TEST(Combine, IdentityMaximumAndSequences) {
    const Patterns a = parsePatterns(U"a1b\nc2\n");
    const Patterns b = parsePatterns(U"a3b\nd1\n");
    EXPECT_EQ(a | emptyPatterns(), a);
    EXPECT_EQ(emptyPatterns() | a, a);
    EXPECT_EQ(a | a, a);
    EXPECT_EQ(a | b, b | a);
    const Patterns all[] = {a, b, parsePatterns(U"e1\n")};
    // Grouping does not matter, because the maximum is associative; merging no tries at all gives
    // the empty trie, its identity.
    EXPECT_EQ(combine(all), a | (b | parsePatterns(U"e1\n")));
    EXPECT_EQ(combine(std::span<const Patterns>()), emptyPatterns());
    // Past the end of the shorter list the longer one's entries are taken as they are, here the 4.
    EXPECT_EQ(maxMerge(Scores{0, 3}, Scores{2, 1, 4}), (Scores{2, 3, 4}));
    EXPECT_EQ(maxMerge(Scores{}, Scores{5}), Scores{5});
}

TEST(Unsnoc, SplitsOffTheLastElement) {
    const auto a = unsnoc(std::vector<int>{1, 2, 3});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->first, (std::vector<int>{1, 2}));
    EXPECT_EQ(a->second, 3);
    const auto b = unsnoc(std::vector<std::string>{"x"});
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->first.empty());
    EXPECT_EQ(b->second, "x");
    EXPECT_FALSE(unsnoc(std::vector<int>{}));
}

TEST(Patterns, VeryLongPatternsNeedNoDeepRecursion) {
    // One path of 50001 letters, so building, comparing, merging, printing and destroying the trie
    // all have to cope with that depth.
    std::u32string longPattern(50000, U'a');
    longPattern += U"1b";
    const Patterns inserted = insertPattern(longPattern, emptyPatterns());
    const Patterns parsed = parsePatterns(longPattern);
    EXPECT_EQ(inserted, parsed);
    EXPECT_EQ((inserted | parsed).patternsScores(), Scores{});
    // The rendering of the chain, built from its definition.
    std::string expected;
    for (int k = 0; k < 50000; ++k) expected += "Patterns [] (fromList [('a',";
    expected += "Patterns [] (fromList [('b',Patterns [";
    for (int k = 0; k < 50000; ++k) expected += "0,";
    expected += "1,0] (fromList [])";
    // One closing for each node that has a child: the root, and the 50000 nodes for a.
    for (int k = 0; k < 50001; ++k) expected += ")])";
    EXPECT_EQ(show(parsed), expected);
    // The walk follows two a's and finds no b there; the nodes on the way have empty lists, so
    // only zeros remain.
    EXPECT_EQ(lookupPattern(U"aab", parsed), (Scores{0, 0, 0}));
    EXPECT_EQ(lookupPattern(U"aab", inserted | parsed), (Scores{0, 0, 0}));
}

}  // namespace
