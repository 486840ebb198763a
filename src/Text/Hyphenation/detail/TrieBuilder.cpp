// The trie builder: pattern text to nodes, nodes to the flat form (the
// double array) or to the persistent form, and any trie to the flat form.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "Text/Hyphenation/detail/DoubleArray.hpp"
#include "Text/Hyphenation/detail/PatternNodes.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

namespace Text::Hyphenation::detail {

namespace {

// Patterns go in line by line as a tree of linked child nodes, with equal score lists stored once
// and named by index. Freezing numbers the letters, walks the tree breadth first to give each node
// a base from which its children's slots are counted, and merges each node's list with that of its
// path. The slots are then packed in one of two layouts, by the size of the trie. A trie in
// another form is copied node by node into a builder and frozen from there. Index 0 is reserved:
// node 0 is the root and list 0 means no scores.
std::uint64_t hashScores(std::span<const std::int64_t> s) noexcept {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    for (std::int64_t v : s) {
        h ^= std::uint64_t(v);
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 29;
    }
    return h;
}

}  // namespace

// Seeds the entries that index 0 stands for, so real lists and child nodes start at 1. The number
// of chain heads must be a power of two, as setScores masks the hash with size - 1.
TrieBuilder::TrieBuilder() {
    nodes_.emplace_back();
    own_.push_back(0);
    lists_.emplace_back();
    listHashHeads_.assign(64, 0);
    listHashNext_.push_back(0);
    pathNodes_.push_back(0);
}

// Tries the newest child first, a quick hit when neighbouring patterns extend the same branch,
// then walks the siblings from the oldest. The root is nobody's child, so 0 is free to mean not
// found.
std::uint32_t TrieBuilder::findChild(std::uint32_t node, char32_t letter) const noexcept {
    const Node& n = nodes_[node];
    if (n.lastChild >= 0 && nodes_[std::size_t(n.lastChild)].letter == letter)
        return std::uint32_t(n.lastChild);
    for (std::int32_t c = n.firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
        if (nodes_[std::size_t(c)].letter == letter) return std::uint32_t(c);
    return 0;
}

// Appends without looking for a child with the same letter; child() does that search first. own_
// must grow in step with nodes_, since both are indexed by node.
std::uint32_t TrieBuilder::addChild(std::uint32_t node, char32_t letter) {
    const auto id = std::int32_t(nodes_.size());
    Node fresh;
    fresh.letter = letter;
    nodes_.push_back(fresh);
    own_.push_back(0);
    // Taken after the push_back, which may move nodes_ and would leave an earlier reference
    // dangling.
    Node& parent = nodes_[node];
    if (parent.lastChild < 0)
        parent.firstChild = id;
    else
        nodes_[std::size_t(parent.lastChild)].next = id;
    parent.lastChild = id;
    return std::uint32_t(id);
}

std::uint32_t TrieBuilder::child(std::uint32_t node, char32_t letter) {
    const std::uint32_t found = findChild(node, letter);
    return found != 0 ? found : addChild(node, letter);
}

// Points the node at a stored list equal to the scores and adds one only when the hash chain holds
// none. The node's former list index is overwritten, and an empty span clears it.
void TrieBuilder::setScores(std::uint32_t node, std::span<const std::int64_t> scores) {
    if (scores.empty()) {
        own_[node] = 0;
        return;
    }
    const std::uint64_t h = hashScores(scores);
    const std::size_t mask = listHashHeads_.size() - 1;
    for (std::uint32_t i = listHashHeads_[h & mask]; i != 0; i = listHashNext_[i]) {
        if (std::equal(lists_[i].begin(), lists_[i].end(), scores.begin(), scores.end())) {
            own_[node] = i;
            return;
        }
    }
    const auto id = std::uint32_t(lists_.size());
    lists_.emplace_back(scores.begin(), scores.end());
    // The new list goes to the front of its chain; the push also keeps listHashNext_ index for
    // index with lists_.
    listHashNext_.push_back(listHashHeads_[h & mask]);
    listHashHeads_[h & mask] = id;
    own_[node] = id;
    if (lists_.size() > listHashHeads_.size()) {  // rehash at load factor 1
        // Growing fourfold, 64 to 256 to 1024, keeps the size a power of two. The mask changes
        // with it, so the chains are rebuilt from list 1 on, which also links in lists that
        // addList had left out.
        listHashHeads_.assign(listHashHeads_.size() * 4, 0);
        const std::size_t m = listHashHeads_.size() - 1;
        for (std::uint32_t i = 1; i < lists_.size(); ++i) {
            const std::uint64_t hi = hashScores(lists_[i]);
            listHashNext_[i] = listHashHeads_[hi & m];
            listHashHeads_[hi & m] = i;
        }
    }
}

std::uint32_t TrieBuilder::addList(Scores scores) {
    if (scores.empty()) return 0;
    lists_.push_back(std::move(scores));
    listHashNext_.push_back(0);  // not in the hash chains: `setScores` may add an equal one
    return std::uint32_t(lists_.size() - 1);
}

// Walks each line's letters down from the root, adding nodes where needed. A node that already has
// scores keeps them, so of two lines with the same letters the earlier one counts.
void TrieBuilder::addLines(std::u32string_view text) {
    forEachLine(text, [this](std::u32string_view line) {
        lettersInto(line, letters_);
        // Consecutive lines usually share a prefix: start from where the
        // previous line's path and this one part.
        std::size_t common = 0;
        const std::size_t limit = std::min(letters_.size(), previous_.size());
        while (common < limit && letters_[common] == previous_[common]) ++common;
        // pathNodes_[k] is the node after k letters, with the root at 0. After abc, the line abd
        // has common = 2: the root, a and ab stay, and only d is looked up or added.
        pathNodes_.resize(common + 1);
        for (std::size_t k = common; k < letters_.size(); ++k)
            pathNodes_.push_back(child(pathNodes_.back(), letters_[k]));
        const std::uint32_t node = pathNodes_.back();
        if (!hasScores(node)) {
            scoreInto(line, scores_);
            setScores(node, scores_);
        }
        // previous_ must describe the path in pathNodes_, also across calls, because the next line
        // trusts their shared prefix.
        std::swap(previous_, letters_);
    });
}

// Leaves the builder as it is and puts the result into new storage, so more patterns can be added
// and frozen again later.
std::shared_ptr<const FlatTrie> TrieBuilder::freeze() const {
    const std::size_t count = nodes_.size();
    auto storage = std::make_shared<FlatTrieStorage>();
    FlatTrieStorage& t = *storage;
    auto trie = std::make_shared<FlatTrie>();
    assignLabels(t.alphabet, trie->labels);
    const std::size_t A = t.alphabet.size();

    // Every node's own list, stored once, as codes.
    const ScoreCodes codes(lists_);
    ListPool pool(t, codes);
    std::vector<std::uint32_t> ownIndex(lists_.size(), 0);
    // Translates the builder's list indexes into the pool's. Entry 0 keeps 0, for nodes without
    // scores.
    for (std::size_t i = 1; i < lists_.size(); ++i) ownIndex[i] = pool.intern(lists_[i]);

    // Breadth first: each node gets a base for its children, and each child
    // the merged list of its path (the parent's, merged with its own).
    BasePlacer placer(count + A + 1);
    std::vector<std::uint32_t> order{0};
    order.reserve(count);
    std::vector<std::uint32_t> merged(count, 0);
    std::vector<std::uint64_t> slotOf(count, 0);
    // -1 marks a node that has had no children placed.
    std::vector<std::int64_t> baseOf(count, -1);
    // (parent's, own) -> merged + 1, by open addressing (0: a free slot).
    std::vector<std::pair<std::uint64_t, std::uint32_t>> memo(std::size_t(1) << 12);
    std::size_t memoUsed = 0;
    // Gives the entry of the key, or the free slot where it belongs. The probing ends because the
    // table is kept at most half full. A returned reference is void once memo grows.
    auto memoSlot = [&](std::uint64_t key) -> std::pair<std::uint64_t, std::uint32_t>& {
        const std::size_t mask = memo.size() - 1;
        std::uint64_t h = (key ^ (key >> 31)) * 0x9E3779B97F4A7C15ULL;
        std::size_t at = std::size_t(h ^ (h >> 32)) & mask;
        while (memo[at].second != 0 && memo[at].first != key) at = (at + 1) & mask;
        return memo[at];
    };
    std::vector<std::uint32_t> kids;
    std::vector<std::uint32_t> kidNodes;
    merged[0] = ownIndex[own_[0]];
    // order is the queue and the final node list at once: children are appended while it is read,
    // hence the index. A parent comes before its children, so merged[u] is known when they need
    // it.
    for (std::size_t q = 0; q < order.size(); ++q) {
        const std::uint32_t u = order[q];
        kidNodes.clear();
        for (std::int32_t c = nodes_[u].firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
            kidNodes.push_back(std::uint32_t(c));
        if (kidNodes.empty()) continue;  // leaves get their bases below
        // Children made from packed rules come in order already.
        const auto byLetter = [&](std::uint32_t a, std::uint32_t b) {
            return nodes_[a].letter < nodes_[b].letter;
        };
        // Labels ascend with the letters, so sorting by letter hands the placer ascending labels.
        if (!std::is_sorted(kidNodes.begin(), kidNodes.end(), byLetter))
            std::sort(kidNodes.begin(), kidNodes.end(), byLetter);
        kids.clear();
        for (std::uint32_t c : kidNodes) kids.push_back(trie->labels(nodes_[c].letter));
        const std::size_t base = placer.place(kids);
        baseOf[u] = std::int64_t(base);
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const std::uint32_t c = kidNodes[k];
            // With base 10 and label 3 the child lies in slot 13.
            slotOf[c] = base + kids[k];
            order.push_back(c);
            const std::uint32_t own = own_[c];
            if (own == 0) {
                merged[c] = merged[u];
                continue;
            }
            // The parent's list fills the high half and the node's own the low half: 5 and 7 give
            // 0x500000007. Nodes that share such a pair share one merge.
            const std::uint64_t key = (std::uint64_t(merged[u]) << 32) | ownIndex[own];
            if (auto& slot = memoSlot(key); slot.second != 0) {
                merged[c] = slot.second - 1;
                continue;
            }
            merged[c] = pool.internMax(merged[u], ownIndex[own]);
            memoSlot(key) = {key, merged[c] + 1};
            // Doubling moves entries, as their places depend on the mask, so each is inserted
            // anew. With 4096 slots this first happens at the 2049th pair.
            if (2 * ++memoUsed > memo.size()) {
                std::vector<std::pair<std::uint64_t, std::uint32_t>> old(memo.size() * 2);
                old.swap(memo);
                for (const auto& entry : old)
                    if (entry.second != 0) memoSlot(entry.first) = entry;
            }
        }
    }
    for (std::uint32_t u : order)
        if (baseOf[u] < 0) baseOf[u] = std::int64_t(placer.leafBase());

    // Pack each slot's words, in the narrow layout when the trie fits it.
    // Behind every node's room, A + 1 free slots: the room of a node that no
    // step reaches, where a walk that has ended may go on stepping and match
    // nothing.
    const std::size_t end = std::max(placer.used(), placer.highestBase() + A + 1);
    const std::size_t size = end + A + 1;
    if (size > std::size_t(0xFFFFFFFF)) throw std::length_error("pattern trie too large");
    // Exceeding a single limit makes the whole trie wide.
    const bool wide = A > FlatTrie::Narrow::kMaxLabels ||
                      t.lists.size() > FlatTrie::Narrow::kMaxLists ||
                      size > FlatTrie::Narrow::kMaxSlots;
    auto pack = [&](auto layout, auto& slots, auto& mergedOf, auto& ownOf) {
        using S = decltype(layout);
        slots.assign(size, S::kFree);
        mergedOf.assign(size, 0);
        ownOf.assign(size, 0);
        // The first pass writes each slot's check with base 0 and turns the placer's free mark
        // into the layout's own. The second adds bases and lists for real nodes and must carry the
        // check over.
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t c = placer.check(i);
            slots[i] = S::pack(0, c == BasePlacer::kFree ? S::kFree : c);
        }
        for (std::uint32_t u : order) {
            const std::uint64_t s = slotOf[u];
            slots[s] = S::pack(std::uint64_t(baseOf[u]), S::checkOf(slots[s]));
            mergedOf[s] = typename S::Index(merged[u]);
            ownOf[s] = typename S::Index(ownIndex[own_[u]]);
        }
    };
    if (wide)
        pack(FlatTrie::Wide{}, t.wideSlots, t.wideMerged, t.wideOwn);
    else
        pack(FlatTrie::Narrow{}, t.narrowSlots, t.narrowMerged, t.narrowOwn);
    t.values = codes.values();
    t.lists.shrink_to_fit();
    t.pool.shrink_to_fit();
    t.widePool.shrink_to_fit();
    FlatTrie& f = *trie;
    f.wide = wide;
    f.wideCodes = !codes.narrow();
    // Assigned after packing and shrinking, as both may move the vectors' memory. The layout that
    // was not chosen stays empty.
    f.narrowSlots = t.narrowSlots;
    f.narrowMerged = t.narrowMerged;
    f.narrowOwn = t.narrowOwn;
    f.wideSlots = t.wideSlots;
    f.wideMerged = t.wideMerged;
    f.wideOwn = t.wideOwn;
    f.lists = t.lists;
    f.pool = t.pool;
    f.widePool = t.widePool;
    f.values = t.values;
    f.alphabet = t.alphabet;
    for (const ScoreRef& r : t.lists) f.longestList = std::max(f.longestList, r.length);
    // 0 when no pattern holds a dot.
    f.dotLabel = f.labels(U'.');
    f.zeroCode = codes.zero();
    f.endedBase = std::uint32_t(end);
    // The trie now owns the storage. t stays usable, because moving the pointer does not move the
    // object.
    f.storage = std::move(storage);
    f.makePairs();
    return trie;
}

// Collects each distinct letter once, skipping the root, which has none. Letters met as c, a, b
// become a = 1, b = 2, c = 3, so alphabet[i] has label i + 1.
void TrieBuilder::assignLabels(std::vector<char32_t>& alphabet,
                               CodePointTable<std::uint32_t>& labels) const {
    // Labels 1, 2, ... in ascending code point order; 0 stands for "not in
    // the trie".
    CodePointTable<std::uint8_t> seen;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        const char32_t c = nodes_[i].letter;
        if (seen(c) == 0) {
            seen.set(c, 1);
            alphabet.push_back(c);
        }
    }
    std::sort(alphabet.begin(), alphabet.end());
    for (std::size_t i = 0; i < alphabet.size(); ++i) labels.set(alphabet[i], std::uint32_t(i + 1));
    labels.shrink();
}

Patterns TrieBuilder::finish() { return PatternsAccess::flat(freeze(), 0); }

// A flat trie that stands at another slot is a subtrie and gives null, so it does not pass for the
// whole. The pointer is borrowed and does not keep the trie alive.
const FlatTrie* flatRoot(const Patterns& trie) noexcept {
    return PatternsAccess::isFlat(trie) && PatternsAccess::slotOf(trie) == 0
               ? PatternsAccess::flatOf(trie).get()
               : nullptr;
}

// Shares the existing form when the trie is already a flat root; otherwise builds a new one, in
// which the given trie's top becomes node 0.
std::shared_ptr<const FlatTrie> flatForm(const Patterns& trie) {
    if (flatRoot(trie) != nullptr) return PatternsAccess::flatOf(trie);
    // Compile: copy every node into a builder, depth first, without recursion.
    TrieBuilder builder;
    struct Item {
        PatternCursor cursor;
        std::uint32_t node;
    };
    std::vector<Item> stack{{PatternCursor::of(trie), 0}};
    while (!stack.empty()) {
        // Copied, not referenced: the pop ends the element's life, and the pushes below may move
        // the stack.
        const Item item = stack.back();
        stack.pop_back();
        const Scores s = item.cursor.scores();
        builder.setScores(item.node, s);
        item.cursor.forEachChild([&](char32_t letter, PatternCursor c) {
            stack.push_back({c, builder.child(item.node, letter)});
        });
    }
    return PatternsAccess::flatOf(builder.finish());
}

}  // namespace Text::Hyphenation::detail
