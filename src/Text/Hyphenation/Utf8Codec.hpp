// Conversions between UTF-8 bytes and code points.
//
// The decoder is lenient: a byte that does not start a well-formed UTF-8
// sequence (a stray continuation byte, an overlong form, an encoded surrogate,
// a value above U+10FFFF or a sequence cut short) becomes the one character
// whose code point is the byte's value, and decoding goes on with the next
// byte. Decoding therefore never fails and every byte belongs to exactly one
// character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "Text/Hyphenation/Export.hpp"

namespace Text::Hyphenation {

/// Decodes `bytes` leniently (see above). Example: "h\xC3\xA9" gives U"hé";
/// "\xFF" gives U"\u00FF".
[[nodiscard]] TEXT_HYPHENATION_API std::u32string decodeUtf8(std::string_view bytes);

/// Encodes `text` as UTF-8. A value that is not a Unicode scalar value (a
/// surrogate or a number above U+10FFFF) is written as U+FFFD.
[[nodiscard]] TEXT_HYPHENATION_API std::string encodeUtf8(std::u32string_view text);

/// Appends the UTF-8 form of one code point to `out`, as `encodeUtf8` does.
TEXT_HYPHENATION_API void appendUtf8(std::string& out, char32_t codePoint);

namespace detail {

/// `decodeOne` for a character of three or four bytes, or a byte that starts
/// no well-formed sequence: kept out of line, so that the common case of one
/// or two bytes inlines into every loop.
[[gnu::noinline]] inline std::size_t decodeLonger(const unsigned char* bytes, std::size_t size,
                                                  std::size_t at, char32_t& codePoint) noexcept {
    const unsigned char b0 = bytes[at];
    const std::size_t left = size - at;
    auto cont = [&](std::size_t k) { return (bytes[at + k] & 0xC0U) == 0x80U; };
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left >= 3 && cont(1) && cont(2)) {
            const char32_t cp = (char32_t(b0 & 0x0FU) << 12) |
                                (char32_t(bytes[at + 1] & 0x3FU) << 6) |
                                char32_t(bytes[at + 2] & 0x3FU);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                codePoint = cp;
                return 3;
            }
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left >= 4 && cont(1) && cont(2) && cont(3)) {
            const char32_t cp =
                (char32_t(b0 & 0x07U) << 18) | (char32_t(bytes[at + 1] & 0x3FU) << 12) |
                (char32_t(bytes[at + 2] & 0x3FU) << 6) | char32_t(bytes[at + 3] & 0x3FU);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                codePoint = cp;
                return 4;
            }
        }
    }
    codePoint = b0;
    return 1;
}

/// Decodes the character that starts at `bytes[at]` (`at < size`): stores its
/// code point in `codePoint` and returns its length in bytes (1 to 4).
[[nodiscard]] inline std::size_t decodeOne(const unsigned char* bytes, std::size_t size,
                                           std::size_t at, char32_t& codePoint) noexcept {
    const unsigned char b0 = bytes[at];
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF && size - at >= 2 && (bytes[at + 1] & 0xC0U) == 0x80U) {
        codePoint = (char32_t(b0 & 0x1FU) << 6) | char32_t(bytes[at + 1] & 0x3FU);
        return 2;
    }
    return decodeLonger(bytes, size, at, codePoint);
}

}  // namespace detail
}  // namespace Text::Hyphenation
