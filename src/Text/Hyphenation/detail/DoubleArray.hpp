// The two halves of building a flat trie: storing its score lists once each
// in a byte pool, and choosing the bases of its double array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation::detail {

/// The arrays of a flat trie built at run time.
struct FlatTrieStorage {
    std::vector<std::uint32_t> narrowSlots;
    std::vector<std::uint16_t> narrowMerged, narrowOwn;
    std::vector<std::uint64_t> wideSlots;
    std::vector<std::uint32_t> wideMerged, wideOwn;
    std::vector<ScoreRef> lists;
    std::vector<std::uint8_t> pool;
    std::vector<std::uint32_t> widePool;
    std::vector<std::int64_t> values;
    std::vector<char32_t> alphabet;
};

/// The codes of a trie's scores: ascending with the scores, each of the
/// score's parity, so that maxima and odd entries are found on the codes.
/// Code 0 stands below every score; a trie without negative scores gives
/// score 0 code 0.
class ScoreCodes {
  public:
    /// The codes of every score in `lists` (and of 0).
    explicit ScoreCodes(std::span<const Scores> lists);
    /// The code of `score`, one of the scores given.
    [[nodiscard]] std::uint32_t operator()(std::int64_t score) const noexcept {
        const std::uint64_t at = std::uint64_t(score) - std::uint64_t(scores_.front());
        return at < dense_.size() ? dense_[std::size_t(at)] : searched(score);
    }
    /// Code -> score (a code between two used ones gives the lower score).
    [[nodiscard]] const std::vector<std::int64_t>& values() const noexcept { return values_; }
    /// Whether every code fits in a byte.
    [[nodiscard]] bool narrow() const noexcept { return values_.size() <= 256; }
    /// The code of score 0.
    [[nodiscard]] std::uint32_t zero() const noexcept { return (*this)(0); }

  private:
    /// Scores spread over at most this many values are coded by a table.
    static constexpr std::int64_t kDense = 4096;

    [[nodiscard]] std::uint32_t searched(std::int64_t score) const noexcept;

    std::vector<std::int64_t> scores_;  // distinct, ascending
    std::vector<std::uint32_t> codes_;  // per entry of scores_
    std::vector<std::int64_t> values_;
    std::vector<std::uint32_t> dense_;  // score - scores_.front() -> code, when the range is small
};

/// Stores score lists in a flat trie's pool, each distinct list once, as
/// codes: leading code-0 entries are not stored, and one-byte codes have
/// `kGuard` zero bytes on both sides (shared between neighbours), so that a
/// lookup can load any 32 bytes around a list's start, or 16 at a time from
/// it, and see only the list's entries and zeros.
class ListPool {
  public:
    static constexpr std::size_t kGuard = FlatTrie::kGuard;
    /// Starts the trie's lists with the empty list, index 0.
    ListPool(FlatTrieStorage& trie, const ScoreCodes& codes);
    /// The index of `scores`, added when new.
    [[nodiscard]] std::uint32_t intern(std::span<const std::int64_t> scores);
    /// The index of the list of the larger entries of lists `a` and `b`
    /// (as long as the longer one), added when new: their `maxMerge`.
    [[nodiscard]] std::uint32_t internMax(std::uint32_t a, std::uint32_t b);

  private:
    /// The index of the list whose codes `key_` holds, added when new.
    [[nodiscard]] std::uint32_t internKey();
    /// Raises `key_` to the codes of list `index`, entry by entry.
    void raiseKey(std::uint32_t index);
    [[nodiscard]] bool holds(std::uint32_t index, std::size_t skip) const noexcept;
    void grow();

    /// Room for `n` codes in `key_`.
    void keyRoom(std::size_t n) {
        if (key_.size() < n) key_.resize(std::max(n, 2 * key_.size()));
    }

    FlatTrieStorage& trie_;
    const ScoreCodes& codes_;
    std::vector<std::uint32_t> key_;  // the codes of a list being interned: the first keyLength_
    std::size_t keyLength_ = 0;
    // The lists stored so far by the hash of their codes: open addressing,
    // a power of two of slots, 0 for none (the empty list is not kept).
    std::vector<std::uint32_t> table_;
    std::vector<std::uint64_t> hashes_;  // per list
};

/// Chooses bases for the double array. A node's children sit at base +
/// label; each node gets a base of its own (so a slot's check names its
/// owner), the lowest at which all its children's slots are free.
///
/// The free slots still searched form an ascending list (kept as bits), so
/// a search skips the occupied ones; a free slot that keeps failing at the
/// head, or that falls more than `kWindow` slots behind the highest one used,
/// leaves the list (it stays free, a hole), which keeps every search short.
/// Past the head, a search tests 64 slots at once.
class BasePlacer {
  public:
    /// Room for about `slots` slots to begin with; it grows as needed.
    explicit BasePlacer(std::size_t slots);
    /// The base for a node whose children have the ascending labels `kids`
    /// (at least one); their slots are marked as taken by those labels.
    [[nodiscard]] std::size_t place(std::span<const std::uint32_t> kids);
    /// An unused base for a node without children, so that no step from it
    /// lands on a slot whose label happens to match.
    [[nodiscard]] std::size_t leafBase();
    /// One past the highest slot that holds a child.
    [[nodiscard]] std::size_t used() const noexcept { return highest_ + 1; }
    /// The highest base given out.
    [[nodiscard]] std::size_t highestBase() const noexcept { return highestBase_; }
    /// Marks a slot that holds no child.
    static constexpr std::uint32_t kFree = 0xFFFFFFFF;
    /// The check (label, or kFree) of `slot`.
    [[nodiscard]] std::uint32_t check(std::size_t slot) const noexcept {
        return slot < checks_.size() ? checks_[slot] : kFree;
    }

  private:
    /// How far behind the highest used slot a free slot is still searched:
    /// far enough to fill most holes, near enough that searches stay short.
    static constexpr std::size_t kWindow = 256;
    /// Failed searches at the head of the list before a slot leaves it.
    static constexpr std::uint8_t kMaxFailures = 16;

    void grow(std::size_t need);
    /// Takes `slot` out of the free list.
    void unlink(std::size_t slot);
    /// Marks `base` as given out.
    void take(std::size_t base);
    /// The first slot in [from, to) of the free list where the first of
    /// `kids` fits (their span below 64), or -1.
    [[nodiscard]] std::int64_t firstFit(std::span<const std::uint32_t> kids, std::size_t from,
                                        std::size_t to) const noexcept;
    /// The first slot of the free list from `from` on, or -1.
    [[nodiscard]] std::int32_t firstLinked(std::size_t from) const noexcept;

    std::vector<std::uint32_t> checks_;
    std::vector<std::uint8_t> failures_;  // per slot: failed searches at the head
    // One bit per slot: whether it holds a child; whether it is in the free
    // list (the free slots still searched, ascending). One bit per base:
    // whether it is given out.
    std::vector<std::uint64_t> occupied_, linked_, taken_;
    std::int32_t head_ = -1;   // the first slot of the free list
    std::size_t dropped_ = 0;  // words of linked_ below it all cleared
    std::size_t highest_ = 0, highestBase_ = 0, nextLeafBase_ = 0;
};

}  // namespace Text::Hyphenation::detail
