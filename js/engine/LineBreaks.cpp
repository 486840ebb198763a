// The text wrapper's Unicode data and line breaking rules in the
// WebAssembly engine, which has no ICU: the columns and dash classes of the
// code points from a table that the library's ICU wrote at the build
// (unicode-table.cpp), and the break opportunities from the JavaScript that
// runs the engine (the `line_breaks` import).
#include "Text/Hyphenation/detail/LineBreaks.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// The runs' first code points, and their classes (bits 0 and 1: columns;
// bit 2: dash punctuation), apart, so that neither is padded.
#define RUN(first, value) first,
constexpr char32_t kFirsts[] = {
#include "unicode-table.inc"
};
#undef RUN
#define RUN(first, value) value,
constexpr std::uint8_t kValues[] = {
#include "unicode-table.inc"
};
#undef RUN

std::uint8_t valueOf(char32_t c) {
    const char32_t* after = std::upper_bound(std::begin(kFirsts), std::end(kFirsts), c);
    return after == std::begin(kFirsts) ? 1 : kValues[after - std::begin(kFirsts) - 1];
}

}  // namespace

/// Writes the break opportunities of the UTF-16 text[0, length) after its
/// start to `out` (room for `length` of them), ascending, in code units;
/// gives their number.
extern "C" __attribute__((import_module("env"), import_name("line_breaks"))) std::uint32_t
hostLineBreaks(const char16_t* text, std::uint32_t length, std::uint32_t* out);

namespace Text::Hyphenation::detail {

int wideColumns(char32_t c) { return valueOf(c) & 3; }

bool isDashPunctuation(char32_t c) { return (valueOf(c) & 4) != 0; }

void lineBreakOpportunities(const char16_t* text, std::size_t length,
                            std::vector<std::uint32_t>& out) {
    const std::size_t first = out.size();
    out.resize(first + length + 1);
    const std::uint32_t n = hostLineBreaks(text, std::uint32_t(length), out.data() + first);
    out.resize(first + std::min<std::size_t>(n, length + 1));
}

}  // namespace Text::Hyphenation::detail
