// What the text wrapper takes from Unicode's data: the columns a character
// takes in a monospace font, and where Unicode's line breaking rules allow a
// break. The library takes both from ICU; the WebAssembly engine, which has
// no ICU, from a table that ICU made at its build and from its JavaScript.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Text::Hyphenation::detail {

/// The columns of `c`, a character from U+00A0 on, in a monospace font: two
/// for East Asian wide and full-width characters, none for combining marks,
/// format characters and the Hangul vowels and finals that join a syllable,
/// one for the others.
[[nodiscard]] int wideColumns(char32_t c);

/// Whether `c` is dash punctuation (Unicode's general category Pd).
[[nodiscard]] bool isDashPunctuation(char32_t c);

/// Appends to `out` the line break opportunities of the UTF-16 text
/// `text[0, length)` after its start, ascending, in code units (its end
/// among them), by Unicode's line breaking rules.
void lineBreakOpportunities(const char16_t* text, std::size_t length,
                            std::vector<std::uint32_t>& out);

}  // namespace Text::Hyphenation::detail
