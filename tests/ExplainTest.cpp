// Explanations of a word's breaks.
#include <algorithm>

#include "TestSupport.hpp"
#include "Text/Hyphenation/Explain.hpp"

namespace {

using namespace testsupport;
using Bytes = std::vector<std::string>;

TEST(Explain, ShowsPatternsExceptionsAndMasks) {
    const Explanation e = explain(english_US(), U"Hyphenation");
    EXPECT_EQ(e.key, U"hyphenation");
    EXPECT_FALSE(e.fromException);
    // The raw scores may be shorter than the list of boundaries: eleven here, against twelve
    // boundaries for eleven letters. An odd score allows a break, as 3 at boundary 2 and 5 at
    // boundary 6 do.
    EXPECT_EQ(e.raw, (Scores{0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 2}));
    ASSERT_EQ(e.boundaries.size(), 12U);
    EXPECT_TRUE(e.boundaries[2].breaks);
    EXPECT_TRUE(e.boundaries[6].breaks);
    // Boundary 10 would leave a single letter on the right.
    EXPECT_TRUE(e.boundaries[10].masked);
    bool hen5at = false;
    // A boundary holds indices into e.matches, not the patterns themselves. The 5 of hen5at stands
    // between n and a, which in hyphenation is boundary 6.
    for (std::size_t m : e.boundaries[6].matches) hen5at |= e.matches[m].pattern == U"hen5at";
    EXPECT_TRUE(hen5at);
    EXPECT_NE(describe(e).find("hen5at"), std::string::npos);

    const Explanation t = explain(english_US(), U"table");
    EXPECT_TRUE(t.fromException);
    EXPECT_EQ(t.exceptionEntry, U"ta-ble");
    EXPECT_NE(describe(t).find("ta-ble"), std::string::npos);
    EXPECT_TRUE(explain(english_US(), U"abc").shortWord);
}

TEST(Explain, CitesARootPatternAtEveryBoundaryItScores) {
    // "1" is stored at the root: it scores 1 in front of every start, so
    // every boundary of "abcd" inside the minimums breaks because of it.
    const Hyphenator h([](char32_t c) { return c; }, parsePatterns(U"1\nb2c\n"), emptyExceptions(),
                       1, 1);
    const Explanation e = explain(h, U"abcd");
    // The root pattern is listed once and flagged, not once for each of its positions, so index 0
    // can be cited by all five boundaries.
    ASSERT_EQ(e.matches.size(), 2U);
    EXPECT_TRUE(e.matches[0].everyPosition);
    EXPECT_EQ(e.matches[0].pattern, U"1");
    for (std::size_t j = 0; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const auto& cited = e.boundaries[j].matches;
        EXPECT_NE(std::find(cited.begin(), cited.end(), 0U), cited.end());
    }
    EXPECT_EQ(e.boundaries[2].matches, (std::vector<std::size_t>{0, 1}));
    // Boundary 2 has 1 from the root pattern and 2 from b2c. The higher score wins and is even, so
    // b and c stay together, while boundaries 1 and 3 keep their 1 and break.
    EXPECT_EQ(e.pieces, (std::vector<std::u32string>{U"a", U"bc", U"d"}));
    EXPECT_NE(describe(e).find("1 at every position"), std::string::npos);
}

TEST(Explain, ReportsOfLongWordsShowABoundedContext) {
    const std::u32string word(5000, U'a');
    const Hyphenator h([](char32_t c) { return c; }, parsePatterns(U"a1a\n"), emptyExceptions(), 1,
                       1);
    std::size_t parts = 0, bytes = 0;
    // This overload hands the report over in parts. If each of the roughly 5,000 lines repeated
    // the whole word, the total would be near 25 million bytes, far over the 600,000 allowed
    // below.
    describe(explain(h, word), [&](std::string_view part) {
        ++parts;
        bytes += part.size();
    });
    EXPECT_GT(parts, 1U);           // streamed, not held whole
    EXPECT_LT(bytes, 5000U * 120);  // a bounded line per boundary
    // The overload that returns a string must give a report of the same length as the parts
    // together.
    EXPECT_EQ(bytes, describe(explain(h, word)).size());
}

}  // namespace
