#include "Text/Hyphenation/Hyphenator.hpp"

#include "Text/Hyphenation/detail/Core.hpp"

namespace Text::Hyphenation {

namespace detail {

CharMap::CharMap() : data_(std::make_shared<const Data>()) {}

CharMap::CharMap(const std::vector<std::pair<char32_t, char32_t>>& entries) {
    auto d = std::make_shared<Data>();
    for (const auto& [key, value] : entries) {
        d->table.set(key, value);
        d->keys.push_back(key);
    }
    std::sort(d->keys.begin(), d->keys.end());
    d->keys.erase(std::unique(d->keys.begin(), d->keys.end()), d->keys.end());
    for (char32_t k : d->keys)
        if (d->table(k) == kNone) d->noneKeys.push_back(k);
    d->table.shrink();
    d->keys.shrink_to_fit();
    data_ = std::move(d);
}

std::size_t CharMap::memoryBytes() const noexcept {
    return data_->table.memoryBytes() + data_->keys.capacity() * sizeof(char32_t) + sizeof(Data);
}

std::size_t HyphenatorRep::memoryBytes() const noexcept {
    std::size_t total = sizeof(HyphenatorRep) + wordLabels.memoryBytes();
    if (flat) total += flat->memoryBytes();
    if (charMap != nullptr) total += charMap->memoryBytes();
    return total;
}

void throwMalformed(std::u32string_view word) {
    throw Error("Malformed hyphenation score for " + encodeUtf8(word));
}

}  // namespace detail

Hyphenator::Hyphenator(CharFunction chars, Patterns patterns, Exceptions exceptions,
                       std::int64_t leftMin, std::int64_t rightMin) {
    auto rep = std::make_shared<detail::HyphenatorRep>();
    rep->chars = std::move(chars);
    rep->patterns = std::move(patterns);
    rep->exceptions = std::move(exceptions);
    rep->leftMin = leftMin;
    rep->rightMin = rightMin;
    if (!rep->chars) rep->chars = [](char32_t c) { return c; };
    rep->flat = detail::flatForm(rep->patterns);
    rep->charMap = rep->chars.target<detail::CharMap>();
    if (rep->flat != nullptr && rep->charMap != nullptr) {
        // One table from a word's character straight to the trie label of
        // its normal form.
        const detail::FlatTrie& t = *rep->flat;
        const detail::CharMap& m = *rep->charMap;
        for (char32_t c : t.alphabet)
            if (const std::uint16_t l = t.labels(m(c)); l != 0) rep->wordLabels.set(c, l);
        for (char32_t c : m.keys()) rep->wordLabels.set(c, t.labels(m(c)));
        rep->wordLabels.shrink();
        rep->composed = true;
        for (const auto& [word, scores] : rep->exceptions.entries()) {
            if (word.empty()) continue;
            const unsigned bit = detail::exceptionFilterBit(word.size(), t.labels(word.front()),
                                                            t.labels(word.back()));
            rep->exceptionFilter[bit >> 6] |= std::uint64_t(1) << (bit & 63U);
        }
    }
    rep_ = std::move(rep);
}

const CharFunction& Hyphenator::hyphenatorChars() const noexcept { return rep_->chars; }
const Patterns& Hyphenator::hyphenatorPatterns() const noexcept { return rep_->patterns; }
const Exceptions& Hyphenator::hyphenatorExceptions() const noexcept { return rep_->exceptions; }
std::int64_t Hyphenator::hyphenatorLeftMin() const noexcept { return rep_->leftMin; }
std::int64_t Hyphenator::hyphenatorRightMin() const noexcept { return rep_->rightMin; }

const CharFunction& hyphenatorChars(const Hyphenator& h) noexcept { return h.hyphenatorChars(); }
const Patterns& hyphenatorPatterns(const Hyphenator& h) noexcept { return h.hyphenatorPatterns(); }
const Exceptions& hyphenatorExceptions(const Hyphenator& h) noexcept {
    return h.hyphenatorExceptions();
}
std::int64_t hyphenatorLeftMin(const Hyphenator& h) noexcept { return h.hyphenatorLeftMin(); }
std::int64_t hyphenatorRightMin(const Hyphenator& h) noexcept { return h.hyphenatorRightMin(); }

std::vector<std::u32string> hyphenate(const Hyphenator& h, std::u32string_view word) {
    return detail::cutPieces<std::u32string>(
        word, [&](auto&& emit) { detail::forEachBreak(h.rep(), word, emit); });
}

void hyphenationPoints(const Hyphenator& h, std::u32string_view word,
                       std::vector<std::size_t>& out) {
    out.clear();
    detail::forEachBreak(h.rep(), word, [&](std::size_t j) { out.push_back(j); });
}

std::vector<std::size_t> hyphenationPoints(const Hyphenator& h, std::u32string_view word) {
    std::vector<std::size_t> out;
    hyphenationPoints(h, word, out);
    return out;
}

std::u32string hyphenated(const Hyphenator& h, std::u32string_view word,
                          std::u32string_view separator) {
    return detail::insertSeparators<std::u32string>(
        word, separator, [&](auto&& emit) { detail::forEachBreak(h.rep(), word, emit); });
}

}  // namespace Text::Hyphenation
