#include "Text/Hyphenation/Utf8Hyphenation.hpp"

#include <bit>
#include <cstdint>

#include "Text/Hyphenation/detail/Core.hpp"

namespace Text::Hyphenation {

namespace {

// Decodes the non-ASCII characters of `utf8` once, keeping the byte offset
// of every character (as `Offset`, 32 bits for any word under 4 GiB).
template <class Offset, class Emit>
void forEachDecodedBreak(const Hyphenator& h, const unsigned char* bytes, std::size_t size,
                         Emit&& emit) {
    detail::Scratch<char32_t, detail::kInlineLetters> text(size);
    detail::Scratch<Offset, detail::kInlineLetters + 1> offsets(size + 1);
    std::size_t n = 0;
    for (std::size_t at = 0; at < size; ++n) {
        offsets[n] = Offset(at);
        char32_t cp;
        if (bytes[at] < 0x80) {
            cp = bytes[at];
            ++at;
        } else {
            at += detail::decodeOne(bytes, size, at, cp);
        }
        text[n] = cp;
    }
    offsets[n] = Offset(size);
    detail::forEachBreak(h.rep(), std::u32string_view(text.data(), n),
                         [&](std::size_t j) { emit(std::size_t(offsets[j])); });
}

// Reports the breaks of `utf8` as byte offsets. A short word is decoded and
// labelled in one pass; a longer ASCII word is read in place; other words
// are decoded once.
template <class Emit>
void forEachByteBreak(const Hyphenator& h, std::string_view utf8, Emit&& emit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    const detail::HyphenatorRep& rep = h.rep();
    constexpr std::size_t kLetters = detail::kMaskLetters;
    if (rep.masked && size - 1 < 4 * kLetters) {
        std::uint32_t labels[kLetters + 2 + detail::FlatTrie::kLabelPadding];
        std::uint8_t offsets[kLetters];  // byte offset of each character
        const std::uint32_t* __restrict latin1 = rep.wordLabels.latin1();
        std::size_t n = 0, at = 0;
        while (at < size && n < kLetters) {
            offsets[n] = std::uint8_t(at);
            char32_t cp = bytes[at];
            if (cp < 0x80)
                ++at;
            else
                at += detail::decodeOne(bytes, size, at, cp);
            labels[++n] = detail::composedLabel(rep, latin1, cp);
        }
        std::uint32_t mask;
        if (at == size && detail::breakMask(rep, labels, n, mask)) {
            for (; mask != 0; mask &= mask - 1) emit(std::size_t(offsets[std::countr_zero(mask)]));
            return;
        }
    }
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
