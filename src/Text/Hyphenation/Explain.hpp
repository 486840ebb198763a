// Why a word broke where it did.
//
//     Explanation e = explain(english_US(), U"hyphenation");
//     std::cout << describe(e);
//
// lists every pattern that matched the word with its position and scores,
// the winning score at each boundary, whether an exception entry decided
// instead of the patterns, and which boundaries the minimums masked: a
// report of a wrong break becomes a ready exception line or pattern fix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"

namespace Text::Hyphenation {

/// One pattern that matched the framed word "." + key + ".".
struct PatternMatch {
    std::u32string pattern;  ///< the pattern as it would be written, e.g. U"hen5at"
    std::size_t start = 0;   ///< its first letter's index in the framed word (0: the leading ".")
    Scores scores;           ///< the pattern's score list
    bool everyPosition = false;  ///< stored at the root: applies at every start position
};

/// One boundary of the word: boundary j has j letters in front of it.
struct BoundaryExplanation {
    std::size_t position = 0;           ///< j, from 0 to n
    std::optional<std::int64_t> score;  ///< the raw score; nothing beyond the list's end
    std::vector<std::size_t> matches;   ///< indices into `Explanation::matches` scoring here
    bool masked = false;                ///< excluded by the minimums (or boundary 0)
    bool breaks = false;                ///< whether the word is cut here
};

/// Everything that decided one word's pieces.
struct Explanation {
    std::u32string word;  ///< the word as passed
    std::u32string key;   ///< the normalised word that was looked up
    std::int64_t leftMin = 0, rightMin = 0;
    bool shortWord = false;             ///< fewer letters than both minimums: no lookup
    bool fromException = false;         ///< an exception entry decided
    std::u32string exceptionEntry;      ///< that entry written with hyphens, e.g. U"ta-ble"
    Scores raw;                         ///< the raw score list
    std::vector<PatternMatch> matches;  ///< the patterns that matched (when no exception)
    std::vector<BoundaryExplanation> boundaries;  ///< boundaries 0 to n
    std::vector<std::u32string> pieces;           ///< the result of `hyphenate`
};

/// The explanation of `hyphenate(h, word)`. Throws what `hyphenate` throws.
[[nodiscard]] TEXT_HYPHENATION_API Explanation explain(const Hyphenator& h,
                                                       std::u32string_view word);

/// A readable multi-line report of `e`, in UTF-8. Each boundary line shows
/// at most 24 characters on each side of the boundary ("..." marks the cut),
/// so the report grows linearly with the word.
[[nodiscard]] TEXT_HYPHENATION_API std::string describe(const Explanation& e);

/// The report of `describe`, handed to `write` in parts as it is made, so a
/// long report never needs to be held whole.
TEXT_HYPHENATION_API void describe(const Explanation& e,
                                   const std::function<void(std::string_view)>& write);

}  // namespace Text::Hyphenation
