// Pattern text to trie and lookups: the parsed (flat) trie equals the fold of
// inserts (persistent), both give the same lookups, lists have their lengths.
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const auto [text8, words8] = split(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::u32string text = decodeUtf8(text8);
    const Patterns parsed = parsePatterns(text);
    (void)show(parsed, 11);
    Patterns folded;
    const auto ls = lines(text);
    if (ls.size() <= 64) {
        for (auto it = ls.rbegin(); it != ls.rend(); ++it) folded = insertPattern(*it, folded);
        FUZZ_CHECK(folded == parsed);
        FUZZ_CHECK((folded | parsed) == parsed);  // combining with itself
    }
    for (const std::u32string& word : lines(decodeUtf8(words8))) {
        if (word.size() > 256) continue;
        const Scores s = lookupPattern(word, parsed);
        FUZZ_CHECK(s.size() >= word.size());
        if (ls.size() <= 64) FUZZ_CHECK(s == lookupPattern(word, folded));
        for (const std::u32string& line : ls) {
            const Scores p = scorePattern(line);
            FUZZ_CHECK(!p.empty() && p.size() <= line.size() + 1);
        }
    }
    return 0;
}
