// Packed rules: the writer and the validating reader.
//
// Layout (numbers are unsigned LEB128 varints; signed ones zigzag-coded):
//
//     "TXHY" 1                      magic and version
//     leftMin rightMin              signed
//     characters exceptions licence each a length and its UTF-8 bytes
//     A, A code points              the alphabet, ascending, as gaps
//     D, D tables of lists          table d: the lists of the nodes d
//                                   letters deep, each a length and its
//                                   signed entries, the most used first
//     root                          the root's list (0: empty, k: the k-th
//                                   of table 0)
//     E, E entries                  the trie's nodes that end a path or
//                                   carry a list, depth first, children in
//                                   ascending order: each the number of
//                                   labels it shares with the entry before,
//                                   its further labels (1..A) and a 0
//     E lists                       each entry's list in the table of its
//                                   depth, as for the root
//
// Numbering the lists by depth and use keeps most numbers to a few values,
// which compression turns into a few bits.
#include "Text/Hyphenation/Packed.hpp"

#include <algorithm>
#include <map>
#include <vector>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Exception.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"
#include "Text/Hyphenation/detail/Text.hpp"
#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation {

namespace {

constexpr std::string_view kMagic = "TXHY";
constexpr std::uint8_t kVersion = 1;

std::uint64_t zigzag(std::int64_t v) noexcept {
    return (std::uint64_t(v) << 1) ^ (v < 0 ? ~std::uint64_t(0) : 0);
}
std::int64_t unzigzag(std::uint64_t u) noexcept {
    return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
}

void putNumber(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out += char(v | 0x80);
        v >>= 7;
    }
    out += char(v);
}
void putText(std::string& out, std::string_view text) {
    putNumber(out, text.size());
    out += text;
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    [[noreturn]] void fail(std::string_view what) const { failAt(at_, what); }
    /// Raises the error for the item that starts at byte `at`.
    [[noreturn]] static void failAt(std::size_t at, std::string_view what) {
        std::string message = "damaged packed rules: ";
        message += what;
        message += " (byte ";
        detail::appendDecimal(message, std::int64_t(at));
        message += ')';
        throw Error(message);
    }
    [[nodiscard]] std::size_t offset() const noexcept { return at_; }
    [[nodiscard]] std::size_t left() const noexcept { return bytes_.size() - at_; }

    std::string_view take(std::size_t n) {
        if (n > left()) fail("the data ends early");
        const std::string_view part = bytes_.substr(at_, n);
        at_ += n;
        return part;
    }
    std::uint64_t number() {
        std::uint64_t v = 0;
        for (unsigned shift = 0;; shift += 7) {
            if (at_ == bytes_.size()) fail("the data ends early");
            const auto b = std::uint8_t(bytes_[at_]);
            if (shift == 63 && b > 1) fail("a number too large");
            ++at_;
            v |= std::uint64_t(b & 0x7FU) << shift;
            if ((b & 0x80U) == 0) return v;
        }
    }
    std::int64_t signedNumber() { return unzigzag(number()); }
    /// A count of items that take at least one byte each: never more than
    /// the bytes left, so that nothing is reserved for data that is not there.
    std::size_t count() {
        const std::uint64_t n = number();
        if (n > left()) fail("a count larger than the data");
        return std::size_t(n);
    }
    /// A number at most `limit`.
    std::uint32_t below(std::uint64_t limit, std::string_view what) {
        const std::size_t at = at_;
        const std::uint64_t n = number();
        if (n > limit) failAt(at, what);
        return std::uint32_t(n);
    }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The entries of a trie, depth first, with the lists of each depth numbered
// by how often they are used there (the most used first).
struct TrieEntries {
    std::vector<char32_t> alphabet;
    std::vector<std::vector<Scores>> tables;  // per depth: list k + 1
    std::uint32_t root = 0;
    std::string paths;  // the entries' shared counts and labels
    std::vector<std::uint32_t> own;
};

TrieEntries entriesOf(const Patterns& trie) {
    using detail::PatternCursor;
    struct Item {
        PatternCursor cursor;
        std::size_t depth;
        char32_t letter;
    };
    struct Node {
        std::size_t depth;
        char32_t letter;
        Scores scores;
        bool leaf;
    };
    // Depth first, children ascending.
    std::vector<Node> nodes;
    std::vector<Item> stack{{PatternCursor::of(trie), 0, 0}};
    std::vector<Item> children;
    std::map<char32_t, std::uint32_t> letters;
    while (!stack.empty()) {
        const Item item = stack.back();
        stack.pop_back();
        children.clear();
        if (!item.cursor.isNull())
            item.cursor.forEachChild([&](char32_t letter, PatternCursor child) {
                children.push_back({child, item.depth + 1, letter});
            });
        nodes.push_back({item.depth, item.letter,
                         item.cursor.isNull() ? Scores() : item.cursor.scores(), children.empty()});
        if (item.depth > 0) letters.emplace(item.letter, 0);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }

    TrieEntries e;
    std::uint32_t label = 0;
    for (auto& [letter, l] : letters) {
        l = ++label;
        e.alphabet.push_back(letter);
    }
    std::vector<std::map<Scores, std::size_t>> uses;
    for (const Node& n : nodes) {
        if (n.scores.empty()) continue;
        if (uses.size() <= n.depth) uses.resize(n.depth + 1);
        ++uses[n.depth][n.scores];
    }
    std::vector<std::map<Scores, std::uint32_t>> number(uses.size());
    e.tables.resize(uses.size());
    for (std::size_t d = 0; d < uses.size(); ++d) {
        std::vector<std::pair<std::size_t, const Scores*>> byUse;
        for (const auto& [s, n] : uses[d]) byUse.emplace_back(n, &s);
        std::stable_sort(byUse.begin(), byUse.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [n, s] : byUse) {
            e.tables[d].push_back(*s);
            number[d].emplace(*s, std::uint32_t(e.tables[d].size()));
        }
    }
    auto numberOf = [&](const Node& n) {
        return n.scores.empty() ? 0 : number[n.depth].at(n.scores);
    };

    e.root = numberOf(nodes.front());
    std::vector<std::uint32_t> path;  // labels of the current node
    std::size_t shared = 0;           // labels in common with the last entry
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        path.resize(n.depth - 1);
        path.push_back(letters.at(n.letter));
        // The path up to the parent is the last entry's up to `shared`.
        shared = std::min(shared, n.depth - 1);
        if (!n.leaf && n.scores.empty()) continue;
        putNumber(e.paths, shared);
        for (std::size_t k = shared; k < path.size(); ++k) putNumber(e.paths, path[k]);
        e.paths += '\0';
        e.own.push_back(numberOf(n));
        shared = n.depth;
    }
    return e;
}

}  // namespace

PackedRules languageRules(Language language) {
    PackedRules r;
    const Hyphenator& h = languageHyphenator(language);
    auto file = [language](std::string_view kind) {
        return detail::readEmbeddedBytes(detail::languageFileName(language, kind));
    };
    r.characters = file("chr");
    r.patterns = h.hyphenatorPatterns();
    r.exceptions = file("hyp");
    r.leftMin = h.hyphenatorLeftMin();
    r.rightMin = h.hyphenatorRightMin();
    r.licence = file("lic");
    return r;
}

std::string packRules(const PackedRules& rules) {
    const TrieEntries e = entriesOf(rules.patterns);
    std::string out(kMagic);
    out += char(kVersion);
    putNumber(out, zigzag(rules.leftMin));
    putNumber(out, zigzag(rules.rightMin));
    putText(out, rules.characters);
    putText(out, rules.exceptions);
    putText(out, rules.licence);
    putNumber(out, e.alphabet.size());
    char32_t last = 0;
    for (char32_t c : e.alphabet) {
        putNumber(out, c - last);
        last = c;
    }
    putNumber(out, e.tables.size());
    for (const std::vector<Scores>& table : e.tables) {
        putNumber(out, table.size());
        for (const Scores& s : table) {
            putNumber(out, s.size());
            for (std::int64_t v : s) putNumber(out, zigzag(v));
        }
    }
    putNumber(out, e.root);
    putNumber(out, e.own.size());
    out += e.paths;
    for (std::uint32_t k : e.own) putNumber(out, k);
    return out;
}

PackedRules unpackRules(std::string_view bytes) {
    Reader in(bytes);
    if (bytes.size() < kMagic.size() + 1 || bytes.substr(0, kMagic.size()) != kMagic)
        in.fail("not a packed rules file");
    in.take(kMagic.size());
    if (const auto version = std::uint8_t(in.take(1)[0]); version != kVersion)
        in.fail("version " + std::to_string(version) + " is not known");
    PackedRules r;
    r.leftMin = in.signedNumber();
    r.rightMin = in.signedNumber();
    r.characters = in.take(in.count());
    r.exceptions = in.take(in.count());
    r.licence = in.take(in.count());

    detail::TrieBuilder builder;
    std::vector<char32_t> alphabet(in.count());
    for (std::size_t k = 0; k < alphabet.size(); ++k) {
        const std::size_t at = in.offset();
        const std::uint64_t gap = in.number();
        const std::uint64_t c = (k == 0 ? 0 : std::uint64_t(alphabet[k - 1])) + gap;
        if ((k > 0 && gap == 0) || c > 0xFFFFFFFFULL)
            Reader::failAt(at, "an alphabet out of order");
        alphabet[k] = char32_t(c);
    }
    // Per depth: the builder's number of each list of the table.
    std::vector<std::vector<std::uint32_t>> tables(in.count());
    Scores scores;
    for (std::vector<std::uint32_t>& table : tables) {
        table.resize(in.count() + 1, 0);
        for (std::size_t k = 1; k < table.size(); ++k) {
            scores.resize(in.count());
            for (std::int64_t& v : scores) v = in.signedNumber();
            table[k] = builder.addList(scores);
        }
    }
    auto list = [&](std::size_t depth) {
        const std::size_t size = depth < tables.size() ? tables[depth].size() - 1 : 0;
        const std::uint32_t k = in.below(size, "a list number out of range");
        return k == 0 ? 0 : tables[depth][k];
    };
    builder.setList(0, list(0));

    // Each entry: its path's labels and nodes; a new entry must come after
    // the one before it in depth-first order, so no node is made twice.
    const std::size_t entries = in.count();
    std::vector<std::uint32_t> path, nodes{0}, ends, depths;
    ends.reserve(entries);
    depths.reserve(entries);
    for (std::size_t e = 0; e < entries; ++e) {
        const std::size_t shared = in.below(path.size(), "an entry that shares more than it can");
        const std::size_t at = in.offset();
        std::uint32_t label = in.below(alphabet.size(), "a label outside the alphabet");
        if (label == 0) Reader::failAt(at, "an entry without letters of its own");
        if (shared < path.size() && label <= path[shared])
            Reader::failAt(at, "entries out of order");
        // Both only shrink here (shared <= path.size()).
        path.erase(path.begin() + std::ptrdiff_t(shared), path.end());
        nodes.erase(nodes.begin() + std::ptrdiff_t(shared + 1), nodes.end());
        do {
            path.push_back(label);
            nodes.push_back(builder.appendChild(nodes.back(), alphabet[label - 1]));
            label = in.below(alphabet.size(), "a label outside the alphabet");
        } while (label != 0);
        ends.push_back(nodes.back());
        depths.push_back(std::uint32_t(path.size()));
    }
    for (std::size_t e = 0; e < entries; ++e) builder.setList(ends[e], list(depths[e]));
    if (in.left() != 0) in.fail("bytes after the end");
    r.patterns = builder.finish();
    return r;
}

Hyphenator packedHyphenator(const PackedRules& rules) {
    return Hyphenator(detail::parseChars(decodeUtf8(rules.characters)), rules.patterns,
                      parseExceptions(decodeUtf8(rules.exceptions)), rules.leftMin, rules.rightMin);
}

}  // namespace Text::Hyphenation
