// Shared helpers of the fuzz targets: an invariant that fails aborts.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Text/Hyphenation/Hyphenation.hpp"

#define FUZZ_CHECK(condition)                                                         \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                   \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

namespace fuzzsupport {

using namespace Text::Hyphenation;

/// Splits the input at the first NUL byte into two texts.
inline std::pair<std::string_view, std::string_view> split(std::string_view in, char at = '\0') {
    const auto p = in.find(at);
    if (p == std::string_view::npos) return {in, {}};
    return {in.substr(0, p), in.substr(p + 1)};
}

/// The lines of a text, as the library splits them.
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

template <class Piece, class Word>
bool joinsTo(const std::vector<Piece>& pieces, const Word& word) {
    Piece joined;
    for (const auto& p : pieces) joined += p;
    return joined == word && !pieces.empty();
}

}  // namespace fuzzsupport
