/*
 * Keeps the exception words in an immutable tree that branches on a 64-bit hash of the word. A
 * hyphenated word is split into its bare key and a list of 0s and 1s; insertion then copies just
 * the nodes on the way to the place of change, so older tables stay as they were and share the
 * rest. Parsing and combining are repeated insertions, and a lookup follows the same hash bits
 * down. Hash order is of no use to a reader, so listing and rendering go through a sorted copy.
 */
#include "Text/Hyphenation/Exception.hpp"

#include <algorithm>
#include <bit>

#include "Text/Hyphenation/detail/Text.hpp"

namespace Text::Hyphenation {

namespace detail {

// A hash array mapped trie: inner nodes branch on six bits of the word's hash
// at a time; a bucket holds the entries whose whole hash is equal.
struct ExceptionNode {
    struct Entry {
        std::u32string word;
        Scores scores;
    };
    // Bit s is set when slot s has a child; `children` holds the occupied slots alone, in
    // ascending order.
    std::uint64_t bitmap = 0;                                    // inner node
    std::vector<std::shared_ptr<const ExceptionNode>> children;  // inner node
    std::uint64_t hash = 0;                                      // bucket
    std::vector<Entry> entries;                                  // bucket, never empty

    [[nodiscard]] bool bucket() const noexcept { return !entries.empty(); }
};

namespace {

constexpr unsigned kBits = 6;

// Insertion and lookup must share this function, or stored words are not found. Different words
// may still get one hash, which is why buckets compare the words themselves.
std::uint64_t hashWord(std::u32string_view word) noexcept {
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ word.size();
    for (char32_t c : word) {
        h ^= c;
        h *= 0x100000001B3ULL;
        h ^= h >> 32;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

// The low bits choose the slot nearest the root: hash 421 gives slot 37 at depth 0 (421 & 63) and
// slot 6 at depth 1 (421 >> 6). A shift of 64 or more would be undefined, hence the guard.
unsigned slotAt(std::uint64_t hash, unsigned depth) noexcept {
    const unsigned shift = depth * kBits;
    return shift >= 64 ? 0U : unsigned((hash >> shift) & 63U);
}

using NodePtr = std::shared_ptr<const ExceptionNode>;

NodePtr makeBucket(std::uint64_t hash, std::u32string word, Scores scores) {
    auto n = std::make_shared<ExceptionNode>();
    n->hash = hash;
    n->entries.push_back({std::move(word), std::move(scores)});
    return n;
}

// `node` with (word, scores) added; `added` tells whether the word was new.
// Depth is bounded by the hash width, so the recursion is shallow.
NodePtr insert(const NodePtr& node, unsigned depth, std::uint64_t hash, std::u32string_view word,
               const Scores& scores, bool& added) {
    if (!node) {
        added = true;
        return makeBucket(hash, std::u32string(word), scores);
    }
    if (node->bucket()) {
        if (node->hash == hash) {
            auto n = std::make_shared<ExceptionNode>(*node);
            for (auto& e : n->entries) {
                if (e.word == word) {
                    // The shorter list sets the length: {0,1,0,0} stored for "a--b" and {0,0,0}
                    // from "ab" leave {0,0,0}.
                    e.scores = zipMin(scores, e.scores);
                    added = false;
                    return n;
                }
            }
            n->entries.push_back({std::u32string(word), scores});
            added = true;
            return n;
        }
        // Two hashes meet: put the bucket below an inner node and go on.
        auto inner = std::make_shared<ExceptionNode>();
        // The old bucket goes under its own slot and the same depth is tried again. If both hashes
        // use that slot, the call descends and splits once more; as the hashes differ, some group
        // of bits parts them by depth 10.
        inner->bitmap = std::uint64_t(1) << slotAt(node->hash, depth);
        inner->children.push_back(node);
        return insert(inner, depth, hash, word, scores, added);
    }
    const std::uint64_t bit = std::uint64_t(1) << slotAt(hash, depth);
    // The set bits below the slot's own bit count the children in front of it. With slots 1, 2 and
    // 5 taken, slot 5 masks 0b100110 with 0b11111, finds two bits and uses children[2]. For a free
    // slot this is the insertion point that keeps slot order.
    const auto pos = std::size_t(std::popcount(node->bitmap & (bit - 1)));
    auto n = std::make_shared<ExceptionNode>(*node);
    if ((node->bitmap & bit) == 0) {
        n->bitmap |= bit;
        n->children.insert(n->children.begin() + std::ptrdiff_t(pos),
                           makeBucket(hash, std::u32string(word), scores));
        added = true;
    } else {
        n->children[pos] = insert(node->children[pos], depth + 1, hash, word, scores, added);
    }
    return n;
}

// The stack holds raw pointers, so the caller's `root` must keep the tree alive during the walk. A
// null root is the empty table.
template <class F>
void forEachEntry(const NodePtr& root, F&& f) {
    if (!root) return;
    std::vector<const ExceptionNode*> stack{root.get()};
    while (!stack.empty()) {
        const ExceptionNode* n = stack.back();
        stack.pop_back();
        if (n->bucket()) {
            for (const auto& e : n->entries) f(e.word, e.scores);
        } else {
            for (const auto& c : n->children) stack.push_back(c.get());
        }
    }
}

}  // namespace
}  // namespace detail

class ExceptionsAccess {
  public:
    // `size` must equal the number of entries under `root`: nothing recounts it, and the equality
    // test relies on it.
    static Exceptions make(std::shared_ptr<const detail::ExceptionNode> root, std::size_t size) {
        Exceptions t;
        t.root_ = std::move(root);
        t.size_ = size;
        return t;
    }
    static const std::shared_ptr<const detail::ExceptionNode>& root(const Exceptions& t) {
        return t.root_;
    }
};

Exceptions::Exceptions() noexcept = default;

std::size_t Exceptions::size() const noexcept { return size_; }

const Scores* Exceptions::find(std::u32string_view word) const noexcept {
    const detail::ExceptionNode* n = root_.get();
    if (n == nullptr) return nullptr;
    const std::uint64_t hash = detail::hashWord(word);
    // Every path ends at a bucket or an empty slot, so the loop needs no bound. Children are never
    // null, so checking the root is enough.
    for (unsigned depth = 0;; ++depth) {
        if (n->bucket()) {
            if (n->hash != hash) return nullptr;
            for (const auto& e : n->entries)
                if (e.word == word) return &e.scores;
            return nullptr;
        }
        const std::uint64_t bit = std::uint64_t(1) << detail::slotAt(hash, depth);
        if ((n->bitmap & bit) == 0) return nullptr;
        n = n->children[std::size_t(std::popcount(n->bitmap & (bit - 1)))].get();
    }
}

std::vector<std::pair<std::u32string, Scores>> Exceptions::entries() const {
    std::vector<std::pair<std::u32string, Scores>> out;
    out.reserve(size_);
    detail::forEachEntry(root_,
                         [&](const std::u32string& w, const Scores& s) { out.emplace_back(w, s); });
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

bool operator==(const Exceptions& a, const Exceptions& b) {
    // With equal counts, finding each word of `a` in `b` is enough, since `b` then has no room for
    // another word.
    if (a.size_ != b.size_) return false;
    if (a.root_ == b.root_) return true;
    bool equal = true;
    detail::forEachEntry(a.root_, [&](const std::u32string& w, const Scores& s) {
        if (!equal) return;
        const Scores* other = b.find(w);
        equal = other != nullptr && *other == s;
    });
    return equal;
}

Exceptions emptyExceptions() noexcept { return Exceptions(); }

Scores scoreException(std::u32string_view word) {
    Scores out;
    out.reserve(word.size() + 1);
    std::size_t i = 0;
    for (;;) {
        if (i >= word.size()) {
            out.push_back(0);
            return out;
        }
        // The hyphen's 1 replaces the 0 of the character after it, which the step of 2 skips:
        // "ta-ble" gives 0, 0, 1 for "-b", 0, 0 and the closing 0. In "a--b" the second hyphen is
        // skipped, so b adds a 0 of its own.
        if (word[i] == U'-') {
            out.push_back(1);
            // Going on after a final hyphen would add a closing 0 too many: {0,0,0,1,0} for
            // "abc-".
            if (i + 1 == word.size()) return out;
            i += 2;
        } else {
            out.push_back(0);
            ++i;
        }
    }
}

Exceptions addException(std::u32string_view word, const Exceptions& table) {
    std::u32string key;
    key.reserve(word.size());
    for (char32_t c : word)
        if (c != U'-') key.push_back(c);
    const Scores scores = scoreException(word);
    bool added = false;
    auto root =
        detail::insert(ExceptionsAccess::root(table), 0, detail::hashWord(key), key, scores, added);
    return ExceptionsAccess::make(std::move(root), table.size() + (added ? 1 : 0));
}

Exceptions parseExceptions(std::u32string_view text) {
    // Adding is commutative, so the lines go in as they come.
    Exceptions table;
    // Two lines for one word leave the breaks they share: "ta-ble" and then "table" store
    // {0,0,0,0,0,0}. An empty line stores the empty word with {0}.
    detail::forEachLine(text, [&](std::u32string_view line) { table = addException(line, table); });
    return table;
}

std::optional<Scores> lookupException(std::u32string_view word, const Exceptions& table) {
    if (const Scores* s = table.find(word)) return *s;
    return std::nullopt;
}

Scores zipMin(std::span<const std::int64_t> a, std::span<const std::int64_t> b) {
    const std::size_t n = std::min(a.size(), b.size());
    Scores out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = std::min(a[i], b[i]);
    return out;
}

Exceptions combine(const Exceptions& left, const Exceptions& right) {
    if (right.empty()) return left;
    if (left.empty()) return right;
    const auto& lroot = ExceptionsAccess::root(left);
    const auto& rroot = ExceptionsAccess::root(right);
    if (lroot == rroot) return left;
    // The pairwise minimum is symmetric: add the smaller table into the larger.
    const bool leftBigger = left.size() >= right.size();
    // A copy of the pointer: each insertion moves it to newly built nodes, while the walk below
    // reads the other table, so neither argument changes.
    auto root = leftBigger ? lroot : rroot;
    std::size_t size = leftBigger ? left.size() : right.size();
    detail::forEachEntry(leftBigger ? rroot : lroot, [&](const std::u32string& w, const Scores& s) {
        bool added = false;
        root = detail::insert(root, 0, detail::hashWord(w), w, s, added);
        if (added) ++size;
    });
    return ExceptionsAccess::make(std::move(root), size);
}

Exceptions operator|(const Exceptions& left, const Exceptions& right) {
    return combine(left, right);
}

Exceptions combine(std::span<const Exceptions> tables) {
    Exceptions result;
    // Runs from the last table to the first; the test comes before the decrement, so index 0 is
    // included and an empty span does nothing.
    for (std::size_t i = tables.size(); i-- > 0;) result = combine(tables[i], result);
    return result;
}

std::string showsPrec(int precedence, const Exceptions& table, std::string_view following) {
    std::string out;
    if (precedence >= 11) out.push_back('(');
    out += "Exceptions (fromList [";
    bool first = true;
    for (const auto& [word, scores] : table.entries()) {
        if (!first) out.push_back(',');
        first = false;
        out.push_back('(');
        detail::appendQuoted(out, word);
        out.push_back(',');
        detail::appendScores(out, scores);
        out.push_back(')');
    }
    out += "])";
    if (precedence >= 11) out.push_back(')');
    out += following;
    return out;
}

std::string show(const Exceptions& table, int precedence) { return showsPrec(precedence, table); }

std::string showList(std::span<const Exceptions> tables) { return detail::showListOf(tables); }

std::ostream& operator<<(std::ostream& out, const Exceptions& table) { return out << show(table); }

}  // namespace Text::Hyphenation
