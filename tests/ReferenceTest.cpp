// The trie's lookup against a deliberately naive scorer: every pattern at
// every position, keeping the highest score, on seeded random words drawn
// from each language's alphabet.
#include <map>
#include <random>

#include "NaiveRules.hpp"
#include "TestSupport.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

namespace {

using namespace testsupport;

using NaivePatterns = naive::Patterns;
const auto naiveParse = naive::parsePatterns;

// Each language's embedded pattern text is parsed a second time by the naive scorer, and 300
// random words then go through three comparisons: the raw scores of the trie, the breaks of a
// hyphenator built on that trie with no mapping and no exceptions, and the breaks of the
// ready-made hyphenator. The first that differs points to the layer at fault.
TEST(Reference, TrieLookupMatchesTheNaiveScorerInEveryLanguage) {
    // The seed is fixed and the draws use plain remainders, not the library's distributions, so
    // the same words come up on every run. One generator serves all languages: a change in how
    // many draws one of them makes changes the words of those after it.
    std::mt19937 rng(20261218);
    for (Language x : enumFrom(firstLanguage)) {
        SCOPED_TRACE(show(x));
        const std::u32string text =
            detail::readEmbeddedFile(decodeUtf8(detail::languageFileName(x, "pat")));
        const NaivePatterns naive = naiveParse(text);
        // Worked out once per language and captured by the lookup below, as every word of the
        // language shares it.
        const std::size_t longest = naive::longestPattern(naive);
        auto naiveLookup = [longest](std::u32string_view w, const NaivePatterns& p) {
            return naive::lookupPattern(w, p, longest);
        };
        const Patterns& trie = languageHyphenator(x).hyphenatorPatterns();
        // The language's patterns and minimums, without its normalisation and exceptions.
        const Hyphenator hyphenator([](char32_t c) { return c; }, trie, emptyExceptions(),
                                    languageHyphenator(x).hyphenatorLeftMin(),
                                    languageHyphenator(x).hyphenatorRightMin());
        // The alphabet: every letter of the patterns except ".".
        std::u32string alphabet;
        // Each letter is kept once, so the later draws give a rare letter the same chance as a
        // frequent one.
        for (const auto& [letters, _] : naive)
            for (char32_t c : letters)
                if (c != U'.' && alphabet.find(c) == std::u32string::npos) alphabet.push_back(c);
        // Words built from pieces of real patterns hit deep paths.
        std::vector<std::u32string> pieces;
        for (const auto& [letters, _] : naive) pieces.push_back(letters);
        for (int k = 0; k < 300; ++k) {
            std::u32string word;
            // A word has one to four parts, each of them either the letters of a whole pattern or
            // a single letter of the alphabet.
            const int parts = 1 + int(rng() % 4);
            for (int q = 0; q < parts; ++q) {
                if (rng() % 2 == 0) {
                    // The dots are dropped here: the pieces come straight from the pattern keys,
                    // so a key such as ".ab" adds "ab" to the word.
                    for (char32_t c : pieces[rng() % pieces.size()])
                        if (c != U'.') word.push_back(c);
                } else {
                    word.push_back(alphabet[rng() % alphabet.size()]);
                }
            }
            if (rng() % 10 == 0) word.push_back(U'Z');
            const Scores raw = naiveLookup(word, naive);
            // The whole score vectors are compared, so a difference in length fails as well as a
            // difference in one score.
            ASSERT_EQ(lookupPattern(word, trie), raw) << u8(word);
            // The breaks follow from the raw scores and the minimums.
            const std::int64_t left = hyphenator.hyphenatorLeftMin(),
                               right = hyphenator.hyphenatorRightMin();
            std::vector<std::size_t> expected;
            const auto n = std::int64_t(word.size());
            // The sizes are signed so that n - right can go below zero without wrapping. A break
            // needs an odd score at a place from max(left, 1) to n - right: with 8 letters and
            // minimums 2 and 3, the places are 2 to 5. The lower bound of 1 rules out a break
            // before the first letter.
            if (n >= left + right)
                for (std::int64_t j = std::max<std::int64_t>(left, 1); j <= n - right; ++j)
                    if (j < std::int64_t(raw.size()) && raw[std::size_t(j)] % 2 != 0)
                        expected.push_back(std::size_t(j));
            ASSERT_EQ(hyphenationPoints(hyphenator, word), expected) << u8(word);
            // The ready-made value, with its own normalisation, on the same word.
            const Hyphenator& ready = languageHyphenator(x);
            std::u32string key = word;
            // The mapping turns one character into one character, so the key is as long as the
            // word, and n and the break positions hold for both.
            for (char32_t& c : key) c = ready.hyphenatorChars()(c);
            // Words in the exception list are passed over, because the expectation below is worked
            // out from the patterns alone.
            if (!lookupException(key, ready.hyphenatorExceptions())) {
                // The scores are taken again for the mapped key, as its letters may differ from
                // those of the raw word.
                const Scores keyRaw = naiveLookup(key, naive);
                std::vector<std::size_t> want;
                if (n >= left + right)
                    for (std::int64_t j = std::max<std::int64_t>(left, 1); j <= n - right; ++j)
                        if (keyRaw[std::size_t(j)] % 2 != 0) want.push_back(std::size_t(j));
                ASSERT_EQ(hyphenationPoints(ready, word), want) << u8(word);
            }
        }
    }
}

// Words around the length up to which the scores stay in registers, exception
// words and their neighbours, under the language's own minimums and others
// (including those that take the general path), in both encodings.
TEST(Reference, ReadyMadeRulesMatchTheNaiveModelAtEveryLengthAndMinimum) {
    std::mt19937 rng(30);
    // By the rule in the test above, {30, 31} leaves no pattern break in a word of fewer than 61
    // letters, so the random words, 34 letters at most, get none. With {0, 2} and {-1, 1} the
    // first possible place is still 1.
    const std::pair<std::int64_t, std::int64_t> minimums[] = {{1, 1}, {2, 3},  {5, 5},  {0, 2},
                                                              {2, 0}, {-1, 1}, {29, 1}, {30, 31}};
    for (Language x : {Language::English_US, Language::German_1996, Language::Hungarian,
                       Language::Greek_Poly, Language::Russian, Language::Afrikaans}) {
        SCOPED_TRACE(show(x));
        auto read = [x](const char* kind) {
            return detail::readEmbeddedFile(decodeUtf8(detail::languageFileName(x, kind)));
        };
        const auto chars = naive::parseChars(read("chr"));
        const NaivePatterns patterns = naiveParse(read("pat"));
        const naive::Exceptions exceptions = naive::parseExceptions(read("hyp"));
        const std::size_t longest = naive::longestPattern(patterns);
        const Hyphenator& ready = languageHyphenator(x);
        std::u32string letters = languageCharacters(x);
        std::vector<std::u32string> words;
        for (const auto& [word, _] : exceptions) {
            words.push_back(word);
            // The neighbour is the exception word without its first letter, as "roject" is to
            // "project". The test for empty is needed because substr(1) throws on an empty string.
            if (!word.empty()) words.push_back(word.substr(1));
        }
        // Twelve random words for each length from 1 to 34.
        for (std::size_t n = 1; n <= 34; ++n)
            for (int k = 0; k < 12; ++k) {
                std::u32string w;
                for (std::size_t q = 0; q < n; ++q) w.push_back(letters[rng() % letters.size()]);
                words.push_back(w);
            }
        // A failed ASSERT in a lambda leaves only the lambda: the remaining words are dropped for
        // these minimums, but the calls for the other minimums still run.
        auto check = [&](const Hyphenator& h, std::int64_t left, std::int64_t right) {
            for (const std::u32string& w : words) {
                const auto want =
                    naive::breaks(w, chars, patterns, exceptions, left, right, longest);
                // An empty result from the naive model means that the word must be refused with an
                // Error. The UTF-8 comparison is then skipped, as there are no breaks to convert.
                if (!want) {
                    EXPECT_THROW((void)hyphenationPoints(h, w), Error) << u8(w);
                    continue;
                }
                ASSERT_EQ(hyphenationPoints(h, w), *want) << u8(w) << " " << left << "," << right;
                // The UTF-8 entry reports the same breaks as byte offsets.
                std::vector<std::size_t> bytes, got;
                // A break after j characters lies at the byte length of the first j characters
                // once encoded. Two Cyrillic letters take four bytes, so a break at 2 becomes 4.
                for (std::size_t j : *want) bytes.push_back(u8(w.substr(0, j)).size());
                hyphenationPoints(h, std::string_view(u8(w)), got);
                ASSERT_EQ(got, bytes) << u8(w);
            }
        };
        const auto [left, right] = languageMinimums(x);
        check(ready, left, right);
        for (const auto& [l, r] : minimums)
            check(Hyphenator(ready.hyphenatorChars(), ready.hyphenatorPatterns(),
                             ready.hyphenatorExceptions(), l, r),
                  l, r);
    }
}

// Each round builds one small random pattern set in two ways, by parsing the text and by inserting
// line after line. The two results must be equal and must score random words as the naive scorer
// does.
TEST(Reference, PersistentTriesMatchTheNaiveScorer) {
    std::mt19937 rng(7);
    // Digits and dots can fall anywhere in a line, so odd patterns such as "12" or "a..b" turn up
    // too. A length of 0 below gives empty lines.
    const std::u32string alphabet = U"ab.c1234";
    for (int round = 0; round < 200; ++round) {
        std::u32string text;
        Patterns inserted;
        std::vector<std::u32string> lines;
        const int count = 1 + int(rng() % 12);
        for (int i = 0; i < count; ++i) {
            std::u32string line;
            const int len = int(rng() % 6);
            for (int k = 0; k < len; ++k) line.push_back(alphabet[rng() % alphabet.size()]);
            lines.push_back(line);
            text.append(line).append(U"\n");
        }
        // Two lines can have the same letters and different digits, such as "a1" and "a2", and
        // then the order of insertion can matter. Going from the last line to the first is the
        // order that has to agree with parsing the text.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            inserted = insertPattern(*it, inserted);
        const Patterns parsed = parsePatterns(text);
        ASSERT_EQ(parsed, inserted) << u8(text);
        const NaivePatterns naive = naiveParse(text);
        for (int k = 0; k < 20; ++k) {
            std::u32string word;
            const int len = int(rng() % 7);
            // The literal has four characters before its terminator, so the remainder by 4 never
            // picks the terminator. Words may contain a dot themselves.
            for (int q = 0; q < len; ++q) word.push_back(U"abc."[rng() % 4]);
            const Scores expected = naive::lookupPattern(word, naive);
            ASSERT_EQ(lookupPattern(word, parsed), expected) << u8(text) << " / " << u8(word);
            ASSERT_EQ(lookupPattern(word, inserted), expected) << u8(text) << " / " << u8(word);
            // With minimums of 1 and 1, every place inside the word is open to a break, so the two
            // tries are compared without the minimums hiding a difference.
            const Hyphenator viaFlat([](char32_t c) { return c; }, parsed, emptyExceptions(), 1, 1);
            const Hyphenator viaNodes([](char32_t c) { return c; }, inserted, emptyExceptions(), 1,
                                      1);
            ASSERT_EQ(hyphenate(viaFlat, word), hyphenate(viaNodes, word));
        }
    }
}

}  // namespace
