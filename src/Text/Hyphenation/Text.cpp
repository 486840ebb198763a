/*
 * Appends text and numbers to a caller's string in readable form: code points as a quoted, escaped
 * literal, and scores as a bracketed list. Nothing is cleared first, so calls chain into one
 * message.
 */
#include "Text/Hyphenation/detail/Text.hpp"

#include <charconv>

#include "Text/Hyphenation/Utf8Codec.hpp"

namespace Text::Hyphenation::detail {

void appendQuoted(std::string& out, std::u32string_view text, char32_t quote) {
    static constexpr char hex[] = "0123456789ABCDEF";
    out.push_back(static_cast<char>(quote));
    for (char32_t c : text) {
        if (c == quote || c == U'\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c == U'\n') {
            out += "\\n";
        } else if (c == U'\t') {
            out += "\\t";
        } else if (c == U'\r') {
            out += "\\r";
        } else if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF ||
                   (c >= 0xD800 && c <= 0xDFFF)) {
            // These code points are invisible, or appendUtf8 would turn them into U+FFFD, so the
            // escape keeps their value.
            out += "\\u{";
            bool started = false;
            for (int shift = 28; shift >= 0; shift -= 4) {
                const unsigned digit = (c >> shift) & 0xFU;
                if (digit != 0 || started || shift == 0) {
                    out.push_back(hex[digit]);
                    started = true;
                }
            }
            out.push_back('}');
        } else {
            appendUtf8(out, c);
        }
    }
    out.push_back(static_cast<char>(quote));
}

void appendDecimal(std::string& out, std::int64_t value) {
    // The longest value, the minimum int64, takes 20 characters, so the conversion cannot run out
    // of room.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

void appendScores(std::string& out, std::span<const std::int64_t> scores) {
    out.push_back('[');
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (i != 0) out.push_back(',');
        appendDecimal(out, scores[i]);
    }
    out.push_back(']');
}

}  // namespace Text::Hyphenation::detail
