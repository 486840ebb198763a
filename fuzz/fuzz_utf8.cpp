// The UTF-8 entry points and the tool's text mode on arbitrary bytes: pieces
// join to the input bytes and agree with the code-point form; text mode gives
// the input back when its separators are removed, however it is chunked.
#include "../tools/TextMode.hpp"
#include "FuzzSupport.hpp"

using namespace fuzzsupport;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Hyphenator& h = size % 2 == 0 ? english_US() : german_1996();
    if (size <= 256) {
        const std::vector<std::string> pieces = hyphenate(h, bytes);
        FUZZ_CHECK(joinsTo(pieces, std::string(bytes)));
        const auto codePoints = hyphenate(h, decodeUtf8(bytes));
        FUZZ_CHECK(pieces.size() == codePoints.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) FUZZ_CHECK(decodeUtf8(pieces[i]) == codePoints[i]);
        FUZZ_CHECK(encodeUtf8(decodeUtf8(encodeUtf8(decodeUtf8(bytes)))) == encodeUtf8(decodeUtf8(bytes)));
    }
    // Text mode, fed in chunks whose sizes come from the first byte.
    static const hyphenate_tool::Letters letters(languageCharacters(Language::German_1996));
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 7;
    std::size_t at = 0;
    auto read = [&](std::string& chunk) {
        chunk.assign(bytes.substr(at, step));
        at += chunk.size();
        return !chunk.empty();
    };
    struct Sink {
        std::string text;
        void write(std::string_view s) { text += s; }
    } out;
    hyphenate_tool::hyphenateText(h, letters, "\x01\x02", read, out);
    std::string back;
    for (std::size_t i = 0; i < out.text.size(); ++i) {
        if (out.text.compare(i, 2, "\x01\x02") == 0) {
            ++i;
            continue;
        }
        back.push_back(out.text[i]);
    }
    FUZZ_CHECK(back == bytes || bytes.find("\x01\x02") != std::string_view::npos);
    return 0;
}
