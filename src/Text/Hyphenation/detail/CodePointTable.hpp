// A read-only map from code point to a small value, for lookups in hot loops.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Text::Hyphenation::detail {

/// The arrays of a code point table, wherever they live: a table built at
/// run time points into its own storage, a compiled one into the library's
/// read-only data.
template <class T>
struct CodePointTableParts {
    const T* direct = nullptr;  // 256 entries: U+0000..U+00FF
    const std::uint16_t* index =
        nullptr;  // block number per 256 code points; 0: the fallback block
    std::size_t indexSize = 0;
    const T* blocks = nullptr;  // 256 entries per block
    std::size_t blockCount = 0;
    const std::pair<char32_t, T>* high = nullptr;  // past U+10FFFF, ascending
    std::size_t highSize = 0;
    T fallback{};
};

/// Maps every code point to a value of type T (a default for code points never
/// set). Two levels of 256-entry blocks below U+110000, a sorted list above.
/// Copies share one storage.
template <class T>
class CodePointTable {
  public:
    explicit CodePointTable(T fallback = T{}) : owned_(std::make_shared<Storage>()) {
        owned_->direct.fill(fallback);
        parts_.fallback = fallback;
        point();
    }
    /// A table over arrays that outlive it (read-only data).
    [[nodiscard]] static CodePointTable borrow(const CodePointTableParts<T>& parts) noexcept {
        return CodePointTable(parts);
    }

    /// Sets the value of `cp`. Only used while the table is built, before it
    /// is copied.
    void set(char32_t cp, T value) {
        Storage& s = *owned_;
        if (cp < 256) s.direct[cp] = value;
        if (cp >= kPlanes) {
            auto it = std::lower_bound(s.high.begin(), s.high.end(), cp,
                                       [](const auto& e, char32_t c) { return e.first < c; });
            if (it != s.high.end() && it->first == cp)
                it->second = value;
            else
                s.high.insert(it, {cp, value});
            point();
            return;
        }
        const std::size_t hi = cp >> 8;
        if (s.index.size() <= hi) s.index.resize(hi + 1, 0);
        if (s.blocks.empty()) s.blocks.assign(256, parts_.fallback);
        if (s.index[hi] == 0) {
            s.index[hi] = static_cast<std::uint16_t>(s.blocks.size() / 256);
            s.blocks.resize(s.blocks.size() + 256, parts_.fallback);
        }
        s.blocks[std::size_t(s.index[hi]) * 256 + (cp & 0xFFU)] = value;
        point();
    }

    /// The values of U+0000..U+00FF, 256 of them, for a loop that reads
    /// them in place.
    [[nodiscard]] const T* latin1() const noexcept { return parts_.direct; }

    /// The value of `cp`.
    [[nodiscard]] T operator()(char32_t cp) const noexcept {
        if (cp < 256) return parts_.direct[cp];  // Latin-1, the common case, in one load
        const std::size_t hi = cp >> 8;
        if (hi < parts_.indexSize)
            return parts_.blocks[std::size_t(parts_.index[hi]) * 256 + (cp & 0xFFU)];
        if (cp < kPlanes || parts_.highSize == 0) return parts_.fallback;
        const auto* end = parts_.high + parts_.highSize;
        const auto* it = std::lower_bound(parts_.high, end, cp,
                                          [](const auto& e, char32_t c) { return e.first < c; });
        return (it != end && it->first == cp) ? it->second : parts_.fallback;
    }

    /// Releases spare capacity after building.
    void shrink() {
        if (!owned_) return;
        owned_->index.shrink_to_fit();
        owned_->blocks.shrink_to_fit();
        owned_->high.shrink_to_fit();
        point();
    }

    /// The arrays, for writing the table out as compiled data.
    [[nodiscard]] const CodePointTableParts<T>& parts() const noexcept { return parts_; }

  private:
    static constexpr char32_t kPlanes = 0x110000;
    struct Storage {
        std::array<T, 256> direct;
        std::vector<std::uint16_t> index;
        std::vector<T> blocks;
        std::vector<std::pair<char32_t, T>> high;
    };
    explicit CodePointTable(const CodePointTableParts<T>& parts) noexcept : parts_(parts) {}
    void point() noexcept {
        const Storage& s = *owned_;
        parts_.direct = s.direct.data();
        parts_.index = s.index.data();
        parts_.indexSize = s.index.size();
        parts_.blocks = s.blocks.data();
        parts_.blockCount = s.blocks.size() / 256;
        parts_.high = s.high.data();
        parts_.highSize = s.high.size();
    }

    std::shared_ptr<Storage> owned_;  // null for a borrowed table
    CodePointTableParts<T> parts_;
};

}  // namespace Text::Hyphenation::detail
