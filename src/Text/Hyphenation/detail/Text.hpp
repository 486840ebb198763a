// Small text helpers shared by the parsers and the renderings.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Text::Hyphenation {
class Hyphenator;
}  // namespace Text::Hyphenation

namespace Text::Hyphenation::detail {

/// Calls `f(line)` for every line of `text`. Lines end at U+000A, which belongs
/// to no line; a non-empty rest after the last line feed is one more line.
template <class F>
void forEachLine(std::u32string_view text, F&& f) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, end - start));
        start = end + 1;
    }
}

/// Every character whose simple lower-case mapping is another character and
/// one of `letters` (ascending), with that letter: by the character, ascending.
[[nodiscard]] std::vector<std::pair<char32_t, char32_t>> capitalsOf(std::u32string_view letters);

/// Appends `text` as a double-quoted literal with escapes.
void appendQuoted(std::string& out, std::u32string_view text, char32_t quote = U'"');

/// Writes `utf8` as UTF-16 from `out` on, which has room for `utf8.size()`
/// code units (never fewer suffice), as utf16FromUtf8 converts it: the end.
char16_t* writeUtf16(std::string_view utf8, char16_t* out);

/// The break positions of `utf16` (code-unit offsets, as hyphenationPoints
/// gives them): the first `capacity` written from `out` on, and their number
/// returned, however many that is.
std::size_t writeUnitBreaks(const Hyphenator& h, std::u16string_view utf16, std::uint32_t* out,
                            std::size_t capacity);

/// Appends "[a,b,c]" in decimal.
void appendScores(std::string& out, std::span<const std::int64_t> scores);

/// "[" + the items rendered at precedence 0, separated by "," + "]".
template <class T>
[[nodiscard]] std::string showListOf(std::span<const T> items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i != 0) out.push_back(',');
        out += show(items[i], 0);
    }
    out.push_back(']');
    return out;
}

/// Appends the decimal form of `value`.
void appendDecimal(std::string& out, std::int64_t value);

}  // namespace Text::Hyphenation::detail
