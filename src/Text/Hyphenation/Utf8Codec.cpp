/*
 * Converts whole strings between UTF-8 and code points. Decoding takes ASCII directly and leaves
 * other bytes to decodeOne, which reports how far to advance; encoding goes through appendUtf8 one
 * character at a time.
 */
#include "Text/Hyphenation/Utf8Codec.hpp"

namespace Text::Hyphenation {

std::u32string decodeUtf8(std::string_view bytes) {
    std::u32string out;
    // One slot per byte is the upper bound, reached by pure ASCII.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        // Runs of ASCII are by far the most common case.
        if (p[at] < 0x80) {
            out.push_back(p[at]);
            ++at;
            continue;
        }
        char32_t cp = 0;
        at += detail::decodeOne(p, size, at, cp);
        out.push_back(cp);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    // Replacing first lets U+FFFD take the ordinary three-byte branch below, so no surrogate is
    // ever encoded.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    // Exact for ASCII only; other characters make the string grow.
    out.reserve(text.size());
    for (char32_t cp : text) appendUtf8(out, cp);
    return out;
}

}  // namespace Text::Hyphenation
