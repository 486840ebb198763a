// A deliberately naive model of the hyphenation rules, written from their
// definitions and nothing else: every pattern tried at every position, the
// maximum taken; exceptions folded with the pairwise minimum; the minimums'
// window in exact arithmetic; character files with the precedence of
// two-character lines. The tests and the differential fuzzer compare the
// library with it. It is slow on purpose and shares no code with the library.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/detail/SimpleLowerCase.hpp"

namespace naive {

using Scores = std::vector<std::int64_t>;

/// The lines of a text: split at U+000A, a non-empty rest is one more line.
inline std::vector<std::u32string> lines(std::u32string_view text) {
    std::vector<std::u32string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

inline bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

/// The score list of one pattern.
inline Scores scorePattern(std::u32string_view p) {
    Scores out;
    std::size_t i = 0;
    for (;;) {
        if (i == p.size()) {
            out.push_back(0);
            return out;
        }
        if (!isDigit(p[i])) {
            out.push_back(0);
            ++i;
            continue;
        }
        out.push_back(std::int64_t(p[i] - U'0'));
        if (i + 1 == p.size()) return out;
        i += 2;  // the digit and the letter it stands in front of
    }
}

/// The letters of a pattern: everything but the digits.
inline std::u32string letters(std::u32string_view p) {
    std::u32string out;
    for (char32_t c : p)
        if (!isDigit(c)) out.push_back(c);
    return out;
}

/// A set of patterns: letters to score list.
using Patterns = std::map<std::u32string, Scores>;

/// The patterns of a text; of two lines with the same letters the first counts.
inline Patterns parsePatterns(std::u32string_view text) {
    Patterns out;
    for (const std::u32string& line : lines(text))
        out.try_emplace(letters(line), scorePattern(line));
    return out;
}

/// The larger entry at each index; the longer tail kept.
inline Scores maxMerge(const Scores& a, const Scores& b) {
    Scores out(std::max(a.size(), b.size()));
    for (std::size_t k = 0; k < out.size(); ++k) {
        if (k < a.size() && k < b.size())
            out[k] = std::max(a[k], b[k]);
        else
            out[k] = k < a.size() ? a[k] : b[k];
    }
    return out;
}

/// The union of two sets; letters in both get the maximum merge.
inline Patterns combinePatterns(const Patterns& a, const Patterns& b) {
    Patterns out = a;
    for (const auto& [l, s] : b) {
        auto [it, added] = out.try_emplace(l, s);
        if (!added) it->second = maxMerge(it->second, s);
    }
    return out;
}

/// The raw score list of `word`: every pattern at every start position of
/// "." + word + ".", the root's list also after the end, the maximum taken.
/// The longest letter sequence of a set of patterns.
inline std::size_t longestPattern(const Patterns& p) {
    std::size_t longest = 0;
    for (const auto& entry : p) longest = std::max(longest, entry.first.size());
    return longest;
}

/// `longest`, when given, is `longestPattern(p)`: no longer sequence can match.
inline Scores lookupPattern(std::u32string_view word, const Patterns& p,
                            std::optional<std::size_t> given = std::nullopt) {
    std::u32string s = U".";
    s.append(word).append(U".");
    const std::size_t L = s.size();
    Scores combined(L, 0);
    // The maximum merge of `combined` with `sc` shifted by `at` zeros.
    auto put = [&](std::size_t at, const Scores& sc) {
        for (std::size_t k = combined.size(); k < at; ++k) combined.push_back(0);
        for (std::size_t k = 0; k < sc.size(); ++k) {
            if (at + k < combined.size())
                combined[at + k] = std::max(combined[at + k], sc[k]);
            else
                combined.push_back(sc[k]);
        }
    };
    const std::size_t longest = given ? *given : longestPattern(p);
    for (std::size_t i = 0; i <= L; ++i)
        for (std::size_t len = 0; i + len <= L && len <= longest; ++len) {
            if (len == 0 && i == L) {
                if (auto it = p.find(U""); it != p.end()) put(L, it->second);
                break;
            }
            if (auto it = p.find(s.substr(i, len)); it != p.end()) put(i, it->second);
        }
    return Scores(combined.begin() + 1, combined.end() - 1);
}

/// The score list of a hyphenated word.
inline Scores scoreException(std::u32string_view w) {
    Scores out;
    std::size_t i = 0;
    for (;;) {
        if (i == w.size()) {
            out.push_back(0);
            return out;
        }
        if (w[i] == U'-') {
            out.push_back(1);
            if (i + 1 == w.size()) return out;
            i += 2;
        } else {
            out.push_back(0);
            ++i;
        }
    }
}

/// A hyphenated word without its hyphens.
inline std::u32string exceptionKey(std::u32string_view w) {
    std::u32string out;
    for (char32_t c : w)
        if (c != U'-') out.push_back(c);
    return out;
}

/// The pairwise minimum, as long as the shorter list.
inline Scores zipMin(const Scores& a, const Scores& b) {
    Scores out(std::min(a.size(), b.size()));
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = std::min(a[k], b[k]);
    return out;
}

using Exceptions = std::map<std::u32string, Scores>;

/// Every line of the text: spellings of one word meet in the pairwise minimum.
inline Exceptions parseExceptions(std::u32string_view text) {
    Exceptions out;
    for (const std::u32string& line : lines(text)) {
        const Scores s = scoreException(line);
        auto [it, added] = out.try_emplace(exceptionKey(line), s);
        if (!added) it->second = zipMin(s, it->second);
    }
    return out;
}

/// The union of two tables; words in both get the pairwise minimum.
inline Exceptions combineExceptions(const Exceptions& a, const Exceptions& b) {
    Exceptions out = a;
    for (const auto& [w, s] : b) {
        auto [it, added] = out.try_emplace(w, s);
        if (!added) it->second = zipMin(it->second, s);
    }
    return out;
}

/// A character file's map: a character listed alone on a two-character line
/// maps by the last such line, any other by the last line that lists it.
inline std::map<char32_t, char32_t> parseChars(std::u32string_view text) {
    std::map<char32_t, char32_t> any, pair;
    for (const std::u32string& line : lines(text)) {
        for (std::size_t k = 1; k < line.size(); ++k) any[line[k]] = line[0];
        if (line.size() == 2) pair[line[1]] = line[0];
    }
    for (const auto& [c, v] : pair) any[c] = v;
    // A capital that no line lists maps as its listed lower-case letter.
    std::set<char32_t> listed;
    for (const std::u32string& line : lines(text)) listed.insert(line.begin(), line.end());
    for (char32_t c = 0; c < 0x110000; ++c) {
        const char32_t lower = Text::Hyphenation::detail::simpleLowerCase(c);
        if (lower != c && !listed.count(c) && listed.count(lower))
            any[c] = any.count(lower) ? any[lower] : lower;
    }
    return any;
}

/// What `hyphenate` does: the break positions (j letters in front of each),
/// or nothing where it raises "Malformed hyphenation score".
inline std::optional<std::vector<std::size_t>> breaks(std::u32string_view word,
                                                      const std::map<char32_t, char32_t>& chars,
                                                      const Patterns& patterns,
                                                      const Exceptions& exceptions,
                                                      std::int64_t leftMin, std::int64_t rightMin,
                                                      std::optional<std::size_t> longest = {}) {
    __extension__ typedef __int128 Wide;
    std::vector<std::size_t> out;
    const std::size_t n = word.size();
    if (n == 0 || Wide(n) < Wide(leftMin) + Wide(rightMin)) return out;
    std::u32string key(word);
    for (char32_t& c : key)
        if (auto it = chars.find(c); it != chars.end()) c = it->second;
    const auto e = exceptions.find(key);
    const Scores raw = e != exceptions.end() ? e->second : lookupPattern(key, patterns, longest);
    const Wide c = Wide(n) - leftMin - rightMin + 1;
    Scores masked;
    if (leftMin > 0) {
        for (Wide k = 0; k < leftMin && k <= Wide(n) + 1; ++k) masked.push_back(0);
        for (Wide k = leftMin; k < Wide(raw.size()) && k - leftMin < c; ++k)
            masked.push_back(raw[std::size_t(k)]);
    } else {
        for (Wide k = 0; k < Wide(raw.size()) && k < c; ++k) masked.push_back(raw[std::size_t(k)]);
    }
    if (masked.empty()) return std::nullopt;
    for (std::size_t i = 0; i + 1 < masked.size() && i < n; ++i)
        if (masked[i + 1] % 2 != 0) out.push_back(i + 1);
    return out;
}

}  // namespace naive
