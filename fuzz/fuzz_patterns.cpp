// Pattern texts to tries, checked exactly against the naive model: the parsed
// (flat) trie equals the fold of inserts (persistent); lookups equal the
// model's, also after combining two different tries, one of which carries
// scores far above 255 built through the node constructor.
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

namespace {

// A trie whose root holds `rootScores` and whose child `letter` is `below`;
// in the model, every pattern of `below` gains `letter` in front.
std::pair<Patterns, naive::Patterns> wideTrie(const Scores& rootScores, char32_t letter,
                                              const Patterns& below, const naive::Patterns& model) {
    naive::Patterns wide;
    if (!rootScores.empty()) wide[U""] = rootScores;
    for (const auto& [l, s] : model)
        if (!s.empty()) wide[letter + l] = s;
    return {Patterns(rootScores, {{letter, below}}), wide};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto [first, rest] = split(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto [second, words8] = split(rest);
    const std::u32string text = decodeUtf8(first), other = decodeUtf8(second);
    const Patterns parsed = parsePatterns(text), parsedOther = parsePatterns(other);
    (void)show(parsed, 11);
    const naive::Patterns model = naive::parsePatterns(text),
                          modelOther = naive::parsePatterns(other);

    const auto ls = lines(text);
    if (ls.size() <= 64) {
        Patterns folded;
        for (auto it = ls.rbegin(); it != ls.rend(); ++it) folded = insertPattern(*it, folded);
        FUZZ_CHECK(folded == parsed);
    }
    for (const std::u32string& line : ls)
        FUZZ_CHECK(scorePattern(line) == naive::scorePattern(line));

    // Scores from the input bytes, far above 255 and negative too.
    Scores big;
    for (std::size_t k = 0; k < size && k < 6; ++k)
        big.push_back((std::int64_t(data[k]) - 64) * 1009 + (k % 2 == 0 ? 301 : -7));
    const auto [wide, modelWide] = wideTrie(big, U'a', parsedOther, modelOther);
    const Patterns combined = parsed | parsedOther,
                   all = combine(std::vector<Patterns>{parsed, wide, parsedOther});
    const naive::Patterns modelCombined = naive::combinePatterns(model, modelOther);
    const naive::Patterns modelAll =
        naive::combinePatterns(naive::combinePatterns(model, modelWide), modelOther);
    FUZZ_CHECK((parsed | parsed) == parsed && (parsedOther | parsed) == combined);

    // One hyphenator per input, not per word: making one flattens the trie.
    const Hyphenator h([](char32_t c) { return c; }, all, emptyExceptions(), 1, 1);
    for (const std::u32string& word : lines(decodeUtf8(words8))) {
        if (word.size() > 32) continue;
        FUZZ_CHECK(lookupPattern(word, parsed) == naive::lookupPattern(word, model));
        FUZZ_CHECK(lookupPattern(word, combined) == naive::lookupPattern(word, modelCombined));
        FUZZ_CHECK(lookupPattern(word, all) == naive::lookupPattern(word, modelAll));
        const auto expected = naive::breaks(word, {}, modelAll, {}, 1, 1);
        FUZZ_CHECK(expected && hyphenationPoints(h, word) == *expected);
    }
    return 0;
}
