// Shared helpers of the fuzz targets: an invariant that fails aborts.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "../tests/NaiveRules.hpp"
#include "Text/Hyphenation/Hyphenation.hpp"

#define FUZZ_CHECK(condition)                                                            \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                      \
            std::abort();                                                                \
        }                                                                                \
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
using naive::lines;

/// A left or right minimum: mostly small, sometimes a 64-bit extreme.
inline std::int64_t minimum(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
        case 0:
            return std::numeric_limits<std::int64_t>::max();
        case 1:
            return std::numeric_limits<std::int64_t>::min();
        case 2:
            return in.ConsumeIntegral<std::int64_t>();
        default:
            return in.ConsumeIntegralInRange<std::int64_t>(-3, 6);
    }
}

template <class Piece, class Word>
bool joinsTo(const std::vector<Piece>& pieces, const Word& word) {
    Piece joined;
    for (const auto& p : pieces) joined += p;
    return joined == word && !pieces.empty();
}

}  // namespace fuzzsupport
