/*
 * Builds the shared, read-only representation behind a Hyphenator and answers word queries from
 * it. The constructor fills a representation, has completeRep derive the lookup data, and only
 * then publishes it as const. Each query hands the word to detail::forEachBreak, which reports
 * break positions to a callback; the queries differ only in what they make of those positions:
 * pieces, views, indices or a joined string.
 */
#include "Text/Hyphenation/Hyphenator.hpp"

#include "Text/Hyphenation/detail/Core.hpp"

namespace Text::Hyphenation {

namespace detail {

void throwMalformed(std::u32string_view word) {
    throw Error("Malformed hyphenation score for " + encodeUtf8(word));
}

}  // namespace detail

namespace detail {

// Needs chars, patterns, exceptions and both minimums set beforehand, since the rest is derived
// from them. A flat trie or composed labels already present are kept.
void completeRep(HyphenatorRep& rep) {
    if (!rep.chars) rep.chars = [](char32_t c) { return c; };
    if (rep.flat == nullptr) rep.flat = flatForm(rep.patterns);
    // This points into the callable stored in rep.chars, so chars must not be replaced afterwards.
    // It is null for any other callable, the identity above included, and the filter and masked
    // then keep their initial values.
    rep.charMap = rep.chars.target<CharMap>();
    if (rep.charMap == nullptr) return;
    const FlatTrie& t = *rep.flat;
    if (!rep.composed) rep.wordLabels = composeLabels(*rep.charMap, t);
    rep.composed = true;
    for (const auto& [word, scores] : rep.exceptions.entries()) {
        // front() and back() need at least one character.
        if (word.empty()) continue;
        const unsigned bit =
            exceptionFilterBit(word.size(), t.labels(word.front()), t.labels(word.back()));
        // Bit 70, for example, lands in element 1 (70 >> 6) as bit 6 (70 & 63). Entries of equal
        // length with the same end letters, such as "table" and "tithe", share a bit, so a set bit
        // does not prove a match.
        rep.exceptionFilter[bit >> 6] |= std::uint64_t(1) << (bit & 63U);
    }
    // Short words keep their scores in registers when the codes are bytes
    // and both minimums leave the word's ends closed (the usual rules).
    rep.masked = !t.wideCodes && rep.leftMin >= 1 && rep.rightMin >= 1 &&
                 rep.leftMin <= std::int64_t(kMaskLetters) &&
                 rep.rightMin <= std::int64_t(kMaskLetters);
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
    detail::completeRep(*rep);
    rep_ = std::move(rep);
}

// The references returned here live only as long as some copy of the Hyphenator holds the
// representation.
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

void hyphenate(const Hyphenator& h, std::u32string_view word,
               std::vector<std::u32string_view>& out) {
    detail::cutViews(word, out, [&](auto&& emit) { detail::forEachBreak(h.rep(), word, emit); });
}

void hyphenationPoints(const Hyphenator& h, std::u32string_view word,
                       std::vector<std::size_t>& out) {
    // Clearing keeps the capacity, which lets a reused vector avoid new allocations.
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
