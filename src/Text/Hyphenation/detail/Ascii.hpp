// ASCII helpers of markup: HTML's white space, case folding of names.
#pragma once

#include <cstddef>
#include <string_view>

namespace Text::Hyphenation::detail {

/// HTML's ASCII white space: space, tab, line feed, carriage return, form feed.
[[nodiscard]] inline bool isMarkupSpace(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

[[nodiscard]] inline char asciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

/// Whether `a` and `b` are equal but for the case of ASCII letters.
[[nodiscard]] inline bool equalsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    return true;
}

/// `s` without markup white space at either end.
[[nodiscard]] inline std::string_view trimMarkupSpace(std::string_view s) noexcept {
    while (!s.empty() && isMarkupSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isMarkupSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace Text::Hyphenation::detail
