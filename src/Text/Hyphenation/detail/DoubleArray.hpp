// The two halves of building a flat trie: storing its score lists once each
// in a byte pool, and choosing the bases of its double array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation::detail {

/// Stores score lists in a flat trie's pool, each distinct list once: leading
/// zeros are not stored, entries are bytes, and each list is zero-padded to
/// whole 16-byte blocks so that a lookup merges 16 entries at a time.
class ListPool {
  public:
    /// Starts the trie's lists with the empty list, index 0.
    explicit ListPool(FlatTrie& trie);
    /// The index of `scores` (entries 0 to 255), added when new; -1 when the
    /// trie already holds as many lists as an index can name.
    [[nodiscard]] int intern(std::span<const std::int64_t> scores);

  private:
    FlatTrie& trie_;
    std::unordered_map<std::string, std::uint16_t> known_;
};

/// Chooses bases for the double array. A node's children sit at base +
/// label; each node gets a base of its own (so a slot's check names its
/// owner), the lowest at which all its children's slots are free.
///
/// Free slots form a doubly linked list, so a search skips the occupied
/// ones; a free slot that keeps failing at the head, or that falls more than
/// `kWindow` slots behind the highest one used, leaves the list (it stays
/// free, a hole), which keeps every search short. A 64-bit occupancy mask
/// tests up to 64 children at once.
class BasePlacer {
  public:
    /// Room for about `slots` slots to begin with; it grows as needed.
    explicit BasePlacer(std::size_t slots);
    /// The base for a node whose children have the ascending labels `kids`
    /// (at least one); their slots are marked as taken by those labels.
    [[nodiscard]] std::size_t place(std::span<const std::uint16_t> kids);
    /// An unused base for a node without children, so that no step from it
    /// lands on a slot whose label happens to match.
    [[nodiscard]] std::size_t leafBase();
    /// One past the highest slot that holds a child.
    [[nodiscard]] std::size_t used() const noexcept { return highest_ + 1; }
    /// The highest base given out.
    [[nodiscard]] std::size_t highestBase() const noexcept { return highestBase_; }
    /// The check (label, or FlatTrie::kFree) of `slot`.
    [[nodiscard]] std::uint16_t check(std::size_t slot) const noexcept {
        return slot < checks_.size() ? checks_[slot] : FlatTrie::kFree;
    }

  private:
    /// How far behind the highest used slot a free slot is still searched:
    /// far enough to fill most holes, near enough that searches stay short.
    static constexpr std::size_t kWindow = 256;
    /// Failed searches at the head of the list before a slot leaves it.
    static constexpr std::uint8_t kMaxFailures = 16;
    /// Marks a slot that has left the free list.
    static constexpr std::uint8_t kUnlinked = 255;

    void grow(std::size_t need);
    void unlink(std::size_t slot);

    std::vector<std::uint16_t> checks_;
    std::vector<std::uint8_t> baseTaken_;
    std::vector<std::int32_t> nextFree_, prevFree_;
    std::vector<std::uint8_t> failures_;
    std::vector<std::uint64_t> occupied_;  // one bit per slot
    std::int32_t head_ = -1, tail_ = -1;
    std::size_t highest_ = 0, highestBase_ = 0, nextLeafBase_ = 0;
};

}  // namespace Text::Hyphenation::detail
