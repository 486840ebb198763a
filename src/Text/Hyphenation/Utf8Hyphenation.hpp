// Hyphenation of UTF-8 text.
//
// These entry points take and return bytes. The word is decoded leniently
// (see Unicode.hpp: a byte that is not part of a well-formed sequence counts
// as one character whose code point is the byte's value), hyphenated exactly
// as the code-point entry points would, and cut at byte offsets, so the
// pieces are slices of the input and always join to the input bytes, invalid
// UTF-8 included.
//
//     hyphenate(english_US(), "hyphenation");            // {"hy", "phen", "ation"}
//     hyphenated(english_US(), "hyphenation", "-");      // "hy-phen-ation"
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"

namespace Text::Hyphenation {

/// `utf8` cut into the pieces between which a hyphen may go, as byte slices
/// of the input. Throws `Error` as the code-point `hyphenate` does.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::string> hyphenate(const Hyphenator& h,
                                                                      std::string_view utf8);

/// The pieces of `utf8` as byte views into it, in `out` (cleared first and
/// reused: nothing is allocated once it has grown).
TEXT_HYPHENATION_API void hyphenate(const Hyphenator& h, std::string_view utf8,
                                    std::vector<std::string_view>& out);

/// The break positions of `utf8` as byte offsets (each the start of the
/// character after the break), ascending. `out` is cleared and reused.
TEXT_HYPHENATION_API void hyphenationPoints(const Hyphenator& h, std::string_view utf8,
                                            std::vector<std::size_t>& out);

/// Calls `visit(offset)` for each break position of `utf8` (byte offsets, as
/// `hyphenationPoints` gives them), ascending, as they are found: nothing is
/// collected, so a caller can write a word of any length piece by piece.
TEXT_HYPHENATION_API void forEachHyphenationPoint(const Hyphenator& h, std::string_view utf8,
                                                  const std::function<void(std::size_t)>& visit);

/// `utf8` with `separator` inserted at every break position; by default the
/// soft hyphen U+00AD.
[[nodiscard]] TEXT_HYPHENATION_API std::string hyphenated(const Hyphenator& h,
                                                          std::string_view utf8,
                                                          std::string_view separator = "\u00AD");

}  // namespace Text::Hyphenation
