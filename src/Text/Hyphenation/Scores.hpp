// The score list shared by patterns, exceptions and lookups.
#pragma once

#include <cstdint>
#include <vector>

namespace Text::Hyphenation {

/// A score list: one signed score per boundary of a word or pattern. Entry j
/// scores the boundary in front of letter j; an odd score permits a break.
using Scores = std::vector<std::int64_t>;

}  // namespace Text::Hyphenation
