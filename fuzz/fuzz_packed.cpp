// The packed rules reader on any bytes: it either raises the library's error
// or gives rules that pack and unpack to the same trie and hyphenate
// without fault. Pattern texts, packed and unpacked, give the same trie.
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty() && bytes[0] == 'P') {
        // A pattern text, then a word.
        const auto [text, word] = split(bytes.substr(1));
        PackedRules rules;
        rules.patterns = parsePatterns(decodeUtf8(text));
        rules.leftMin = 1;
        rules.rightMin = 1;
        const PackedRules back = unpackRules(packRules(rules));
        if (!(back.patterns == rules.patterns)) __builtin_trap();
        const std::u32string w = decodeUtf8(word);
        if (lookupPattern(w, back.patterns) != lookupPattern(w, rules.patterns)) __builtin_trap();
        return 0;
    }
    PackedRules rules;
    try {
        rules = unpackRules(bytes);
    } catch (const Error&) {
        return 0;
    }
    if (!(unpackRules(packRules(rules)).patterns == rules.patterns)) __builtin_trap();
    const Hyphenator h = packedHyphenator(rules);
    (void)hyphenated(h, std::string_view("hyphenation"), "-");
    (void)hyphenationPoints(h, std::u32string_view(U"\U0001F600ab.c"));
    return 0;
}
