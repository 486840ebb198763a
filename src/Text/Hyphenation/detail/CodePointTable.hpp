// A read-only map from code point to a small value, for lookups in hot loops.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Text::Hyphenation::detail {

/// Maps every code point to a value of type T (a default for code points never
/// set). Two levels of 256-entry blocks below U+110000, a sorted list above.
template <class T>
class CodePointTable {
  public:
    explicit CodePointTable(T fallback = T{}) : fallback_(fallback) { direct_.fill(fallback); }

    /// Sets the value of `cp`. Only used while the table is built.
    void set(char32_t cp, T value) {
        if (cp < 256) direct_[cp] = value;
        if (cp >= kPlanes) {
            auto it = std::lower_bound(high_.begin(), high_.end(), cp,
                                       [](const auto& e, char32_t c) { return e.first < c; });
            if (it != high_.end() && it->first == cp)
                it->second = value;
            else
                high_.insert(it, {cp, value});
            return;
        }
        const std::size_t hi = cp >> 8;
        if (index_.size() <= hi) index_.resize(hi + 1, 0);
        if (blocks_.empty()) blocks_.assign(256, fallback_);
        if (index_[hi] == 0) {
            index_[hi] = static_cast<std::uint16_t>(blocks_.size() / 256);
            blocks_.resize(blocks_.size() + 256, fallback_);
        }
        blocks_[std::size_t(index_[hi]) * 256 + (cp & 0xFFU)] = value;
    }

    /// The value of `cp`.
    [[nodiscard]] T operator()(char32_t cp) const noexcept {
        if (cp < 256) return direct_[cp];  // Latin-1, the common case, in one load
        const std::size_t hi = cp >> 8;
        if (hi < index_.size()) return blocks_[std::size_t(index_[hi]) * 256 + (cp & 0xFFU)];
        if (cp < kPlanes || high_.empty()) return fallback_;
        auto it = std::lower_bound(high_.begin(), high_.end(), cp,
                                   [](const auto& e, char32_t c) { return e.first < c; });
        return (it != high_.end() && it->first == cp) ? it->second : fallback_;
    }

    /// Releases spare capacity after building.
    void shrink() {
        index_.shrink_to_fit();
        blocks_.shrink_to_fit();
        high_.shrink_to_fit();
    }

  private:
    static constexpr char32_t kPlanes = 0x110000;
    std::vector<std::uint16_t> index_;  // block number per 256 code points; 0: the fallback block
    std::vector<T> blocks_;
    std::vector<std::pair<char32_t, T>> high_;
    std::array<T, 256> direct_;
    T fallback_;
};

}  // namespace Text::Hyphenation::detail
