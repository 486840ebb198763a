// The trie builder: pattern text to nodes, nodes to the flat form (the
// double array) or to the persistent form, and any trie to the flat form.
#include <algorithm>
#include <string>
#include <unordered_map>

#include "Text/Hyphenation/detail/DoubleArray.hpp"
#include "Text/Hyphenation/detail/PatternNodes.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

namespace Text::Hyphenation::detail {

namespace {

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

TrieBuilder::TrieBuilder() {
    nodes_.emplace_back();
    own_.push_back(0);
    lists_.emplace_back();
    listHashHeads_.assign(64, 0);
    listHashNext_.push_back(0);
    pathNodes_.push_back(0);
}

std::uint32_t TrieBuilder::findChild(std::uint32_t node, char32_t letter) const noexcept {
    const Node& n = nodes_[node];
    if (n.lastChild >= 0 && nodes_[std::size_t(n.lastChild)].letter == letter)
        return std::uint32_t(n.lastChild);
    for (std::int32_t c = n.firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
        if (nodes_[std::size_t(c)].letter == letter) return std::uint32_t(c);
    return 0;
}

std::uint32_t TrieBuilder::addChild(std::uint32_t node, char32_t letter) {
    const auto id = std::int32_t(nodes_.size());
    Node fresh;
    fresh.letter = letter;
    nodes_.push_back(fresh);
    own_.push_back(0);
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
    for (std::int64_t v : scores)
        if (v < 0 || v > 255) narrow_ = false;
    const auto id = std::uint32_t(lists_.size());
    lists_.emplace_back(scores.begin(), scores.end());
    listHashNext_.push_back(listHashHeads_[h & mask]);
    listHashHeads_[h & mask] = id;
    own_[node] = id;
    if (lists_.size() > listHashHeads_.size()) {  // rehash at load factor 1
        listHashHeads_.assign(listHashHeads_.size() * 4, 0);
        const std::size_t m = listHashHeads_.size() - 1;
        for (std::uint32_t i = 1; i < lists_.size(); ++i) {
            const std::uint64_t hi = hashScores(lists_[i]);
            listHashNext_[i] = listHashHeads_[hi & m];
            listHashHeads_[hi & m] = i;
        }
    }
}

void TrieBuilder::addLines(std::u32string_view text) {
    forEachLine(text, [this](std::u32string_view line) {
        lettersInto(line, letters_);
        // Consecutive lines usually share a prefix: start from where the
        // previous line's path and this one part.
        std::size_t common = 0;
        const std::size_t limit = std::min(letters_.size(), previous_.size());
        while (common < limit && letters_[common] == previous_[common]) ++common;
        pathNodes_.resize(common + 1);
        for (std::size_t k = common; k < letters_.size(); ++k)
            pathNodes_.push_back(child(pathNodes_.back(), letters_[k]));
        const std::uint32_t node = pathNodes_.back();
        if (!hasScores(node)) {
            scoreInto(line, scores_);
            setScores(node, scores_);
        }
        std::swap(previous_, letters_);
    });
}

std::shared_ptr<const FlatTrie> TrieBuilder::freeze() const {
    const std::size_t count = nodes_.size();
    if (!narrow_ || count >= (std::size_t(1) << 30)) return nullptr;
    auto trie = std::make_shared<FlatTrie>();
    FlatTrie& t = *trie;
    if (!assignLabels(t)) return nullptr;
    const std::size_t A = t.alphabet.size();

    // Every node's own list, stored once.
    ListPool pool(t);
    std::vector<std::uint16_t> ownIndex(lists_.size(), 0);
    for (std::size_t i = 1; i < lists_.size(); ++i) {
        const int id = pool.intern(lists_[i]);
        if (id < 0) return nullptr;
        ownIndex[i] = std::uint16_t(id);
    }

    // Breadth first: each node gets a base for its children, and each child
    // the merged list of its path (the parent's, merged with its own).
    BasePlacer placer(count + A + 1);
    std::vector<std::uint32_t> order{0};
    order.reserve(count);
    std::vector<std::uint16_t> merged(count, 0);
    std::vector<std::uint32_t> slotOf(count, 0);
    std::vector<std::int32_t> baseOf(count, -1);
    std::unordered_map<std::uint32_t, std::uint16_t> mergeMemo;  // (parent's, own) -> merged
    std::vector<std::uint16_t> kids;
    std::vector<std::uint32_t> kidNodes;
    merged[0] = ownIndex[own_[0]];
    for (std::size_t q = 0; q < order.size(); ++q) {
        const std::uint32_t u = order[q];
        kidNodes.clear();
        for (std::int32_t c = nodes_[u].firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
            kidNodes.push_back(std::uint32_t(c));
        if (kidNodes.empty()) continue;  // leaves get their bases below
        std::sort(kidNodes.begin(), kidNodes.end(), [&](std::uint32_t a, std::uint32_t b) {
            return nodes_[a].letter < nodes_[b].letter;
        });
        kids.clear();
        for (std::uint32_t c : kidNodes) kids.push_back(t.labels(nodes_[c].letter));
        const std::size_t base = placer.place(kids);
        if (base + A >= FlatTrie::kMaxSlots) return nullptr;
        baseOf[u] = std::int32_t(base);
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const std::uint32_t c = kidNodes[k];
            slotOf[c] = std::uint32_t(base + kids[k]);
            order.push_back(c);
            const std::uint32_t own = own_[c];
            if (own == 0) {
                merged[c] = merged[u];
                continue;
            }
            const std::uint32_t key = (std::uint32_t(merged[u]) << 16) | ownIndex[own];
            auto it = mergeMemo.find(key);
            if (it == mergeMemo.end()) {
                const int id = pool.intern(maxMerge(t.list(merged[u]), lists_[own]));
                if (id < 0) return nullptr;
                it = mergeMemo.emplace(key, std::uint16_t(id)).first;
            }
            merged[c] = it->second;
        }
    }
    for (std::uint32_t u : order)
        if (baseOf[u] < 0) baseOf[u] = std::int32_t(placer.leafBase());

    // Pack each slot's base and check into one word.
    const std::size_t size = std::max(placer.used(), placer.highestBase() + A + 1);
    if (size > FlatTrie::kMaxSlots) return nullptr;
    t.slots.assign(size, FlatTrie::kFree);
    t.merged.assign(size, 0);
    t.own.assign(size, 0);
    for (std::size_t i = 0; i < size; ++i) t.slots[i] = FlatTrie::pack(0, placer.check(i));
    for (std::uint32_t u : order) {
        const std::uint32_t s = slotOf[u];
        t.slots[s] = FlatTrie::pack(std::uint32_t(baseOf[u]), placer.check(s));
        t.merged[s] = merged[u];
        t.own[s] = ownIndex[own_[u]];
    }
    for (const ScoreRef& r : t.lists) t.longestList = std::max(t.longestList, r.length);
    t.lists.shrink_to_fit();
    t.pool.shrink_to_fit();
    return trie;
}

bool TrieBuilder::assignLabels(FlatTrie& t) const {
    // Labels 1, 2, ... in ascending code point order; 0 stands for "not in
    // the trie".
    CodePointTable<std::uint8_t> seen;
    std::vector<char32_t> letters;
    for (std::size_t i = 1; i < nodes_.size(); ++i) {
        const char32_t c = nodes_[i].letter;
        if (seen(c) == 0) {
            seen.set(c, 1);
            letters.push_back(c);
        }
    }
    if (letters.size() > FlatTrie::kMaxLabels) return false;
    std::sort(letters.begin(), letters.end());
    t.alphabet = std::move(letters);
    for (std::size_t i = 0; i < t.alphabet.size(); ++i)
        t.labels.set(t.alphabet[i], std::uint16_t(i + 1));
    t.labels.shrink();
    t.dotLabel = t.labels(U'.');
    return true;
}

Patterns TrieBuilder::persistent() const {
    // Children before parents: reverse breadth-first order.
    std::vector<std::uint32_t> order{0};
    for (std::size_t q = 0; q < order.size(); ++q)
        for (std::int32_t c = nodes_[order[q]].firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
            order.push_back(std::uint32_t(c));
    std::vector<Patterns> built(nodes_.size());
    for (std::size_t q = order.size(); q-- > 0;) {
        const std::uint32_t u = order[q];
        std::vector<std::pair<char32_t, Patterns>> kids;
        for (std::int32_t c = nodes_[u].firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
            kids.emplace_back(nodes_[std::size_t(c)].letter, std::move(built[std::size_t(c)]));
        std::sort(kids.begin(), kids.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        built[u] = makeNode(lists_[own_[u]], std::move(kids));
    }
    return std::move(built[0]);
}

Patterns TrieBuilder::finish() {
    if (auto flat = freeze()) return PatternsAccess::flat(std::move(flat), 0);
    return persistent();
}

const FlatTrie* flatRoot(const Patterns& trie) noexcept {
    return PatternsAccess::isFlat(trie) && PatternsAccess::slotOf(trie) == 0
               ? PatternsAccess::flatOf(trie).get()
               : nullptr;
}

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
        const Item item = stack.back();
        stack.pop_back();
        const Scores s = item.cursor.scores();
        builder.setScores(item.node, s);
        item.cursor.forEachChild([&](char32_t letter, PatternCursor c) {
            stack.push_back({c, builder.child(item.node, letter)});
        });
    }
    const Patterns compiled = builder.finish();
    return flatRoot(compiled) != nullptr ? PatternsAccess::flatOf(compiled) : nullptr;
}

}  // namespace Text::Hyphenation::detail
