// Tries past the narrow layout's limits (many letters, many score lists,
// scores outside 0..255, many distinct scores, the union of every language)
// are walked in the flat form and agree with the naive scorer.
#include <random>

#include "NaiveRules.hpp"
#include "TestSupport.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"
#include "Text/Hyphenation/detail/PatternNodes.hpp"

namespace {

using namespace testsupport;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

naive::Patterns englishPatterns() {
    return naive::parsePatterns(detail::readEmbeddedFile(
        decodeUtf8(detail::languageFileName(Language::English_US, "pat"))));
}

// The library's trie of a naive pattern set, built node by node through the
// public constructor (so that any score can be given).
Patterns trieOf(const naive::Patterns& set) {
    // The recursion needs the set in lexicographic order: entries that share a prefix then lie
    // side by side, with the prefix itself first. Each call takes one such range and hands each
    // run with the same next letter to a deeper call.
    struct Build {
        const naive::Patterns& set;
        // The node for `prefix`, from the entries in [from, to) that start with it.
        Patterns node(const std::u32string& prefix, naive::Patterns::const_iterator from,
                      naive::Patterns::const_iterator to) const {
            Scores own;
            // An entry equal to the prefix can only be the first of the range. Stepping past it
            // leaves entries longer than the prefix, as the indexing by prefix.size() below needs.
            // Without such an entry the node keeps an empty list.
            if (from != to && from->first == prefix) own = (from++)->second;
            std::map<char32_t, Patterns> kids;
            while (from != to) {
                const char32_t letter = from->first[prefix.size()];
                // Finds the end of the run that shares this letter: at the root, "ab", "ac", "b"
                // give a child for a with two entries and a child for b with one.
                auto end = from;
                while (end != to && end->first[prefix.size()] == letter) ++end;
                kids.emplace(letter, node(prefix + letter, from, end));
                from = end;
            }
            return Patterns(own, kids);
        }
    };
    return Build{set}.node(U"", set.begin(), set.end());
}

struct WideCase {
    const char* name;
    naive::Patterns patterns;
    std::u32string alphabet;  // letters for the random words
    bool wideSlots;           // the layout the trie must take
    bool wideCodes;
};

std::u32string lettersOf(const naive::Patterns& set) {
    std::u32string out;
    for (const auto& [letters, _] : set)
        for (char32_t c : letters)
            if (c != U'.' && out.find(c) == std::u32string::npos) out.push_back(c);
    return out;
}

std::vector<WideCase> wideCases() {
    std::vector<WideCase> cases;
    // A fixed seed gives the same sets on each run. The random cases draw from this one generator
    // in turn, so a changed number of draws in one alters the cases after it.
    std::mt19937 rng(1500);
    {
        naive::Patterns set = englishPatterns();
        // Each new letter becomes a child of the root and of the node for a, so both get at least
        // 1,500 children. A list has one score more than the pattern has letters: two here, three
        // for the pair.
        for (char32_t c = 0x4E00; c < 0x4E00 + 1500; ++c) {
            set[std::u32string(1, c)] = {1, 0};
            set[std::u32string(U"a") + c] = {0, 0, 3};
        }
        cases.push_back({"1,500 more letters", set, lettersOf(set), true, false});
    }
    {
        naive::Patterns set = englishPatterns();
        // A single score above 255 is expected to leave both flags false: the size of a score
        // alone does not call for a wider layout.
        set[U"ph"] = {0, 301, 0};
        cases.push_back({"a score of 301", set, U"hyphenatio", false, false});
    }
    {
        naive::Patterns set;
        const std::int64_t scores[] = {kMin, -7, -2, -1, 0, 1, 2, 5, 300, kMax - 1, kMax};
        for (int i = 0; i < 400; ++i) {
            std::u32string letters;
            // Lengths run from 0 to 4, so the empty pattern occurs too and gives the root scores
            // of its own. A string drawn twice replaces its earlier scores.
            for (int k = int(rng() % 5); k-- > 0;) letters.push_back(U"abc."[rng() % 4]);
            Scores s(letters.size() + 1);
            for (auto& v : s) v = scores[rng() % std::size(scores)];
            set[letters] = s;
        }
        cases.push_back({"negative and extreme scores", set, U"abc", false, false});
    }
    {
        naive::Patterns set;
        for (int i = 0; i < 3000; ++i) {
            std::u32string letters;
            for (int k = 1 + int(rng() % 4); k-- > 0;) letters.push_back(U"abcde."[rng() % 6]);
            Scores s(letters.size() + 1);
            // The values run from -200 to 499, 700 possibilities, which should make the codes wide
            // while the few letters keep the slots narrow.
            for (auto& v : s) v = std::int64_t(rng() % 700) - 200;
            set[letters] = s;
        }
        cases.push_back({"700 distinct scores", set, U"abcde", false, true});
    }
    {
        naive::Patterns set;
        // Counts entries, not draws, because a repeated string adds none. Twelve letters at
        // lengths 3 to 5 give 1,728 + 20,736 + 248,832 = 271,296 strings, so 90,000 can be
        // reached.
        while (set.size() < 90000) {
            std::u32string letters;
            for (int k = 3 + int(rng() % 3); k-- > 0;)
                letters.push_back(char32_t(U'a' + rng() % 12));
            Scores s(6);
            for (auto& v : s) v = std::int64_t(rng() % 10);
            set[letters] = s;
        }
        cases.push_back({"90,000 score lists", set, U"abcdefghijkl", true, false});
    }
    return cases;
}

// Random words over `alphabet`, and words made of pattern letters, which
// reach deep paths.
std::vector<std::u32string> wordsFor(const naive::Patterns& set, const std::u32string& alphabet,
                                     std::mt19937& rng, int count) {
    std::vector<const std::u32string*> pieces;
    for (const auto& [letters, _] : set) pieces.push_back(&letters);
    std::vector<std::u32string> out;
    for (int i = 0; i < count; ++i) {
        std::u32string w;
        for (int parts = 1 + int(rng() % 4); parts-- > 0;) {
            if (rng() % 2 == 0) {
                // A pattern that is empty or all dots adds nothing, so a word can come out empty.
                // The draws take a remainder by a size, so neither the set nor the alphabet may be
                // empty.
                for (char32_t c : *pieces[rng() % pieces.size()])
                    if (c != U'.') w.push_back(c);
            } else {
                w.push_back(alphabet[rng() % alphabet.size()]);
            }
        }
        out.push_back(w);
    }
    return out;
}

void expectLikeNaive(const naive::Patterns& set, const Patterns& trie,
                     const std::vector<std::u32string>& words) {
    const auto flat = detail::flatForm(trie);
    const Patterns flatTrie = PatternsAccess::flat(flat, 0);
    // The identity mapping, an empty exception table and minimums of 1 leave the breaks to the
    // patterns alone; the naive call below uses the same minimums.
    const Hyphenator h([](char32_t c) { return c; }, trie, emptyExceptions(), 1, 1);
    const std::size_t longest = naive::longestPattern(set);
    for (const std::u32string& w : words) {
        const Scores raw = naive::lookupPattern(w, set, longest);
        // Raw scores are compared before break points, so a failure tells a wrong walk of the trie
        // from a wrong choice of breaks. A failed ASSERT leaves this function only; the caller
        // goes on with its next case.
        ASSERT_EQ(lookupPattern(w, flatTrie), raw) << u8(w);
        const auto want = naive::breaks(w, {}, set, {}, 1, 1);
        ASSERT_TRUE(want.has_value());
        ASSERT_EQ(hyphenationPoints(h, w), *want) << u8(w);
    }
}

TEST(WideTrie, TriesPastTheNarrowLimitsMatchTheNaiveScorer) {
    std::mt19937 rng(301);
    for (const WideCase& c : wideCases()) {
        SCOPED_TRACE(c.name);
        const Patterns trie = trieOf(c.patterns);
        const auto flat = detail::flatForm(trie);
        // Without these checks a change of the limits could make a case narrow, and the comparison
        // would pass without touching the layout it is meant for.
        EXPECT_EQ(flat->wide, c.wideSlots);
        EXPECT_EQ(flat->wideCodes, c.wideCodes);
        // The flat form keeps every node's own list exactly.
        EXPECT_EQ(PatternsAccess::flat(flat, 0), trie);
        expectLikeNaive(c.patterns, trie, wordsFor(c.patterns, c.alphabet, rng, 400));
    }
}

TEST(WideTrie, TheUnionOfEveryLanguageMatchesTheNaiveScorer) {
    std::vector<Patterns> tries;
    naive::Patterns set;
    std::u32string alphabet;
    for (Language x : enumFrom(firstLanguage)) {
        tries.push_back(languageHyphenator(x).hyphenatorPatterns());
        for (auto& [letters, scores] : naive::parsePatterns(
                 detail::readEmbeddedFile(decodeUtf8(detail::languageFileName(x, "pat"))))) {
            // A pattern that an earlier language already gave is merged with it, not replaced, as
            // the counterpart of combine on the library's tries.
            auto [it, added] = set.try_emplace(letters, scores);
            if (!added) it->second = naive::maxMerge(it->second, scores);
        }
    }
    const Patterns all = combine(tries);
    EXPECT_TRUE(detail::flatForm(all)->wide);
    std::mt19937 rng(73);
    expectLikeNaive(set, all, wordsFor(set, lettersOf(set), rng, 250));
}

}  // namespace
