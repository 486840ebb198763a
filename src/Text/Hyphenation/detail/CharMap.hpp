// The normalisation built from a character file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Text/Hyphenation/detail/CodePointTable.hpp"

namespace Text::Hyphenation::detail {

/// A map from character to character; characters that are not keys map to
/// themselves. Cheap to copy: copies share one table.
class CharMap {
  public:
    /// The identity.
    CharMap();
    /// A map of the given (key, value) entries; a later entry for a key wins.
    explicit CharMap(const std::vector<std::pair<char32_t, char32_t>>& entries);

    /// The value of `c`, or `c` itself.
    [[nodiscard]] char32_t operator()(char32_t c) const noexcept {
        const char32_t v = data_->table(c);
        if (v != kNone) return v;
        if (data_->noneKeys.empty()) return c;
        return std::binary_search(data_->noneKeys.begin(), data_->noneKeys.end(), c) ? kNone : c;
    }
    /// Every key, ascending.
    [[nodiscard]] const std::vector<char32_t>& keys() const noexcept { return data_->keys; }

  private:
    static constexpr char32_t kNone = 0xFFFFFFFF;
    struct Data {
        CodePointTable<char32_t> table{kNone};
        std::vector<char32_t> keys;
        std::vector<char32_t> noneKeys;  // keys whose value happens to be kNone
    };
    std::shared_ptr<const Data> data_;
};

struct FlatTrie;

/// One table from a word's character straight to the trie label of its
/// normal form under `map` (0 where the normal form is not in `trie`), so a
/// lookup normalises and labels a character with one load.
[[nodiscard]] CodePointTable<std::uint32_t> composeLabels(const CharMap& map, const FlatTrie& trie);

}  // namespace Text::Hyphenation::detail
