#include "Text/Hyphenation/Utf8.hpp"

#include "Text/Hyphenation/detail/Core.hpp"

namespace Text::Hyphenation {

namespace {

// Decodes `utf8` once onto the stack (or the heap for long words), keeping
// the byte offset of every character, and reports the breaks as byte offsets.
template <class Emit>
void forEachByteBreak(const Hyphenator& h, std::string_view utf8, Emit&& emit) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    detail::Scratch<char32_t, 64> text(size);
    // ASCII, the most common case: characters and bytes coincide.
    unsigned char any = 0;
    for (std::size_t at = 0; at < size; ++at) any |= bytes[at];
    if (any < 0x80) {
        for (std::size_t at = 0; at < size; ++at) text[at] = bytes[at];
        detail::forEachBreak(h.rep(), std::u32string_view(text.data(), size), emit);
        return;
    }
    detail::Scratch<std::size_t, 65> offsets(size + 1);
    std::size_t n = 0;
    for (std::size_t at = 0; at < size; ++n) {
        offsets[n] = at;
        char32_t cp;
        if (bytes[at] < 0x80) {
            cp = bytes[at];
            ++at;
        } else {
            at += detail::decodeOne(bytes, size, at, cp);
        }
        text[n] = cp;
    }
    offsets[n] = size;
    detail::forEachBreak(h.rep(), std::u32string_view(text.data(), n),
                         [&](std::size_t j) { emit(offsets[j]); });
}

}  // namespace

std::vector<std::string> hyphenate(const Hyphenator& h, std::string_view utf8) {
    return detail::cutPieces<std::string>(utf8,
                                          [&](auto&& emit) { forEachByteBreak(h, utf8, emit); });
}

void hyphenationPoints(const Hyphenator& h, std::string_view utf8, std::vector<std::size_t>& out) {
    out.clear();
    forEachByteBreak(h, utf8, [&](std::size_t at) { out.push_back(at); });
}

std::string hyphenated(const Hyphenator& h, std::string_view utf8, std::string_view separator) {
    return detail::insertSeparators<std::string>(
        utf8, separator, [&](auto&& emit) { forEachByteBreak(h, utf8, emit); });
}

}  // namespace Text::Hyphenation
