// The reader of libhyphen's dictionaries on any bytes: it either raises the
// library's error or gives a dictionary whose breaks stand inside each word,
// ascending, each change around its own break, the same into a kept buffer
// as returned, and pieces that join to the word when nothing changes.
//
// Input: four bytes of minimums, then the dictionary up to the first NUL,
// then words, one per line.
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 4) return 0;
    DictionaryMinimums m;
    m.left = int(data[0] % 8) - 1;
    m.right = int(data[1] % 8) - 1;
    m.compoundLeft = int(data[2] % 8) - 1;
    m.compoundRight = int(data[3] % 8) - 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
    const auto [file, words] = split(bytes);
    Dictionary d;
    try {
        d = readDictionary(file);
    } catch (const Error&) {
        return 0;
    }
    std::vector<DictionaryBreak> kept;
    for (std::string_view rest = words; !rest.empty();) {
        const auto [line, next] = split(rest, '\n');
        rest = next;
        const std::string word(line);
        // Words as callers give them: valid UTF-8.
        if (encodeUtf8(decodeUtf8(word)) != word) continue;
        for (const DictionaryMinimums& given : {DictionaryMinimums{}, m}) {
            const std::vector<DictionaryBreak> breaks = dictionaryBreaks(d, word, given);
            dictionaryBreaks(d, word, kept, given);
            FUZZ_CHECK(kept.size() == breaks.size());
            std::size_t previous = 0;
            for (std::size_t k = 0; k < breaks.size(); ++k) {
                const DictionaryBreak& b = breaks[k];
                FUZZ_CHECK(b.position > previous && b.position < word.size());
                FUZZ_CHECK(b.changeStart <= b.position);
                FUZZ_CHECK(b.position <= b.changeStart + b.changeLength);
                FUZZ_CHECK(b.changeStart + b.changeLength <= word.size());
                FUZZ_CHECK(b.changes() || b.changeStart == b.position);
                FUZZ_CHECK(kept[k].position == b.position && kept[k].before == b.before &&
                           kept[k].after == b.after && kept[k].changeStart == b.changeStart &&
                           kept[k].changeLength == b.changeLength);
                previous = b.position;
            }
            const std::vector<std::string> pieces = dictionaryPieces(d, word, given);
            if (!d.hasChanges()) {
                std::string joined;
                for (const std::string& p : pieces) joined += p;
                FUZZ_CHECK(joined == word);
            }
        }
    }
    return 0;
}
