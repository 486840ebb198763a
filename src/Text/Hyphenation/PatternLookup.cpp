// Lookups in the pattern trie: the flat walk, the node-by-node walk over any
// trie, and the cursor that views a node of either form.
#include <algorithm>
#include <limits>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/PatternNodes.hpp"

namespace Text::Hyphenation {

namespace detail {

Scores FlatTrie::decode(const ScoreRef& r, std::span<const std::uint8_t> pool,
                        std::span<const std::uint32_t> widePool,
                        std::span<const std::int64_t> values, bool wideCodes) {
    Scores out(r.length, values[0]);
    for (std::size_t k = r.skip; k < r.length; ++k) {
        const std::size_t at = r.offset + (k - r.skip);
        out[k] = values[wideCodes ? widePool[at] : pool[at]];
    }
    return out;
}

void FlatTrie::makePairs() {
    if (wide || wideCodes || alphabet.size() + 1 > kMaxPairLabels) return;
    const std::size_t stride = alphabet.size() + 1;
    auto table = std::make_shared<std::vector<Pair>>(stride * stride);
    const std::uint32_t* s = narrowSlots.data();
    const std::uint32_t ended = Narrow::pack(endedBase, Narrow::kFree);
    for (std::size_t a = 0; a < stride; ++a) {
        for (std::size_t b = 0; b < stride; ++b) {
            // The walk's first two steps as oddEntries takes them.
            std::uint32_t word = s[0], node = 0;
            for (const std::size_t label : {a, b}) {
                const std::size_t t = Narrow::baseOf(word) + label;
                const bool ok = Narrow::checkOf(s[t]) == label;
                word = ok ? s[t] : ended;
                node = ok ? std::uint32_t(t) : node;
            }
            (*table)[a * stride + b] = {node, word};
        }
    }
    pairs = *table;
    pairStride = std::uint32_t(stride);
    pairStorage = std::move(table);
}

Scores FlatTrie::list(std::uint32_t index) const {
    return decode(lists[index], pool, widePool, values, wideCodes);
}

Scores PatternCursor::scores() const {
    if (node != nullptr) return node->scores;
    if (flat != nullptr) return flat->list(flat->ownOf(slot));
    return {};
}

std::size_t PatternCursor::scoreCount() const noexcept {
    if (node != nullptr) return node->scores.size();
    if (flat != nullptr) return flat->lists[flat->ownOf(slot)].length;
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
        out = PatternCursor{nullptr, flat, std::uint64_t(t)};
        return true;
    }
    return false;
}

bool PatternCursor::leaf() const noexcept {
    if (node != nullptr) return node->children.empty();
    if (flat == nullptr) return true;
    bool any = false;
    const std::uint64_t base = flat->baseOf(slot);
    for (std::size_t label = 1; label <= flat->alphabet.size() && !any; ++label)
        any = flat->checkOf(base + label) == label;
    return !any;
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

Scores lookupPattern(std::u32string_view word, const Patterns& trie) {
    Scores combined;
    if (const detail::FlatTrie* flat = detail::flatRoot(trie)) {
        const std::size_t L = word.size() + 2;
        std::vector<std::uint32_t> labels(L + 1, 0);
        labels[0] = labels[L - 1] = flat->dotLabel;
        for (std::size_t k = 0; k < word.size(); ++k) labels[k + 1] = flat->labels(word[k]);
        const std::size_t width = L + flat->longestList + 16;
        auto decode = [&](auto& codes) {
            std::fill(codes.begin(), codes.begin() + std::ptrdiff_t(L), flat->zeroCode);
            const std::size_t end = flat->combine(labels.data(), L, codes.data());
            combined.resize(end);
            for (std::size_t k = 0; k < end; ++k) combined[k] = flat->value(codes[k]);
        };
        if (flat->wideCodes) {
            std::vector<std::uint32_t> codes(width, 0);
            decode(codes);
        } else {
            std::vector<std::uint8_t> codes(width, 0);
            decode(codes);
        }
    } else {
        combined = detail::lookupGeneric(word, trie);
    }
    if (combined.empty())
        throw Error("lookupPattern.scores0: Impossible (" + encodeUtf8(word) + ")");
    if (combined.size() == 1)
        throw Error("lookupPattern.scores1: Impossible (" + encodeUtf8(word) + ")");
    return Scores(combined.begin() + 1, combined.end() - 1);
}

}  // namespace Text::Hyphenation
