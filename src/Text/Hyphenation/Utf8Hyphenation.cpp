#include "Text/Hyphenation/Utf8Hyphenation.hpp"

#include <bit>
#include <cstdint>

#include "Text/Hyphenation/detail/Core.hpp"

namespace Text::Hyphenation {

namespace {

// Decodes `utf8` once, keeping the byte offset of every character (as
// `Offset`, 32 bits for any word under 4 GiB).
template <class Offset, class Emit>
void forEachDecodedBreak(const Hyphenator& h, const unsigned char* bytes, std::size_t size,
                         Emit&& emit) {
    detail::Scratch<char32_t, detail::kInlineLetters> text(size);
    detail::Scratch<Offset, detail::kInlineLetters + 1> offsets(size + 1);
    std::size_t n = 0;
    for (std::size_t at = 0; at < size; ++n) {
        offsets[n] = Offset(at);
        at += detail::decodeOne(bytes, size, at, text[n]);
    }
    offsets[n] = Offset(size);
    detail::forEachBreak(h.rep(), std::u32string_view(text.data(), n),
                         [&](std::size_t j) { emit(std::size_t(offsets[j])); });
}

constexpr std::size_t kShortLetters = detail::kMaskLetters;

// A short word decoded and labelled in one pass, its breaks as a mask (bit
// j: a break in front of character j) and each character's byte offset in
// `offsets`. False when the word takes the general path: it is too long or
// it may be an exception.
[[gnu::always_inline]] inline bool shortWordBreaks(const detail::HyphenatorRep& rep,
                                                   const unsigned char* bytes, std::size_t size,
                                                   std::uint32_t& mask,
                                                   std::uint8_t* offsets) noexcept {
    if (!rep.masked || size - 1 >= 4 * kShortLetters) return false;
    std::uint32_t labels[kShortLetters + 2 + detail::FlatTrie::kLabelPadding];
    const std::uint32_t* __restrict latin1 = rep.wordLabels.latin1();
    // An ASCII prefix has a character per byte: each takes a label without
    // decoding, and without the loop waiting on each character's length.
    const std::size_t prefix = std::min(size, kShortLetters);
    std::size_t at = 0;
    while (at < prefix && bytes[at] < 0x80) {
        offsets[at] = std::uint8_t(at);
        labels[at + 1] = latin1[bytes[at]];
        ++at;
    }
    std::size_t n = at;
    while (at < size && n < kShortLetters) {
        offsets[n] = std::uint8_t(at);
        char32_t cp;
        at += detail::decodeOne(bytes, size, at, cp);
        labels[++n] = detail::composedLabel(rep, latin1, cp);
    }
    return at == size && detail::breakMask(rep, labels, n, mask);
}

// Reports the breaks of a word that shortWordBreaks leaves: a longer ASCII
// word is read in place, another decoded once.
template <class Emit>
[[gnu::noinline]] void forEachLongerByteBreak(const Hyphenator& h, const unsigned char* bytes,
                                              std::size_t size, Emit&& emit) {
    unsigned char any = 0;
    for (std::size_t at = 0; at < size; ++at) any |= bytes[at];
    if (any < 0x80) {
        detail::forEachBreak(h.rep(), detail::AsciiWord{bytes, size}, emit);
    } else if (size < 0xFFFFFFFFU) {
        forEachDecodedBreak<std::uint32_t>(h, bytes, size, emit);
    } else {
        forEachDecodedBreak<std::size_t>(h, bytes, size, emit);
    }
}

// Reports the breaks of `utf8` as byte offsets.
template <class Emit>
void forEachByteBreak(const Hyphenator& h, std::string_view utf8, Emit&& emit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::uint8_t offsets[kShortLetters];
    std::uint32_t mask;
    if (shortWordBreaks(h.rep(), bytes, size, mask, offsets)) {
        for (; mask != 0; mask &= mask - 1) emit(std::size_t(offsets[std::countr_zero(mask)]));
        return;
    }
    forEachLongerByteBreak(h, bytes, size, emit);
}

}  // namespace

std::vector<std::string> hyphenate(const Hyphenator& h, std::string_view utf8) {
    return detail::cutPieces<std::string>(utf8,
                                          [&](auto&& emit) { forEachByteBreak(h, utf8, emit); });
}

void hyphenate(const Hyphenator& h, std::string_view utf8, std::vector<std::string_view>& out) {
    detail::cutViews(utf8, out, [&](auto&& emit) { forEachByteBreak(h, utf8, emit); });
}

void hyphenationPoints(const Hyphenator& h, std::string_view utf8, std::vector<std::size_t>& out) {
    out.clear();
    forEachByteBreak(h, utf8, [&](std::size_t at) { out.push_back(at); });
}

void forEachHyphenationPoint(const Hyphenator& h, std::string_view utf8,
                             const std::function<void(std::size_t)>& visit) {
    forEachByteBreak(h, utf8, visit);
}

std::string hyphenated(const Hyphenator& h, std::string_view utf8, std::string_view separator) {
    return detail::insertSeparators<std::string>(
        utf8, separator, [&](auto&& emit) { forEachByteBreak(h, utf8, emit); });
}

}  // namespace Text::Hyphenation
