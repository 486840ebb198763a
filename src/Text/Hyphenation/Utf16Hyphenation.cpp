/*
 * Adapts the hyphenation core, which reports breaks by character, to UTF-16, where positions count
 * code units. Single words go through forEachUnitBreak, and the word entry points differ only in
 * what they do with each offset it emits. Running text goes through a tokenizer instead, which
 * receives each character with its offset and hands offsets back. The rest converts between UTF-8
 * and UTF-16, the separator of running text included.
 */
#include "Text/Hyphenation/Utf16Hyphenation.hpp"

#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Core.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text::Hyphenation {

namespace {

bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// The character at `at` (`cp`) and its length in code units: a pair is one
// character, a lone surrogate one of its own.
std::size_t decodeAt(std::u16string_view s, std::size_t at, char32_t& cp) {
    const char16_t u = s[at];
    // The bounds test comes before the second read, so a high surrogate at the very end counts as
    // a lone one. For D83D DE00 the sum is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (isHigh(u) && at + 1 < s.size() && isLow(s[at + 1])) {
        cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[at + 1]) - 0xDC00);
        return 2;
    }
    cp = u;
    return 1;
}

// Writes `cp` at `o` (a pair beyond the BMP; U+FFFD beyond Unicode), and
// gives the end.
char16_t* putUtf16(char16_t* o, char32_t cp) {
    // Subtracting 0x10000 leaves 20 bits, ten for each half: 0x1F600 becomes 0xF600, which gives
    // D83D and DE00.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        cp -= 0x10000;
        *o++ = char16_t(0xD800 + (cp >> 10));
        *o++ = char16_t(0xDC00 + (cp & 0x3FF));
    } else {
        *o++ = cp > 0x10FFFF ? u'\uFFFD' : char16_t(cp);
    }
    return o;
}

// Reports the breaks of `utf16` as code-unit offsets.
template <class Emit>
void forEachUnitBreak(const Hyphenator& h, std::u16string_view utf16, Emit&& emit) {
    const std::size_t size = utf16.size();
    // Without a surrogate, each unit is a character: the word is read in
    // place and a break's position is its offset.
    bool surrogates = false;
    // The mask keeps the top five bits, which are the same for all of D800 to DFFF, so one test
    // catches high and low halves alike.
    for (const char16_t u : utf16) surrogates |= (u & 0xF800) == 0xD800;
    if (!surrogates) {
        detail::forEachBreak(h.rep(), detail::BmpWord{utf16.data(), size}, emit);
        return;
    }
    // Sized by code units, an upper bound, since a pair fills one slot but uses two units.
    detail::Scratch<char32_t, detail::kInlineLetters> text(size);
    detail::Scratch<std::size_t, detail::kInlineLetters + 1> offsets(size + 1);
    std::size_t n = 0;
    for (std::size_t at = 0; at < size; ++n) {
        offsets[n] = at;
        at += decodeAt(utf16, at, text[n]);
    }
    // The end offset closes the table, so an index equal to the character count also maps. For
    // "a", a pair and "b" the table is 0, 1, 3, 4, and a break before "b" (index 2) is emitted as
    // 3.
    offsets[n] = size;
    detail::forEachBreak(h.rep(), std::u32string_view(text.data(), n),
                         [&](std::size_t j) { emit(offsets[j]); });
}

}  // namespace

std::vector<std::u16string> hyphenate(const Hyphenator& h, std::u16string_view utf16) {
    return detail::cutPieces<std::u16string>(
        utf16, [&](auto&& emit) { forEachUnitBreak(h, utf16, emit); });
}

void hyphenate(const Hyphenator& h, std::u16string_view utf16,
               std::vector<std::u16string_view>& out) {
    detail::cutViews(utf16, out, [&](auto&& emit) { forEachUnitBreak(h, utf16, emit); });
}

void hyphenationPoints(const Hyphenator& h, std::u16string_view utf16,
                       std::vector<std::size_t>& out) {
    // The callback only appends, so results of an earlier call have to go first.
    out.clear();
    forEachUnitBreak(h, utf16, [&](std::size_t at) { out.push_back(at); });
}

std::u16string hyphenated(const Hyphenator& h, std::u16string_view utf16,
                          std::u16string_view separator) {
    return detail::insertSeparators<std::u16string>(
        utf16, separator, [&](auto&& emit) { forEachUnitBreak(h, utf16, emit); });
}

std::u16string hyphenateText(const TextRules& rules, std::u16string_view utf16,
                             const TextOptions& options) {
    // The characters go to the word finder of running text with their
    // code-unit offsets; the breaks come back as offsets.
    detail::Tokenizer tokenizer(options);
    // Collects offsets over the whole text. The copy loop below relies on their ascending order,
    // as each slice runs from the previous break.
    std::vector<std::size_t> breaks;
    const detail::TextRulesRep* rep = &rules.rep();
    for (std::size_t at = 0; at < utf16.size();) {
        char32_t cp;
        const std::size_t n = decodeAt(utf16, at, cp);
        tokenizer.push({cp, at, rep, 0, false}, breaks);
        at += n;
    }
    // A word that reaches the end of the text has no following character to close it, so this must
    // run before the breaks are used.
    tokenizer.end(breaks);
    const std::u16string separator = utf16FromUtf8(options.separator);
    std::u16string out;
    out.reserve(utf16.size() + breaks.size() * separator.size());
    std::size_t from = 0;
    for (std::size_t b : breaks) {
        out.append(utf16.substr(from, b - from));
        out.append(separator);
        from = b;
    }
    out.append(utf16.substr(from));
    return out;
}

namespace detail {

// Returns the end of what was written and checks no capacity: the caller provides one unit per
// input byte, which is enough because a character takes at least as many UTF-8 bytes as UTF-16
// units (four bytes for a pair).
char16_t* writeUtf16(std::string_view utf8, char16_t* o) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    for (std::size_t at = 0; at < size;) {
#if defined(__SSE2__)
        // Sixteen ASCII bytes at a time, each widened to its code unit.
        const __m128i zero = _mm_setzero_si128();
        while (size - at >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            // A set bit marks a byte of 0x80 or more. The block is then left unconsumed and the
            // code below takes one character, after which the outer loop tries blocks again.
            if (_mm_movemask_epi8(v) != 0) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
            at += 16;
            o += 16;
        }
        // The block loop may have used up the input exactly, and the next line would then read
        // past its end.
        if (at == size) break;
#endif
        if (bytes[at] < 0x80) {
            *o++ = char16_t(bytes[at++]);
            continue;
        }
        char32_t cp;
        at += decodeOne(bytes, size, at, cp);
        o = putUtf16(o, cp);
    }
    return o;
}

// Counts every break but stores only the first `capacity`, so a result above `capacity` tells the
// caller that the list was cut short and how much room it needs.
std::size_t writeUnitBreaks(const Hyphenator& h, std::u16string_view utf16, std::uint32_t* out,
                            std::size_t capacity) {
    std::size_t count = 0;
    forEachUnitBreak(h, utf16, [&](std::size_t at) {
        if (count < capacity) out[count] = std::uint32_t(at);
        ++count;
    });
    return count;
}

}  // namespace detail

std::u16string utf16FromUtf8(std::string_view utf8) {
    std::u16string out(utf8.size(), u'\0');
    // Trims the one-unit-per-byte buffer to the length really written: the three bytes of U+20AC
    // leave one unit.
    out.resize(std::size_t(detail::writeUtf16(utf8, out.data()) - out.data()));
    return out;
}

std::string utf8FromUtf16(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size();) {
        char32_t cp;
        at += decodeAt(utf16, at, cp);
        // decodeAt has already joined the pairs, so a value in this range is a lone half. Its
        // replacement means such input does not survive a round trip.
        appendUtf8(out, cp >= 0xD800 && cp <= 0xDFFF ? char32_t(0xFFFD) : cp);
    }
    return out;
}

}  // namespace Text::Hyphenation
