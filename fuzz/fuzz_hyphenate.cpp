// hyphenate with arbitrary tries, exception tables, minimums (64-bit extremes
// included) and words: the breaks are the naive model's, errors come exactly
// where the model raises them, pieces join to the word, and a persistent copy
// of the trie gives the same result as the flat one.
#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

#include "FuzzSupport.hpp"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::int64_t left = minimum(in), right = minimum(in);
    const bool fold = in.ConsumeBool();
    const std::u32string patternText = decodeUtf8(in.ConsumeRandomLengthString(2048));
    const std::u32string exceptionText = decodeUtf8(in.ConsumeRandomLengthString(512));
    const Patterns parsed = parsePatterns(patternText);
    Patterns persistent;
    if (fold) {
        const auto ls = lines(patternText);
        for (auto it = ls.rbegin(); it != ls.rend(); ++it)
            persistent = insertPattern(*it, persistent);
    }
    auto lower = [](char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; };
    const Exceptions exceptions = parseExceptions(exceptionText);
    const naive::Patterns modelPatterns = naive::parsePatterns(patternText);
    const naive::Exceptions modelExceptions = naive::parseExceptions(exceptionText);
    std::map<char32_t, char32_t> modelChars;
    for (char32_t c = U'A'; c <= U'Z'; ++c) modelChars[c] = c + 32;
    const Hyphenator flat(lower, parsed, exceptions, left, right);
    const Hyphenator nodes(lower, persistent, exceptions, left, right);
    std::vector<std::size_t> points;
    while (in.remaining_bytes() > 0) {
        const std::u32string word = decodeUtf8(in.ConsumeRandomLengthString(64));
        const auto expected =
            naive::breaks(word, modelChars, modelPatterns, modelExceptions, left, right);
        std::vector<std::u32string> pieces;
        try {
            pieces = hyphenate(flat, word);
        } catch (const Error&) {
            FUZZ_CHECK(!expected);  // only where the rules raise it
            continue;
        }
        FUZZ_CHECK(expected);
        FUZZ_CHECK(joinsTo(pieces, word));
        hyphenationPoints(flat, word, points);
        FUZZ_CHECK(points == *expected && points.size() + 1 == pieces.size());
        for (std::size_t p : points) FUZZ_CHECK(p >= 1 && p <= word.size());
        if (fold) FUZZ_CHECK(hyphenate(nodes, word) == pieces);
        const std::u32string marked = hyphenated(flat, word, U"\u00AD");
        FUZZ_CHECK(marked.size() == word.size() + points.size());
    }
    return 0;
}
