#include "Text/Hyphenation/Pattern.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Text.hpp"
#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation {

// Builds handles from the internal forms.
class PatternsAccess {
  public:
    static Patterns node(std::shared_ptr<const detail::PatternNode> n) {
        Patterns p;
        p.node_ = std::move(n);
        return p;
    }
    static Patterns flat(std::shared_ptr<const detail::FlatTrie> f, std::uint32_t slot) {
        Patterns p;
        p.flat_ = std::move(f);
        p.slot_ = slot;
        return p;
    }
    static const std::shared_ptr<const detail::FlatTrie>& flatOf(const Patterns& p) {
        return p.flat_;
    }
    static bool isFlat(const Patterns& p) { return p.node_ == nullptr && p.flat_ != nullptr; }
    static std::uint32_t slotOf(const Patterns& p) { return p.slot_; }
    static std::shared_ptr<const detail::PatternNode>& nodeRef(Patterns& p) { return p.node_; }
};

namespace detail {

namespace {

bool isDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }

// scorePattern into a reusable buffer.
void scoreInto(std::u32string_view pattern, Scores& out) {
    out.resize(pattern.size() + 1);  // an upper bound
    std::int64_t* o = out.data();
    std::size_t i = 0, k = 0;
    const std::size_t size = pattern.size();
    for (;;) {
        if (i >= size) {
            o[k++] = 0;
            break;
        }
        const char32_t c = pattern[i];
        if (isDigit(c)) {
            o[k++] = std::int64_t(c - U'0');
            if (i + 1 == size) break;
            i += 2;
        } else {
            o[k++] = 0;
            ++i;
        }
    }
    out.resize(k);
}

void lettersInto(std::u32string_view pattern, std::u32string& out) {
    out.resize(pattern.size());
    std::size_t k = 0;
    for (char32_t c : pattern)
        if (!isDigit(c)) out[k++] = c;
    out.resize(k);
}

std::uint64_t hashScores(std::span<const std::int64_t> s) noexcept {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ s.size();
    for (std::int64_t v : s) {
        h ^= std::uint64_t(v);
        h *= 0xBF58476D1CE4E5B9ULL;
        h ^= h >> 29;
    }
    return h;
}

// The children of `p` as handles.
std::vector<std::pair<char32_t, Patterns>> childHandles(const Patterns& p) {
    std::vector<std::pair<char32_t, Patterns>> out;
    const PatternCursor c = PatternCursor::of(p);
    if (c.node != nullptr) return c.node->children;
    if (c.flat != nullptr) {
        const auto& owner = PatternsAccess::flatOf(p);
        c.forEachChild([&](char32_t letter, PatternCursor child) {
            out.emplace_back(letter, PatternsAccess::flat(owner, child.slot));
        });
    }
    return out;
}

bool sameNode(PatternCursor a, PatternCursor b) noexcept {
    return a.node == b.node && a.flat == b.flat && a.slot == b.slot;
}

bool isEmptyTrie(const Patterns& p) {
    const PatternCursor c = PatternCursor::of(p);
    return c.isNull() || (c.scoreCount() == 0 && c.leaf());
}

Patterns makeNode(Scores scores, std::vector<std::pair<char32_t, Patterns>> children) {
    return PatternsAccess::node(
        std::make_shared<PatternNode>(std::move(scores), std::move(children)));
}

// `p` with the child for `letter` set to `child`.
Patterns withChild(const Patterns& p, char32_t letter, Patterns child) {
    auto children = childHandles(p);
    auto it = std::lower_bound(children.begin(), children.end(), letter,
                               [](const auto& e, char32_t l) { return e.first < l; });
    if (it != children.end() && it->first == letter)
        it->second = std::move(child);
    else
        children.insert(it, {letter, std::move(child)});
    return makeNode(PatternCursor::of(p).scores(), std::move(children));
}

}  // namespace

PatternNode::~PatternNode() {
    // Unlink uniquely owned descendants into a work list so that destroying a
    // long chain never recurses more than one level.
    std::vector<std::shared_ptr<const PatternNode>> pending;
    auto take = [&pending](std::vector<std::pair<char32_t, Patterns>>& kids) {
        for (auto& entry : kids) {
            auto& ref = PatternsAccess::nodeRef(entry.second);
            if (ref && ref.use_count() == 1) pending.push_back(std::move(ref));
        }
    };
    take(children);
    while (!pending.empty()) {
        std::shared_ptr<const PatternNode> n = std::move(pending.back());
        pending.pop_back();
        // Sole owner: nobody else can observe the node while it is dismantled.
        // Every node is created non-const (makeNode, the builders), so taking
        // its children through the const handle is defined.
        take(const_cast<PatternNode&>(*n).children);
    }
}

Scores FlatTrie::list(std::uint16_t index) const {
    const ScoreRef& r = lists[index];
    Scores out(r.length, 0);
    for (std::size_t k = r.skip; k < r.length; ++k) out[k] = pool[r.offset + (k - r.skip)];
    return out;
}

Scores PatternCursor::scores() const {
    if (node != nullptr) return node->scores;
    if (flat != nullptr) return flat->list(flat->own[slot]);
    return {};
}

std::size_t PatternCursor::scoreCount() const noexcept {
    if (node != nullptr) return node->scores.size();
    if (flat != nullptr) return flat->lists[flat->own[slot]].length;
    return 0;
}

bool PatternCursor::child(char32_t letter, PatternCursor& out) const noexcept {
    if (node != nullptr) {
        const auto& kids = node->children;
        auto it = std::lower_bound(kids.begin(), kids.end(), letter,
                                   [](const auto& e, char32_t l) { return e.first < l; });
        if (it == kids.end() || it->first != letter) return false;
        out = of(it->second);
        return true;
    }
    if (flat != nullptr) {
        const std::int64_t t = flat->step(slot, flat->labels(letter));
        if (t < 0) return false;
        out = PatternCursor{nullptr, flat, std::uint32_t(t)};
        return true;
    }
    return false;
}

bool PatternCursor::leaf() const noexcept {
    if (node != nullptr) return node->children.empty();
    if (flat == nullptr) return true;
    bool any = false;
    const std::uint32_t base = flat->baseOf(slot);
    for (std::size_t label = 1; label <= flat->alphabet.size() && !any; ++label)
        any = flat->checkOf(std::uint32_t(base + label)) == label;
    return !any;
}

// ---------------------------------------------------------------------------
// TrieBuilder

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

    // Alphabet and labels, ascending by code point.
    {
        CodePointTable<std::uint8_t> seen;
        std::vector<char32_t> letters;
        for (std::size_t i = 1; i < count; ++i) {
            const char32_t c = nodes_[i].letter;
            if (seen(c) == 0) {
                seen.set(c, 1);
                letters.push_back(c);
            }
        }
        if (letters.size() > FlatTrie::kMaxLabels) return nullptr;
        std::sort(letters.begin(), letters.end());
        t.alphabet = std::move(letters);
        for (std::size_t i = 0; i < t.alphabet.size(); ++i)
            t.labels.set(t.alphabet[i], std::uint16_t(i + 1));
        t.labels.shrink();
        t.dotLabel = t.labels(U'.');
    }
    const std::size_t A = t.alphabet.size();

    // Score lists, each stored once.
    t.lists.emplace_back();
    std::unordered_map<std::string, std::uint16_t> known;
    auto intern = [&](std::span<const std::int64_t> s) -> int {
        if (s.empty()) return 0;
        std::string key(s.size(), '\0');
        for (std::size_t k = 0; k < s.size(); ++k) key[k] = char(std::uint8_t(s[k]));
        auto [it, fresh] = known.try_emplace(std::move(key), std::uint16_t(t.lists.size()));
        if (!fresh) return it->second;
        if (t.lists.size() >= FlatTrie::kMaxLists) return -1;
        ScoreRef r;
        r.length = std::uint32_t(s.size());
        while (r.skip < r.length && s[r.skip] == 0) ++r.skip;
        r.offset = std::uint32_t(t.pool.size());
        for (std::size_t k = r.skip; k < s.size(); ++k) t.pool.push_back(std::uint8_t(s[k]));
        // Zero-pad to a whole 16-byte block, so that lookups may merge 16 at a time.
        while ((t.pool.size() - r.offset) % 16 != 0) t.pool.push_back(0);
        t.lists.push_back(r);
        return it->second;
    };
    std::vector<std::uint16_t> ownIndex(lists_.size(), 0);
    for (std::size_t i = 1; i < lists_.size(); ++i) {
        const int id = intern(lists_[i]);
        if (id < 0) return nullptr;
        ownIndex[i] = std::uint16_t(id);
    }

    // Breadth-first order, merged lists along each path, and the double array.
    std::vector<std::uint32_t> order;
    order.reserve(count);
    order.push_back(0);
    std::vector<std::uint16_t> merged(count, 0);
    std::vector<std::uint32_t> slotOf(count, 0);
    std::unordered_map<std::uint32_t, std::uint16_t> mergeMemo;
    Scores scratch;

    std::vector<FlatSlot> slots;  // packed into t.slots at the end
    std::vector<std::uint8_t> baseTaken;
    slots.resize(std::max<std::size_t>(count + A + 1, 16));
    baseTaken.resize(slots.size(), 0);
    // Free slots form a doubly linked list, so that a search skips the
    // occupied ones; a slot at the head that keeps failing is dropped from
    // the list (it stays free, a hole), which keeps every search short.
    // Only free slots within kWindow of the highest used slot are searched.
    constexpr std::size_t kWindow = 256;
    std::vector<std::int32_t> nextFree, prevFree;
    std::vector<std::uint8_t> failures;
    std::vector<std::uint64_t> occupied;  // one bit per slot
    std::int32_t head = -1, tail = -1;
    auto grow = [&](std::size_t need) {
        if (need < slots.size()) return;
        const std::size_t old = slots.size();
        const std::size_t size = std::max(need + 1, old + old / 2);
        slots.resize(size);
        baseTaken.resize(size, 0);
        nextFree.resize(size, -1);
        prevFree.resize(size, -1);
        failures.resize(size, 0);
        occupied.resize(size / 64 + 2, 0);
        for (std::size_t f = std::max<std::size_t>(old, 1); f < size; ++f) {
            prevFree[f] = tail;
            if (tail >= 0)
                nextFree[std::size_t(tail)] = std::int32_t(f);
            else
                head = std::int32_t(f);
            tail = std::int32_t(f);
        }
    };
    auto unlink = [&](std::size_t f) {
        if (failures[f] == 255) return;  // not in the list any more
        failures[f] = 255;
        const std::int32_t p = prevFree[f], n = nextFree[f];
        if (p >= 0)
            nextFree[std::size_t(p)] = n;
        else
            head = n;
        if (n >= 0)
            prevFree[std::size_t(n)] = p;
        else
            tail = p;
        prevFree[f] = nextFree[f] = -1;
    };
    {
        const std::size_t initial = slots.size();
        slots.clear();
        grow(initial - 1);
    }
    // Slot 0 is the root. Its check stays kFree: no step lands there, since
    // every label is at least 1, and the base search starts at slot 1.
    std::size_t highest = 0;
    std::size_t highestBase = 0;
    std::vector<std::uint16_t> kids;
    std::vector<std::uint32_t> kidNodes;
    std::vector<std::uint32_t> leaves;

    merged[0] = ownIndex[own_[0]];
    for (std::size_t q = 0; q < order.size(); ++q) {
        const std::uint32_t u = order[q];
        const std::uint32_t s = slotOf[u];
        slots[s].merged = merged[u];
        kids.clear();
        kidNodes.clear();
        for (std::int32_t c = nodes_[u].firstChild; c >= 0; c = nodes_[std::size_t(c)].next)
            kidNodes.push_back(std::uint32_t(c));
        if (kidNodes.empty()) {
            leaves.push_back(s);
            continue;
        }
        std::sort(kidNodes.begin(), kidNodes.end(), [&](std::uint32_t a, std::uint32_t b) {
            return nodes_[a].letter < nodes_[b].letter;
        });
        for (std::uint32_t c : kidNodes) kids.push_back(t.labels(nodes_[c].letter));

        // The children as a bit mask relative to the first one.
        const std::size_t span = std::size_t(kids.back() - kids[0]);
        std::uint64_t mask = 0;
        if (span < 64)
            for (std::uint16_t l : kids) mask |= std::uint64_t(1) << (l - kids[0]);
        // The lowest free base that fits every child.
        std::size_t base = 0;
        for (std::int32_t f = head;;) {
            if (f < 0) {
                grow(slots.size());
                f = head;
                continue;
            }
            const auto fu = std::size_t(f);
            const std::int32_t next = nextFree[fu];
            if (fu + kWindow < highest) {  // far behind the frontier: leave it
                unlink(fu);
                f = next;
                continue;
            }
            bool fits = fu >= kids[0] && !baseTaken[fu - kids[0]];
            if (fits) {
                base = fu - kids[0];
                if (base + kids.back() + 64 >= slots.size()) grow(base + kids.back() + 64);
                if (span < 64) {
                    // Occupancy of the 64 slots from the first child's on.
                    const std::size_t w = fu >> 6, b = fu & 63U;
                    std::uint64_t window = occupied[w] >> b;
                    if (b != 0) window |= occupied[w + 1] << (64 - b);
                    fits = (window & mask) == 0;
                } else {
                    for (std::size_t k = 1; k < kids.size() && fits; ++k)
                        fits = slots[base + kids[k]].check == FlatTrie::kFree;
                }
            }
            if (fits) break;
            if (f == head && ++failures[fu] > 16) unlink(fu);  // never reaches 255 here
            f = next;
        }
        if (base + A >= FlatTrie::kMaxSlots) return nullptr;
        slots[s].base = std::int32_t(base);
        baseTaken[base] = 1;
        highestBase = std::max(highestBase, base);
        for (std::size_t k = 0; k < kids.size(); ++k) {
            const std::uint32_t c = kidNodes[k];
            const std::size_t cs = base + kids[k];
            slots[cs].check = kids[k];
            occupied[cs >> 6] |= std::uint64_t(1) << (cs & 63U);
            unlink(cs);
            highest = std::max(highest, cs);
            slotOf[c] = std::uint32_t(cs);
            order.push_back(c);
            // Merged list of the child's path.
            const std::uint32_t own = own_[c];
            if (own == 0) {
                merged[c] = merged[u];
            } else {
                const std::uint32_t key = (std::uint32_t(merged[u]) << 16) | ownIndex[own];
                auto it = mergeMemo.find(key);
                if (it != mergeMemo.end()) {
                    merged[c] = it->second;
                } else {
                    scratch = maxMerge(t.list(merged[u]), lists_[own]);
                    const int id = intern(scratch);
                    if (id < 0) return nullptr;
                    merged[c] = std::uint16_t(id);
                    mergeMemo.emplace(key, std::uint16_t(id));
                }
            }
        }
    }

    // Leaves get unused bases too, so that no step from a leaf can land on a
    // slot whose label happens to match.
    std::size_t nextBase = 0;
    for (std::uint32_t s : leaves) {
        while (nextBase < baseTaken.size() && baseTaken[nextBase]) ++nextBase;
        if (nextBase >= baseTaken.size()) baseTaken.resize(nextBase + 1, 0);
        baseTaken[nextBase] = 1;
        slots[s].base = std::int32_t(nextBase);
        highestBase = std::max(highestBase, nextBase);
    }
    const std::size_t size = std::max(highest + 1, highestBase + A + 1);
    if (size > FlatTrie::kMaxSlots) return nullptr;
    slots.resize(size);
    t.slots.resize(size);
    t.merged.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        t.slots[i] = (std::uint32_t(slots[i].base) << 10) | slots[i].check;
        t.merged[i] = slots[i].merged;
    }
    t.own.assign(size, 0);
    for (std::uint32_t u : order) t.own[slotOf[u]] = ownIndex[own_[u]];
    for (const ScoreRef& r : t.lists) t.longestList = std::max(t.longestList, r.length);
    t.lists.shrink_to_fit();
    t.pool.shrink_to_fit();
    return trie;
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

Scores lookupGeneric(std::u32string_view word, const Patterns& trie) {
    const std::size_t L = word.size() + 2;
    auto at = [&](std::size_t k) { return (k == 0 || k == L - 1) ? U'.' : word[k - 1]; };
    // Entries below L are covered by the zeros in front of the root's list.
    Scores combined(L, 0);
    auto apply = [&](std::size_t shift, PatternCursor c) {
        const std::size_t count = c.scoreCount();
        if (count == 0) return;
        const Scores s = c.scores();
        if (combined.size() < shift + count)
            combined.resize(shift + count, std::numeric_limits<std::int64_t>::min());
        for (std::size_t k = 0; k < count; ++k)
            combined[shift + k] = std::max(combined[shift + k], s[k]);
    };
    const PatternCursor root = PatternCursor::of(trie);
    for (std::size_t i = 0; i < L; ++i) {
        PatternCursor node = root;
        apply(i, node);
        for (std::size_t k = i; k < L; ++k) {
            PatternCursor next;
            if (!node.child(at(k), next)) break;
            node = next;
            apply(i, node);
        }
    }
    apply(L, root);
    return combined;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Public operations

using detail::PatternCursor;

Patterns::Patterns() noexcept = default;

Patterns::Patterns(Scores scores, const std::map<char32_t, Patterns>& children)
    : node_(std::make_shared<detail::PatternNode>(
          std::move(scores),
          std::vector<std::pair<char32_t, Patterns>>(children.begin(), children.end()))) {}

Scores Patterns::patternsScores() const { return PatternCursor::of(*this).scores(); }

std::map<char32_t, Patterns> Patterns::patternsChildren() const {
    auto kids = detail::childHandles(*this);
    return {std::make_move_iterator(kids.begin()), std::make_move_iterator(kids.end())};
}

std::optional<Patterns> Patterns::patternsChild(char32_t letter) const {
    if (node_ != nullptr) {
        // The stored handle itself, found by one search.
        const auto& kids = node_->children;
        auto it = std::lower_bound(kids.begin(), kids.end(), letter,
                                   [](const auto& e, char32_t l) { return e.first < l; });
        if (it == kids.end() || it->first != letter) return std::nullopt;
        return it->second;
    }
    PatternCursor c;
    if (!PatternCursor::of(*this).child(letter, c)) return std::nullopt;
    return PatternsAccess::flat(flat_, c.slot);
}

bool operator==(const Patterns& a, const Patterns& b) {
    std::vector<std::pair<PatternCursor, PatternCursor>> stack{
        {PatternCursor::of(a), PatternCursor::of(b)}};
    std::vector<std::pair<char32_t, PatternCursor>> ka, kb;
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        stack.pop_back();
        if (detail::sameNode(x, y)) continue;
        if (x.scoreCount() != y.scoreCount() || x.scores() != y.scores()) return false;
        ka.clear();
        kb.clear();
        x.forEachChild([&](char32_t l, PatternCursor c) { ka.emplace_back(l, c); });
        y.forEachChild([&](char32_t l, PatternCursor c) { kb.emplace_back(l, c); });
        if (ka.size() != kb.size()) return false;
        for (std::size_t i = 0; i < ka.size(); ++i) {
            if (ka[i].first != kb[i].first) return false;
            stack.emplace_back(ka[i].second, kb[i].second);
        }
    }
    return true;
}

Scores patternsScores(const Patterns& trie) { return trie.patternsScores(); }
std::map<char32_t, Patterns> patternsChildren(const Patterns& trie) {
    return trie.patternsChildren();
}
Patterns emptyPatterns() noexcept { return Patterns(); }

Scores scorePattern(std::u32string_view pattern) {
    Scores out;
    detail::scoreInto(pattern, out);
    return out;
}

std::u32string patternLetters(std::u32string_view pattern) {
    std::u32string out;
    detail::lettersInto(pattern, out);
    return out;
}

Patterns insertPattern(std::u32string_view pattern, const Patterns& trie) {
    const std::u32string letters = patternLetters(pattern);
    Scores scores = scorePattern(pattern);
    // The existing part of the path, top down.
    std::vector<Patterns> path{trie};
    while (path.size() <= letters.size()) {
        auto next = path.back().patternsChild(letters[path.size() - 1]);
        if (!next) break;
        path.push_back(std::move(*next));
    }
    const std::size_t depth = path.size() - 1;  // letters matched
    Patterns built;
    if (depth == letters.size()) {
        built = detail::makeNode(std::move(scores), detail::childHandles(path.back()));
    } else {
        built = detail::makeNode(std::move(scores), {});
        for (std::size_t k = letters.size() - 1; k > depth; --k)
            built = detail::makeNode({}, {{letters[k], std::move(built)}});
        built = detail::withChild(path[depth], letters[depth], std::move(built));
    }
    for (std::size_t k = depth; k-- > 0;)
        built = detail::withChild(path[k], letters[k], std::move(built));
    return built;
}

Patterns parsePatterns(std::u32string_view text) {
    detail::TrieBuilder builder;
    builder.addLines(text);
    return builder.finish();
}

Scores lookupPattern(std::u32string_view word, const Patterns& trie) {
    Scores combined;
    if (const detail::FlatTrie* flat = detail::flatRoot(trie)) {
        const std::size_t L = word.size() + 2;
        std::vector<std::uint16_t> labels(L + 1, 0);
        labels[0] = labels[L - 1] = flat->labels(U'.');
        for (std::size_t k = 0; k < word.size(); ++k) labels[k + 1] = flat->labels(word[k]);
        std::vector<std::uint8_t> bytes(L + flat->longestList + 16, 0);
        const std::size_t end = flat->combine(labels.data(), L, bytes.data());
        combined.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(end));
    } else {
        combined = detail::lookupGeneric(word, trie);
    }
    if (combined.empty())
        throw Error("lookupPattern.scores0: Impossible (" + encodeUtf8(word) + ")");
    if (combined.size() == 1)
        throw Error("lookupPattern.scores1: Impossible (" + encodeUtf8(word) + ")");
    return Scores(combined.begin() + 1, combined.end() - 1);
}

Scores maxMerge(std::span<const std::int64_t> a, std::span<const std::int64_t> b) {
    if (a.size() < b.size()) std::swap(a, b);
    Scores out(a.begin(), a.end());
    for (std::size_t i = 0; i < b.size(); ++i) out[i] = std::max(out[i], b[i]);
    return out;
}

Patterns combine(const Patterns& left, const Patterns& right) {
    // Depth first with an explicit stack: each frame merges one pair of nodes
    // whose children are merged by the frames above it.
    struct Frame {
        Patterns a, b;
        std::vector<std::pair<char32_t, Patterns>> kids;
        std::vector<std::tuple<std::size_t, Patterns, Patterns>> pending;
        std::size_t next = 0;
    };
    auto trivial = [](const Patterns& a, const Patterns& b) -> std::optional<Patterns> {
        if (detail::sameNode(PatternCursor::of(a), PatternCursor::of(b))) return a;
        if (detail::isEmptyTrie(b)) return a;
        if (detail::isEmptyTrie(a)) return b;
        return std::nullopt;
    };
    auto open = [](const Patterns& a, const Patterns& b) {
        Frame f{a, b, {}, {}, 0};
        auto ka = detail::childHandles(a);
        auto kb = detail::childHandles(b);
        std::size_t i = 0, j = 0;
        while (i < ka.size() || j < kb.size()) {
            if (j == kb.size() || (i < ka.size() && ka[i].first < kb[j].first)) {
                f.kids.push_back(std::move(ka[i++]));
            } else if (i == ka.size() || kb[j].first < ka[i].first) {
                f.kids.push_back(std::move(kb[j++]));
            } else {
                f.pending.emplace_back(f.kids.size(), std::move(ka[i].second),
                                       std::move(kb[j].second));
                f.kids.emplace_back(ka[i].first, Patterns());
                ++i;
                ++j;
            }
        }
        return f;
    };
    if (auto t = trivial(left, right)) return *t;
    std::vector<Frame> stack;
    stack.push_back(open(left, right));
    for (;;) {
        Frame& top = stack.back();
        if (top.next < top.pending.size()) {
            auto& [index, a, b] = top.pending[top.next++];
            if (auto t = trivial(a, b)) {
                top.kids[index].second = std::move(*t);
            } else {
                Frame f = open(a, b);
                stack.push_back(std::move(f));
            }
            continue;
        }
        Patterns done = detail::makeNode(
            maxMerge(PatternCursor::of(top.a).scores(), PatternCursor::of(top.b).scores()),
            std::move(top.kids));
        stack.pop_back();
        if (stack.empty()) return done;
        Frame& parent = stack.back();
        parent.kids[std::get<0>(parent.pending[parent.next - 1])].second = std::move(done);
    }
}

Patterns operator|(const Patterns& left, const Patterns& right) { return combine(left, right); }

Patterns combine(std::span<const Patterns> tries) {
    Patterns result;
    for (std::size_t i = tries.size(); i-- > 0;) result = combine(tries[i], result);
    return result;
}

std::string showsPrec(int precedence, const Patterns& trie, std::string_view following) {
    std::string out;
    // Each stack entry is a node still to close, with its children left.
    struct Frame {
        std::vector<std::pair<char32_t, PatternCursor>> kids;
        std::size_t next = 0;
    };
    auto openNode = [&out](PatternCursor c, bool parens) {
        if (parens) out.push_back('(');
        out += "Patterns ";
        detail::appendScores(out, c.scores());
        out += " (fromList [";
        Frame f;
        c.forEachChild([&](char32_t l, PatternCursor k) { f.kids.emplace_back(l, k); });
        return f;
    };
    const bool outer = precedence >= 11;
    std::vector<Frame> stack;
    stack.push_back(openNode(PatternCursor::of(trie), outer));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.kids.size()) {
            const auto [letter, child] = top.kids[top.next];
            if (top.next != 0) out.push_back(',');
            ++top.next;
            out.push_back('(');
            detail::appendQuoted(out, std::u32string_view(&letter, 1), U'\'');
            out.push_back(',');
            Frame f = openNode(child, false);
            stack.push_back(std::move(f));
            continue;
        }
        out += "])";
        stack.pop_back();
        if (!stack.empty()) out.push_back(')');  // closes the (letter,child) pair
    }
    if (outer) out.push_back(')');
    out += following;
    return out;
}

std::string show(const Patterns& trie, int precedence) { return showsPrec(precedence, trie); }

std::string showList(std::span<const Patterns> tries) { return detail::showListOf(tries); }

std::ostream& operator<<(std::ostream& out, const Patterns& trie) { return out << show(trie); }

}  // namespace Text::Hyphenation
