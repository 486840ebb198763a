// The pattern trie's persistent operations: building nodes, inserting,
// combining, comparing.
#include "Text/Hyphenation/Pattern.hpp"

#include <algorithm>
#include <optional>
#include <tuple>

#include "Text/Hyphenation/detail/PatternNodes.hpp"

namespace Text::Hyphenation {

namespace detail {

namespace {
// ASCII digits only: any other numeral, such as U+0661, counts as a letter here and so takes its
// own place in the trie.
bool isDigit(char32_t c) noexcept { return c >= U'0' && c <= U'9'; }
}  // namespace

// Each step writes one score and consumes one character, or two when a digit takes the letter
// behind it, so size + 1 slots are enough, the last for the closing 0. "hen5at" gives 0, 0, 0 for
// h, e, n, then 5 for a, 0 for t and 0 at the end: one entry more than its five letters.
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
            // A digit in last place is the score behind the last letter, so the closing 0 must not
            // follow it: "a1" gives {0,1}, not {0,1,0}.
            if (i + 1 == size) break;
            i += 2;
        } else {
            o[k++] = 0;
            ++i;
        }
    }
    out.resize(k);
}

// Drops every digit, even one that `scoreInto` skips as a letter. For "a12b" that leaves two
// letters but four scores, so the score count is not always the letter count plus one.
void lettersInto(std::u32string_view pattern, std::u32string& out) {
    out.resize(pattern.size());
    std::size_t k = 0;
    for (char32_t c : pattern)
        if (!isDigit(c)) out[k++] = c;
    out.resize(k);
}

// The children of `p` as handles.
std::vector<std::pair<char32_t, Patterns>> childHandles(const Patterns& p) {
    // The result is a fresh vector that callers may change or move from without touching the trie.
    // Handles into a flat trie share ownership of the whole of it, and the empty trie gives no
    // children.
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

// Compares identity, not content: true means the same stored node, while false says nothing, since
// equal subtries may be stored twice.
bool sameNode(PatternCursor a, PatternCursor b) noexcept {
    return a.node == b.node && a.flat == b.flat && a.slot == b.slot;
}

// A node made for the pattern "" holds the score list {0}, so it is not empty in this sense.
bool isEmptyTrie(const Patterns& p) {
    const PatternCursor c = PatternCursor::of(p);
    return c.isNull() || (c.scoreCount() == 0 && c.leaf());
}

// `children` must ascend by letter without duplicates, because `patternsChild` searches them by
// halving and `combine` merges them in order. The node is created non-const, which the
// destructor's const_cast relies on.
Patterns makeNode(Scores scores, std::vector<std::pair<char32_t, Patterns>> children) {
    return PatternsAccess::node(
        std::make_shared<PatternNode>(std::move(scores), std::move(children)));
}

// `p` with the child for `letter` set to `child`.
Patterns withChild(const Patterns& p, char32_t letter, Patterns child) {
    auto children = childHandles(p);
    // The lower bound is either the entry to replace or the place where inserting keeps the
    // letters ascending.
    auto it = std::lower_bound(children.begin(), children.end(), letter,
                               [](const auto& e, char32_t l) { return e.first < l; });
    if (it != children.end() && it->first == letter)
        it->second = std::move(child);
    else
        children.insert(it, {letter, std::move(child)});
    return makeNode(PatternCursor::of(p).scores(), std::move(children));
}

PatternNode::~PatternNode() {
    // Unlink uniquely owned descendants into a work list so that destroying a
    // long chain never recurses more than one level.
    std::vector<std::shared_ptr<const PatternNode>> pending;
    auto take = [&pending](std::vector<std::pair<char32_t, Patterns>>& kids) {
        for (auto& entry : kids) {
            // A count of 1 means that this entry is the only owner. A shared subtree stays where
            // it is and merely loses one reference when the vector goes.
            auto& ref = PatternsAccess::nodeRef(entry.second);
            if (ref && ref.use_count() == 1) pending.push_back(std::move(ref));
        }
    };
    take(children);
    // Each `n` dies at the end of its round with its solely owned children already moved to
    // `pending`, so its own destructor finds nothing left to unlink.
    while (!pending.empty()) {
        std::shared_ptr<const PatternNode> n = std::move(pending.back());
        pending.pop_back();
        // Sole owner: nobody else can observe the node while it is dismantled.
        // Every node is created non-const (makeNode, the builders), so taking
        // its children through the const handle is defined.
        take(const_cast<PatternNode&>(*n).children);
    }
}

}  // namespace detail

using detail::PatternCursor;

Patterns::Patterns() noexcept = default;

// The map iterates in ascending order of letters, which gives the child vector the order that the
// searches need.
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
    // An explicit stack of node pairs replaces recursion, so a deep trie cannot exhaust the call
    // stack. Pairs that are the same node are skipped whole, which makes comparing tries that
    // share subtrees cheap.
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
        // Equal counts must be settled first, because the loop indexes `kb` by the size of `ka`.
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

// `path[k]` is the node reached after k letters. With "hen" present and "hen5at" inserted, h, e
// and n match, so depth is 3. The new leaf for t is wrapped in a node reached by a, that node is
// hung on `path[3]`, and the nodes above are then copied up to the root.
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
        // The node exists already: its scores are replaced but its children stay, so longer
        // patterns survive. A pattern without letters lands here at the root.
        built = detail::makeNode(std::move(scores), detail::childHandles(path.back()));
    } else {
        built = detail::makeNode(std::move(scores), {});
        // `letters` is not empty in this branch, since depth is below its size, so the unsigned
        // subtraction cannot wrap.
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

Scores maxMerge(std::span<const std::int64_t> a, std::span<const std::int64_t> b) {
    // Swaps only the local views, so that `a` is the longer one and `b[i]` stays in range. {0,3}
    // and {2,1,4} change places, and the result is {2,3,4}.
    if (a.size() < b.size()) std::swap(a, b);
    Scores out(a.begin(), a.end());
    for (std::size_t i = 0; i < b.size(); ++i) out[i] = std::max(out[i], b[i]);
    return out;
}

// `kids` collects the merged children in letter order, `pending` lists the pairs still to merge
// with their index in `kids`, and `next` counts the pairs already taken up.
Patterns combine(const Patterns& left, const Patterns& right) {
    // Depth first with an explicit stack: each frame merges one pair of nodes
    // whose children are merged by the frames above it.
    struct Frame {
        Patterns a, b;
        std::vector<std::pair<char32_t, Patterns>> kids;
        std::vector<std::tuple<std::size_t, Patterns, Patterns>> pending;
        std::size_t next = 0;
    };
    // These cases need no new node: the result is one of the arguments itself, which is how
    // unchanged subtrees come to be shared.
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
        // Merges two ascending lists. Children h, n and a, h give `kids` a, h, n, with h pending
        // at index 1. The end tests come first so that neither list is read past its end.
        while (i < ka.size() || j < kb.size()) {
            if (j == kb.size() || (i < ka.size() && ka[i].first < kb[j].first)) {
                f.kids.push_back(std::move(ka[i++]));
            } else if (i == ka.size() || kb[j].first < ka[i].first) {
                f.kids.push_back(std::move(kb[j++]));
            } else {
                f.pending.emplace_back(f.kids.size(), std::move(ka[i].second),
                                       std::move(kb[j].second));
                // The placeholder holds the letter's position, so indices stored in `pending` stay
                // valid while later children are appended.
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
                // Pushing may move the frames and leave `top` dangling, so the loop starts over
                // and fetches it again.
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
        // `next` was advanced when the child frame was opened, so the pair just finished is the
        // one before it.
        parent.kids[std::get<0>(parent.pending[parent.next - 1])].second = std::move(done);
    }
}

Patterns operator|(const Patterns& left, const Patterns& right) { return combine(left, right); }

Patterns combine(std::span<const Patterns> tries) {
    Patterns result;
    // Folds from the last trie to the first: for three tries, t3 comes first, then t2 | t3, then
    // t1 | (t2 | t3). The test decrements after comparing, so an empty span leaves the empty trie.
    for (std::size_t i = tries.size(); i-- > 0;) result = combine(tries[i], result);
    return result;
}

}  // namespace Text::Hyphenation
