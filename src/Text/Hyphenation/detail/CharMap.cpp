/*
 * Builds the normalisation once into data that copies share unchanged, then folds it into the
 * trie's labels, so one table replaces two lookups.
 */
#include "Text/Hyphenation/detail/CharMap.hpp"

#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation::detail {

CharMap::CharMap() : data_(std::make_shared<const Data>()) {}

CharMap::CharMap(const std::vector<std::pair<char32_t, char32_t>>& entries) {
    auto d = std::make_shared<Data>();
    for (const auto& [key, value] : entries) {
        d->table.set(key, value);
        d->keys.push_back(key);
    }
    std::sort(d->keys.begin(), d->keys.end());
    d->keys.erase(std::unique(d->keys.begin(), d->keys.end()), d->keys.end());
    // A key mapped to kNone looks unset in the table; this list, sorted like `keys` for the binary
    // search, tells them apart.
    for (char32_t k : d->keys)
        if (d->table(k) == kNone) d->noneKeys.push_back(k);
    d->table.shrink();
    d->keys.shrink_to_fit();
    data_ = std::move(d);
}

CodePointTable<std::uint32_t> composeLabels(const CharMap& map, const FlatTrie& trie) {
    CodePointTable<std::uint32_t> labels;
    for (char32_t c : trie.alphabet)
        if (const std::uint32_t l = trie.labels(map(c)); l != 0) labels.set(c, l);
    // Keys may lie outside the alphabet: with 'A' mapped to 'a', 'A' takes the label of 'a' here.
    for (char32_t c : map.keys()) labels.set(c, trie.labels(map(c)));
    labels.shrink();
    return labels;
}

}  // namespace Text::Hyphenation::detail
