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
#include <utility>
#include <vector>

#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/detail/CodePointTable.hpp"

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

/// A score list stored in a flat trie's byte pool.
struct ScoreRef {
    std::uint32_t offset = 0;  // pool index of entry `skip`
    std::uint32_t skip = 0;    // leading zeros not stored
    std::uint32_t length = 0;  // whole length, leading zeros included
};

/// The flat, read-only form of a whole trie.
struct FlatTrie {
    // A slot packs its base (22 bits) and check (10 bits) into one word, so
    // that a walk's step is one load and its working set is small. A node's
    // children sit at base + label; a slot belongs to the child with label
    // `check` of the node whose base is slot - check (bases are unique, so
    // the owner is unambiguous).
    static constexpr unsigned kCheckBits = 10;  // labels and kFree
    static constexpr std::uint32_t kCheckMask = (1U << kCheckBits) - 1;
    static constexpr std::uint16_t kFree = kCheckMask;         // the check of a free slot
    static constexpr std::size_t kMaxLabels = kCheckMask - 1;  // labels run from 1
    static constexpr std::size_t kMaxLists = 0xFFFF;           // list indices are 16 bits
    static constexpr std::size_t kMaxSlots = std::size_t(1) << (32 - kCheckBits);

    /// A slot's word.
    [[nodiscard]] static constexpr std::uint32_t pack(std::uint32_t base,
                                                      std::uint32_t check) noexcept {
        return (base << kCheckBits) | check;
    }

    std::vector<std::uint32_t> slots;      // pack(base, check); slot 0 is the root
    std::vector<std::uint16_t> merged;     // per slot: index of the path's merged score list
    std::vector<std::uint16_t> own;        // per slot: index of the node's own score list
    std::vector<ScoreRef> lists;           // index 0: the empty list
    std::vector<std::uint8_t> pool;        // list entries
    std::vector<char32_t> alphabet;        // label - 1 -> code point, ascending
    CodePointTable<std::uint16_t> labels;  // code point -> label (0: not in the trie)
    std::uint32_t longestList = 0;         // longest merged list
    std::uint16_t dotLabel = 0;            // the label of ".", the word boundary

    /// The slot of the child of `slot` with `label`, or -1.
    [[nodiscard]] std::int64_t step(std::uint32_t slot, std::uint16_t label) const noexcept {
        const std::size_t t = std::size_t(baseOf(slot)) + label;
        return (label != 0 && checkOf(std::uint32_t(t)) == label) ? std::int64_t(t) : -1;
    }
    [[nodiscard]] std::uint32_t baseOf(std::uint32_t slot) const noexcept {
        return slots[slot] >> kCheckBits;
    }
    [[nodiscard]] std::uint32_t checkOf(std::uint32_t slot) const noexcept {
        return slots[slot] & kCheckMask;
    }
    /// The entries of list `index` as 64-bit scores.
    [[nodiscard]] Scores list(std::uint16_t index) const;

    /// The scores of every boundary of a word given as labels, framed by the
    /// "." labels: `labelsOfWord` has L = n + 2 entries and one more, a 0,
    /// behind them. `combined` must hold at least L + longestList + 16 zeroed
    /// bytes. Returns the length of the combined list. A caller that needs
    /// only the entries below `starts` (at most L) may pass it: the walks from
    /// later positions are skipped, and the length returned is then a lower
    /// bound.
    std::size_t combine(const std::uint16_t* __restrict labelsOfWord, std::size_t L,
                        std::uint8_t* __restrict combined,
                        std::size_t starts = std::size_t(-1)) const noexcept {
        const std::uint32_t* __restrict s = slots.data();
        const std::uint16_t* __restrict m = merged.data();
        std::size_t end = L + lists[m[0]].length;
        // One walk per start position; each step carries the packed word of
        // the slot it reached, so a step costs a single load. The 0 label
        // behind the word ends every walk that gets there.
        const std::size_t walks = std::min(L, starts);
        for (std::size_t i = 0; i < walks; ++i) {
            std::uint32_t node = 0, word = s[0];
            for (std::size_t k = i;; ++k) {
                const std::uint16_t label = labelsOfWord[k];
                const std::uint32_t t = (word >> kCheckBits) + label;
                const std::uint32_t next = s[t];
                if ((next & kCheckMask) != label) break;
                node = t;
                word = next;
            }
            if (const std::uint16_t list = m[node]; list != 0)
                end = std::max(end, apply(i, list, combined));
        }
        if (m[0] != 0 && walks == L) apply(L, m[0], combined);
        return end;
    }

    /// Raises `combined[at + k]` to entry k of list `index`; returns the end.
    std::size_t apply(std::size_t at, std::uint16_t index, std::uint8_t* combined) const noexcept {
        const ScoreRef& r = lists[index];
        const std::uint8_t* v = pool.data() + r.offset;
        std::uint8_t* out = combined + at + r.skip;
        const std::size_t count = r.length - r.skip;
#if defined(__SSE2__)
        // Lists are stored zero-padded to whole 16-byte blocks.
        for (std::size_t k = 0; k < count; k += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_max_epu8(a, b));
        }
#else
        for (std::size_t k = 0; k < count; ++k)
            if (v[k] > out[k]) out[k] = v[k];
#endif
        return at + r.length;
    }
};

/// A borrowed view of one node, in either form.
struct PatternCursor {
    const PatternNode* node = nullptr;
    const FlatTrie* flat = nullptr;
    std::uint32_t slot = 0;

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
            const std::uint32_t base = flat->baseOf(slot);
            for (std::size_t label = 1; label <= flat->alphabet.size(); ++label) {
                const auto t = std::uint32_t(base + label);
                if (flat->checkOf(t) == label)
                    f(flat->alphabet[label - 1], PatternCursor{nullptr, flat, std::uint32_t(t)});
            }
        }
    }
};

/// Builds a trie node by node, then freezes it into the flat form (or, when a
/// limit of the flat form is exceeded, into the persistent form).
class TrieBuilder {
  public:
    TrieBuilder();
    /// The child of `node` for `letter`, created when missing.
    std::uint32_t child(std::uint32_t node, char32_t letter);
    /// Whether `node` has been given a score list.
    [[nodiscard]] bool hasScores(std::uint32_t node) const noexcept { return own_[node] != 0; }
    /// Gives `node` a score list (replacing an earlier one).
    void setScores(std::uint32_t node, std::span<const std::int64_t> scores);
    /// The pattern text parser: each line's scores go to the node of its
    /// letters unless an earlier line already gave that node scores.
    void addLines(std::u32string_view text);
    /// The finished trie; flat when its limits allow.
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
    /// The trie's alphabet and labels; false past the flat form's label limit.
    bool assignLabels(FlatTrie& t) const;
    Patterns persistent() const;

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> own_;  // per node: list number (0: none, i.e. empty)
    std::vector<Scores> lists_;       // list number -> entries; 0 is the empty list
    std::vector<std::uint32_t> listHashHeads_;
    std::vector<std::uint32_t> listHashNext_;
    bool narrow_ = true;                    // every score within 0..255
    std::vector<std::uint32_t> pathNodes_;  // nodes of the previous line's letters
    std::u32string previous_;
    std::u32string letters_;
    Scores scores_;
};

/// The flat form of `trie` (shared when it already is one, compiled otherwise),
/// or nullptr when the trie exceeds the flat form's limits.
[[nodiscard]] std::shared_ptr<const FlatTrie> flatForm(const Patterns& trie);

/// The flat trie behind `trie` when `trie` is the root of one, else nullptr.
[[nodiscard]] const FlatTrie* flatRoot(const Patterns& trie) noexcept;

/// The exact lookup over any trie, walking node by node.
[[nodiscard]] Scores lookupGeneric(std::u32string_view word, const Patterns& trie);

}  // namespace Text::Hyphenation::detail
