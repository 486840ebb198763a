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

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/detail/CodePointTable.hpp"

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

/// One slot of the double array. A node's children sit at `base + label`;
/// a slot belongs to the child with label `check` of the node whose base is
/// `slot - check` (bases are unique, so the owner is unambiguous).
struct FlatSlot {
    std::int32_t base = 0;
    std::uint16_t check = 0xFFFF;  // 0xFFFF: free; labels run from 1
    std::uint16_t merged = 0;      // index of the path's merged score list
};

/// The flat, read-only form of a whole trie.
struct FlatTrie {
    static constexpr std::uint16_t kFree = 0xFFFF;
    static constexpr std::size_t kMaxLabels = 0xFFFE;
    static constexpr std::size_t kMaxLists = 0xFFFF;

    std::vector<FlatSlot> slots;        // slot 0 is the root
    std::vector<std::uint16_t> own;     // per slot: index of the node's own score list
    std::vector<ScoreRef> lists;        // index 0: the empty list
    std::vector<std::uint8_t> pool;     // list entries
    std::vector<char32_t> alphabet;     // label - 1 -> code point, ascending
    CodePointTable<std::uint16_t> labels;  // code point -> label (0: not in the trie)
    std::uint32_t longestList = 0;      // longest merged list
    std::size_t patternCount = 0;       // nodes holding a score list of their own

    /// The slot of the child of `slot` with `label`, or -1.
    [[nodiscard]] std::int64_t step(std::uint32_t slot, std::uint16_t label) const noexcept {
        const std::size_t t = std::size_t(std::int64_t(slots[slot].base) + label);
        return (label != 0 && slots[t].check == label) ? std::int64_t(t) : -1;
    }
    /// The entries of list `index` as 64-bit scores.
    [[nodiscard]] Scores list(std::uint16_t index) const;
    /// Heap bytes held.
    [[nodiscard]] std::size_t memoryBytes() const noexcept;

    /// The scores of every boundary of a word given as labels, framed by the
    /// "." labels: `labels` has L = n + 2 entries. `combined` must hold at
    /// least L + longestList + 1 zeroed bytes. Returns the combined length.
    std::size_t combine(const std::uint16_t* labelsOfWord, std::size_t L,
                        std::uint8_t* combined) const noexcept {
        const FlatSlot* s = slots.data();
        const ScoreRef* refs = lists.data();
        const std::uint8_t* values = pool.data();
        std::size_t end = L + refs[s[0].merged].length;
        auto apply = [&](std::size_t at, std::uint16_t listIndex) {
            const ScoreRef& r = refs[listIndex];
            const std::uint8_t* v = values + r.offset;
            std::uint8_t* out = combined + at + r.skip;
            const std::size_t count = r.length - r.skip;
            for (std::size_t k = 0; k < count; ++k)
                if (v[k] > out[k]) out[k] = v[k];
            if (at + r.length > end) end = at + r.length;
        };
        for (std::size_t i = 0; i < L; ++i) {
            std::uint32_t node = 0;
            for (std::size_t k = i; k < L; ++k) {
                const std::uint16_t label = labelsOfWord[k];
                const std::uint32_t t = std::uint32_t(s[node].base + label);
                if (s[t].check != label) break;
                node = t;
            }
            if (s[node].merged != 0) apply(i, s[node].merged);
        }
        if (s[0].merged != 0) apply(L, s[0].merged);
        return end;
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
            const std::int64_t base = flat->slots[slot].base;
            for (std::size_t label = 1; label <= flat->alphabet.size(); ++label) {
                const std::size_t t = std::size_t(base + std::int64_t(label));
                if (flat->slots[t].check == label)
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
    /// The node of `letters`, created with empty score lists where missing.
    std::uint32_t path(std::u32string_view letters);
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
    Patterns persistent() const;

    std::vector<Node> nodes_;
    std::vector<std::uint32_t> own_;   // per node: list number (0: none, i.e. empty)
    std::vector<Scores> lists_;        // list number -> entries; 0 is the empty list
    std::vector<std::uint32_t> listHashHeads_;
    std::vector<std::uint32_t> listHashNext_;
    bool narrow_ = true;               // every score within 0..255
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
