// Hyphenation of UTF-16 text: JavaScript strings, Qt, ICU, Windows.
//
// These entry points take and return UTF-16 code units. A surrogate pair is
// one character and is never split; a lone surrogate is a character of its
// own, which no language has as a letter. A word is hyphenated exactly as
// the code-point entry points hyphenate its characters, and cut at code-unit
// offsets, so the pieces are slices of the input and always join to it.
//
//     hyphenate(english_US(), u"hyphenation");            // {u"hy", u"phen", u"ation"}
//     hyphenateText(TextRules(Language::German_1996), u"Die Silbentrennung.");
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/RunningText.hpp"

namespace Text::Hyphenation {

/// `utf16` cut into the pieces between which a hyphen may go, as slices of
/// the input. Throws `Error` as the code-point `hyphenate` does.
[[nodiscard]] TEXT_HYPHENATION_API std::vector<std::u16string> hyphenate(const Hyphenator& h,
                                                                         std::u16string_view utf16);

/// The pieces of `utf16` as views into it, in `out` (cleared first and
/// reused).
TEXT_HYPHENATION_API void hyphenate(const Hyphenator& h, std::u16string_view utf16,
                                    std::vector<std::u16string_view>& out);

/// The break positions of `utf16` as code-unit offsets (each the start of
/// the character after the break), ascending. `out` is cleared and reused.
TEXT_HYPHENATION_API void hyphenationPoints(const Hyphenator& h, std::u16string_view utf16,
                                            std::vector<std::size_t>& out);

/// `utf16` with `separator` inserted at every break position; by default the
/// soft hyphen U+00AD.
[[nodiscard]] TEXT_HYPHENATION_API std::u16string hyphenated(
    const Hyphenator& h, std::u16string_view utf16, std::u16string_view separator = u"\u00AD");

/// Running text in UTF-16 by the rules of the UTF-8 `hyphenateText` (see
/// RunningText.hpp): the same words, skips and compounds, the separator (given
/// in UTF-8 in `options`) written in UTF-16. Removing the separators gives
/// the input back, lone surrogates included.
[[nodiscard]] TEXT_HYPHENATION_API std::u16string hyphenateText(const TextRules& rules,
                                                                std::u16string_view utf16,
                                                                const TextOptions& options = {});

/// `utf8` in UTF-16 (decoded leniently, as everywhere in the library).
[[nodiscard]] TEXT_HYPHENATION_API std::u16string utf16FromUtf8(std::string_view utf8);

/// `utf16` in UTF-8; a lone surrogate is written as U+FFFD.
[[nodiscard]] TEXT_HYPHENATION_API std::string utf8FromUtf16(std::u16string_view utf16);

}  // namespace Text::Hyphenation
