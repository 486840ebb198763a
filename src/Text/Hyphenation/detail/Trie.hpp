// Internal forms of the pattern trie.
//
// A trie is held in one of two forms, and a trie may mix them:
//  - the persistent form, `PatternNode`: a node owns its score list and a
//    sorted list of child handles; inserting copies the path it changes;
//  - the flat form, `FlatTrie`: a read-only double array built in one pass
//    from pattern text (or compiled from any trie), in which every node also
//    carries the maximum merge of the score lists on its path from the root,
//    so that a lookup needs one walk per start position and one merge per walk.
// A `Patterns` handle points either at a persistent node or at a slot of a
// flat trie. A persistent node's children may be slots of a flat trie, which
// is how an insert into a parsed trie shares everything it does not change.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/detail/CodePointTable.hpp"
#include "Text/Hyphenation/detail/RaiseBytes.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text::Hyphenation::detail {

/// A node of the persistent form.
struct PatternNode {
    Scores scores;
    std::vector<std::pair<char32_t, Patterns>> children;  // ascending by code point

    PatternNode(Scores s, std::vector<std::pair<char32_t, Patterns>> c)
        : scores(std::move(s)), children(std::move(c)) {}
    PatternNode(const PatternNode&) = delete;
    PatternNode& operator=(const PatternNode&) = delete;
    /// Tears down long chains without recursion.
    ~PatternNode();
};

/// A score list stored in a flat trie's pool.
struct ScoreRef {
    std::uint32_t offset = 0;  // pool index of entry `skip`
    std::uint32_t skip = 0;    // leading entries of code 0 not stored
    std::uint32_t length = 0;  // whole length, leading entries included
};

/// The flat, read-only form of a whole trie: a double array whose arrays
/// live in storage of its own (built at run time) or in the library's
/// read-only data (compiled at build time).
///
/// A node's children sit at base + label; a slot belongs to the child with
/// label `check` of the node whose base is slot - check (bases are unique, so
/// the owner is unambiguous). A slot's base and check share one word, so
/// that a walk's step is one load. Two layouts:
///  - narrow, for tries of up to 1,022 letters, 65,536 score lists and 2^22
///    slots: 32-bit words (check 10 bits, base 22), 16-bit list indices;
///  - wide, for any other trie: 64-bit words (check 32 bits, base 32),
///    32-bit list indices.
/// Scores are stored as codes that keep their order and their parity: code 0
/// stands below every score, and a trie whose scores are all within 0..255
/// codes each score as itself. Codes take one byte where at most 256 are
/// needed (any trie of up to 128 distinct scores), four bytes otherwise.
struct FlatTrie {
    template <class W, class I, unsigned BaseShift, W CheckMask>
    struct Layout {
        using Word = W;
        using Index = I;
        static constexpr unsigned kBaseShift = BaseShift;
        static constexpr W kCheckMask = CheckMask;
        static constexpr W kFree = CheckMask;                     // the check of a free slot
        static constexpr std::size_t kMaxLabels = CheckMask - 1;  // labels run from 1
        [[nodiscard]] static constexpr W pack(std::uint64_t base, std::uint64_t check) noexcept {
            return W(base << kBaseShift | check);
        }
        [[nodiscard]] static constexpr W baseOf(W word) noexcept { return word >> BaseShift; }
        [[nodiscard]] static constexpr W checkOf(W word) noexcept { return word & CheckMask; }
    };
    struct Narrow : Layout<std::uint32_t, std::uint16_t, 10, 0x3FF> {
        static constexpr std::size_t kMaxLists = 0x10000;
        static constexpr std::size_t kMaxSlots = std::size_t(1) << 22;
    };
    using Wide = Layout<std::uint64_t, std::uint32_t, 32, 0xFFFFFFFF>;

    /// Zero bytes before and after every list of one-byte codes.
    static constexpr std::size_t kGuard = 32;
    /// The combined entries that `oddEntries` covers: words of up to 30 letters.
    static constexpr std::size_t kMaskEntries = 32;
    /// The steps of each of `oddEntries`'s walks taken without a branch.
    static constexpr std::size_t kUnrolledSteps = 5;
    /// The 0 labels that `oddEntries` needs behind a word's labels: a walk
    /// from the last start reads kUnrolledSteps labels.
    static constexpr std::size_t kLabelPadding = kUnrolledSteps;

    bool wide = false;       // slots in the wide layout
    bool wideCodes = false;  // score codes of four bytes (else one)
    // Per slot, in the layout's widths: the word, the index of the merged
    // list of the path from the root, the index of the node's own list. Slot
    // 0 is the root.
    std::span<const std::uint32_t> narrowSlots;
    std::span<const std::uint16_t> narrowMerged, narrowOwn;
    std::span<const std::uint64_t> wideSlots;
    std::span<const std::uint32_t> wideMerged, wideOwn;
    std::span<const ScoreRef> lists;          // index 0: the empty list
    std::span<const std::uint8_t> pool;       // one-byte codes, lists between kGuard zeros
    std::span<const std::uint32_t> widePool;  // four-byte codes
    std::span<const std::int64_t> values;     // code -> score
    std::span<const char32_t> alphabet;       // label - 1 -> code point, ascending
    CodePointTable<std::uint32_t> labels;     // code point -> label (0: not in the trie)
    std::uint32_t longestList = 0;            // longest merged list
    std::uint32_t dotLabel = 0;               // the label of ".", the word boundary
    std::uint32_t zeroCode = 0;               // the code of score 0
    std::uint32_t endedBase = 0;              // a base whose room holds only free slots
    std::shared_ptr<const void> storage;      // the arrays, when built at run time

    /// Where a walk stands after two labels: its slot, and the slot's word,
    /// or the ended word where the walk stopped sooner.
    struct Pair {
        std::uint32_t node, word;
    };
    /// For a narrow trie of one-byte codes and at most kMaxPairLabels - 1
    /// letters: the walks of the first two labels, at `a * pairStride + b`
    /// for labels a and b (0 included), so that a walk's first two steps are
    /// one load from a table that stays in the cache.
    std::span<const Pair> pairs;
    std::uint32_t pairStride = 0;
    std::shared_ptr<const void> pairStorage;
    static constexpr std::size_t kMaxPairLabels = 48;
    /// Makes `pairs`, where the trie has the form for them.
    void makePairs();

    [[nodiscard]] std::size_t slotCount() const noexcept {
        return wide ? wideSlots.size() : narrowSlots.size();
    }
    [[nodiscard]] std::uint64_t baseOf(std::uint64_t slot) const noexcept {
        return wide ? Wide::baseOf(wideSlots[slot]) : Narrow::baseOf(narrowSlots[slot]);
    }
    [[nodiscard]] std::uint64_t checkOf(std::uint64_t slot) const noexcept {
        if (slot >= slotCount()) return Wide::kFree;
        return wide ? Wide::checkOf(wideSlots[slot]) : Narrow::checkOf(narrowSlots[slot]);
    }
    [[nodiscard]] std::uint32_t ownOf(std::uint64_t slot) const noexcept {
        return wide ? wideOwn[slot] : narrowOwn[slot];
    }
    /// The slot of the child of `slot` with `label`, or -1.
    [[nodiscard]] std::int64_t step(std::uint64_t slot, std::uint32_t label) const noexcept {
        const std::uint64_t t = baseOf(slot) + label;
        return (label != 0 && checkOf(t) == label) ? std::int64_t(t) : -1;
    }
    /// The entries of list `index` as scores.
    [[nodiscard]] Scores list(std::uint32_t index) const;
    /// The entries of the list `r` of the given pools as scores (also for a
    /// trie whose arrays are still being built).
    [[nodiscard]] static Scores decode(const ScoreRef& r, std::span<const std::uint8_t> pool,
                                       std::span<const std::uint32_t> widePool,
                                       std::span<const std::int64_t> values, bool wideCodes);
    /// The score of code `code`.
    [[nodiscard]] std::int64_t value(std::uint32_t code) const noexcept { return values[code]; }

    /// The combined score codes of every boundary of a word given as labels,
    /// framed by the "." labels: `labelsOfWord` has L = n + 2 entries and one
    /// more, a 0, behind them. `combined` (bytes, or four-byte codes when
    /// `wideCodes`) must hold at least L + longestList + 16 entries, the
    /// first L set to `zeroCode` and the rest to 0. Returns the length of the
    /// combined list. A caller that needs only the entries below `starts` (at
    /// most L) may pass it: the walks from later positions are skipped, and
    /// the length returned is then a lower bound.
    std::size_t combine(const std::uint32_t* __restrict labelsOfWord, std::size_t L,
                        void* __restrict combined,
                        std::size_t starts = std::size_t(-1)) const noexcept {
        if (!wide) {
            if (!wideCodes)
                return combineAs<Narrow, std::uint8_t>(labelsOfWord, L, combined, starts);
            return combineAs<Narrow, std::uint32_t>(labelsOfWord, L, combined, starts);
        }
        if (!wideCodes) return combineAs<Wide, std::uint8_t>(labelsOfWord, L, combined, starts);
        return combineAs<Wide, std::uint32_t>(labelsOfWord, L, combined, starts);
    }

    /// For a trie of one-byte codes and a word of L <= kMaskEntries labels
    /// (as for `combine`, with kLabelPadding 0 labels behind them): bit
    /// p is set when the combined entry p is odd, for p below `starts` (at
    /// most L - 1); walks from `starts` on are skipped.
    [[nodiscard]] std::uint32_t oddEntries(const std::uint32_t* __restrict labelsOfWord,
                                           std::size_t starts) const noexcept {
        return wide ? oddEntriesAs<Wide>(labelsOfWord, starts)
                    : oddEntriesAs<Narrow>(labelsOfWord, starts);
    }

  private:
    template <class S>
    [[nodiscard]] const typename S::Word* slotsAs() const noexcept {
        if constexpr (std::is_same_v<S, Wide>)
            return wideSlots.data();
        else
            return narrowSlots.data();
    }
    template <class S>
    [[nodiscard]] const typename S::Index* mergedAs() const noexcept {
        if constexpr (std::is_same_v<S, Wide>)
            return wideMerged.data();
        else
            return narrowMerged.data();
    }

    /// The slot that a walk at `node` (whose word is `word`) ends at when
    /// it goes on with the labels from `label` on.
    template <class S>
    [[nodiscard]] std::size_t walkOn(const std::uint32_t* __restrict label, typename S::Word word,
                                     std::size_t node) const noexcept {
        const typename S::Word* __restrict s = slotsAs<S>();
        for (;; ++label) {
            const std::size_t t = std::size_t(S::baseOf(word)) + *label;
            const typename S::Word next = s[t];
            if (S::checkOf(next) != *label) break;
            node = t;
            word = next;
        }
        return node;
    }

    /// The slot that the walk from `labelsOfWord[i]` ends at.
    template <class S>
    [[nodiscard]] std::size_t walk(const std::uint32_t* __restrict labelsOfWord,
                                   std::size_t i) const noexcept {
        return walkOn<S>(labelsOfWord + i, slotsAs<S>()[0], 0);
    }

    /// Raises the two registers of combined entries to list `index` placed
    /// at entry `at` (< kMaskEntries). The list is loaded already in place: 32
    /// bytes from `at + skip` bytes in front of its first stored entry, where
    /// the pool holds zeros.
#if defined(__SSE2__)
    void raise(__m128i& low, __m128i& high, std::size_t at, std::uint32_t index) const noexcept {
        const ScoreRef& r = lists[index];
        // Entries from kMaskEntries on do not matter: a list that starts there
        // is read as the kGuard zeros in front of it.
        static_assert(kGuard >= kMaskEntries);
        const std::size_t shift = std::min<std::size_t>(at + r.skip, kMaskEntries);
        const std::uint8_t* v = pool.data() + r.offset - shift;
        low = _mm_max_epu8(low, _mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
        high = _mm_max_epu8(high, _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 16)));
    }
#endif

    template <class S>
    [[nodiscard]] std::uint32_t oddEntriesAs(const std::uint32_t* __restrict labelsOfWord,
                                             std::size_t starts) const noexcept {
#if defined(__SSE2__)
        // The combined entries live in two registers.
        __m128i low = _mm_set1_epi8(char(zeroCode)), high = low;
        // The low bit of every byte, as one bit each.
        const auto odd = [](__m128i v) {
            return std::uint32_t(_mm_movemask_epi8(_mm_slli_epi16(v, 7)));
        };
        // One walk per start position. Its first kUnrolledSteps steps take
        // no branch: a walk that has ended steps on from `ended`, whose room
        // holds only free slots, and so matches nothing more. Most walks end
        // within them, and a branch on where a walk ends is one that the
        // processor guesses wrong about as often as right: a sixth step
        // costs more than the guesses it saves.
        using Word = typename S::Word;
        const Word* __restrict s = slotsAs<S>();
        const typename S::Index* __restrict merged = mergedAs<S>();
        const Word root = s[0];
        const Word ended = S::pack(endedBase, S::kFree);
        // The steps from depth `from` on, from `node` (whose word is `word`).
        const auto finish = [&](const std::uint32_t* __restrict at, std::size_t from, Word word,
                                std::size_t node) {
            bool ok = true;
#pragma GCC unroll 16
            for (std::size_t d = from; d < kUnrolledSteps; ++d) {
                const std::size_t t = std::size_t(S::baseOf(word)) + at[d];
                const Word next = s[t];
                ok = S::checkOf(next) == at[d];
                word = ok ? next : ended;
                node = ok ? t : node;
            }
            return ok ? walkOn<S>(at + kUnrolledSteps, word, node) : node;
        };
        if constexpr (std::is_same_v<S, Narrow>) {
            if (!pairs.empty()) {
                const Pair* __restrict p = pairs.data();
                const std::size_t stride = pairStride;
                for (std::size_t i = 0; i < starts; ++i) {
                    const std::uint32_t* __restrict at = labelsOfWord + i;
                    const Pair& first = p[at[0] * stride + at[1]];
                    raise(low, high, i, merged[finish(at, 2, first.word, first.node)]);
                }
                return odd(low) | odd(high) << 16;
            }
        }
        for (std::size_t i = 0; i < starts; ++i)
            raise(low, high, i, merged[finish(labelsOfWord + i, 0, root, 0)]);
        return odd(low) | odd(high) << 16;
#else
        std::uint8_t combined[kMaskEntries];
        std::fill(combined, combined + kMaskEntries, std::uint8_t(zeroCode));
        for (std::size_t i = 0; i < starts; ++i) {
            const ScoreRef& r = lists[mergedAs<S>()[walk<S>(labelsOfWord, i)]];
            const std::uint8_t* v = pool.data() + r.offset;
            for (std::size_t k = i + r.skip; k < kMaskEntries && k < i + r.length; ++k)
                combined[k] = std::max(combined[k], v[k - i - r.skip]);
        }
        std::uint32_t mask = 0;
        for (std::size_t k = 0; k < kMaskEntries; ++k) mask |= std::uint32_t(combined[k] & 1U) << k;
        return mask;
#endif
    }

    template <class S, class Code>
    std::size_t combineAs(const std::uint32_t* __restrict labelsOfWord, std::size_t L,
                          void* __restrict out, std::size_t starts) const noexcept {
        Code* __restrict combined = static_cast<Code*>(out);
        const typename S::Index* merged = mergedAs<S>();
        const std::uint32_t rootList = merged[0];
        std::size_t end = L + lists[rootList].length;
        // One walk per start position; each step carries the word of the slot
        // it reached, so a step costs a single load. The 0 label behind the
        // word ends every walk that gets there.
        const std::size_t walks = std::min(L, starts);
        for (std::size_t i = 0; i < walks; ++i) {
            if (const std::uint32_t list = merged[walk<S>(labelsOfWord, i)]; list != 0)
                end = std::max(end, apply(i, list, combined));
        }
        if (rootList != 0 && walks == L) apply(L, rootList, combined);
        return end;
    }

    /// Raises `combined[at + k]` to entry k of list `index`; returns the end.
    template <class Code>
    std::size_t apply(std::size_t at, std::uint32_t index, Code* combined) const noexcept {
        const ScoreRef& r = lists[index];
        Code* out = combined + at + r.skip;
        const std::size_t count = r.length - r.skip;
        if constexpr (std::is_same_v<Code, std::uint8_t>) {
            // Zeros follow every list (kGuard of them).
            raiseBytes16(out, pool.data() + r.offset, count);
        } else {
            const std::uint32_t* v = widePool.data() + r.offset;
            for (std::size_t k = 0; k < count; ++k) out[k] = std::max(out[k], v[k]);
        }
        return at + r.length;
    }
};

/// A borrowed view of one node, in either form.
struct PatternCursor {
    const PatternNode* node = nullptr;
    const FlatTrie* flat = nullptr;
    std::uint64_t slot = 0;

    [[nodiscard]] static PatternCursor of(const Patterns& p) noexcept {
        return {p.node_.get(), p.flat_.get(), p.slot_};
    }
    [[nodiscard]] bool isNull() const noexcept { return node == nullptr && flat == nullptr; }
    /// The node's own score list.
    [[nodiscard]] Scores scores() const;
    /// Number of entries of the node's own score list.
    [[nodiscard]] std::size_t scoreCount() const noexcept;
    /// The child for `letter`, if any.
    [[nodiscard]] bool child(char32_t letter, PatternCursor& out) const noexcept;
    /// Whether the node has no children.
    [[nodiscard]] bool leaf() const noexcept;
    /// Calls f(letter, child cursor) for each child, ascending.
    template <class F>
    void forEachChild(F&& f) const {
        if (node != nullptr) {
            for (const auto& [letter, child] : node->children) f(letter, of(child));
        } else if (flat != nullptr) {
            const std::uint64_t base = flat->baseOf(slot);
            for (std::size_t label = 1; label <= flat->alphabet.size(); ++label) {
                const std::uint64_t t = base + label;
                if (flat->checkOf(t) == label)
                    f(flat->alphabet[label - 1], PatternCursor{nullptr, flat, t});
            }
        }
    }
};

/// Builds a trie node by node, then freezes it into the flat form.
class TrieBuilder {
  public:
    TrieBuilder();
    /// The child of `node` for `letter`, created when missing.
    std::uint32_t child(std::uint32_t node, char32_t letter);
    /// Whether `node` has been given a score list.
    [[nodiscard]] bool hasScores(std::uint32_t node) const noexcept { return own_[node] != 0; }
    /// Gives `node` a score list (replacing an earlier one).
    void setScores(std::uint32_t node, std::span<const std::int64_t> scores);
    /// A new child of `node` for `letter`, which must come after the letters
    /// of the node's children so far (so that no search is needed).
    std::uint32_t appendChild(std::uint32_t node, char32_t letter) {
        return addChild(node, letter);
    }
    /// Adds a score list, without looking for an equal one, and returns its
    /// number for `setList`.
    std::uint32_t addList(Scores scores);
    /// Gives `node` the list numbered `list` (0: the empty list).
    void setList(std::uint32_t node, std::uint32_t list) noexcept { own_[node] = list; }
    /// The pattern text parser: each line's scores go to the node of its
    /// letters unless an earlier line already gave that node scores.
    void addLines(std::u32string_view text);
    /// The finished trie, in the flat form.
    [[nodiscard]] Patterns finish();

  private:
    struct Node {
        std::int32_t firstChild = -1;
        std::int32_t lastChild = -1;
        std::int32_t next = -1;
        char32_t letter = 0;
    };
    std::uint32_t findChild(std::uint32_t node, char32_t letter) const noexcept;
    std::uint32_t addChild(std::uint32_t node, char32_t letter);
    std::shared_ptr<const FlatTrie> freeze() const;
    /// The trie's alphabet, ascending, and the label of each letter.
    void assignLabels(std::vector<char32_t>& alphabet, CodePointTable<std::uint32_t>& labels) const;

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> own_;  // per node: list number (0: none, i.e. empty)
    std::vector<Scores> lists_;       // list number -> entries; 0 is the empty list
    std::vector<std::uint32_t> listHashHeads_;
    std::vector<std::uint32_t> listHashNext_;
    std::vector<std::uint32_t> pathNodes_;  // nodes of the previous line's letters
    std::u32string previous_;
    std::u32string letters_;
    Scores scores_;
};

/// The flat form of `trie`: shared when it already is one, compiled otherwise.
[[nodiscard]] std::shared_ptr<const FlatTrie> flatForm(const Patterns& trie);

/// The flat trie behind `trie` when `trie` is the root of one, else nullptr.
[[nodiscard]] const FlatTrie* flatRoot(const Patterns& trie) noexcept;

/// The exact lookup over any trie, walking node by node.
[[nodiscard]] Scores lookupGeneric(std::u32string_view word, const Patterns& trie);

}  // namespace Text::Hyphenation::detail
