// The hyphenation core shared by the code-point and UTF-8 entry points.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/CharMap.hpp"
#include "Text/Hyphenation/detail/CodePointTable.hpp"
#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation::detail {

/// Exception words whose first and last letters' labels and length hash to
/// a set bit of this filter may be exceptions; others need no table lookup.
inline constexpr unsigned kExceptionFilterBits = 1024;  // 128 bytes: one or two cache lines

struct HyphenatorRep {
    CharFunction chars;
    Patterns patterns;
    Exceptions exceptions;
    std::int64_t leftMin;
    std::int64_t rightMin;

    std::shared_ptr<const FlatTrie> flat;      // the trie's flat form
    const CharMap* charMap = nullptr;          // set when `chars` is a character map
    bool composed = false;                     // whether `wordLabels` is filled
    CodePointTable<std::uint32_t> wordLabels;  // code point -> label of its normal form
    bool masked = false;  // whether short words take `breakMask` (see completeRep)
    std::uint64_t exceptionFilter[kExceptionFilterBits / 64] = {};  // see exceptionFilterBit
};

/// Fills in what `rep` derives from its members: the flat form (unless
/// set), the character map, and, for a character map, the composed labels
/// (unless `composed` is set) and the exception filter.
void completeRep(HyphenatorRep& rep);

/// Builds hyphenators around a prepared representation.
struct HyphenatorAccess {
    [[nodiscard]] static Hyphenator make(std::shared_ptr<const HyphenatorRep> rep) {
        Hyphenator h;
        h.rep_ = std::move(rep);
        return h;
    }
};

/// A buffer on the stack for short words, on the heap for long ones.
template <class T, std::size_t N>
class Scratch {
  public:
    explicit Scratch(std::size_t size) {
        if (size > N) {
            heap_.reset(new T[size]);
            data_ = heap_.get();
        }
    }
    [[nodiscard]] T* data() noexcept { return data_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }

  private:
    T inline_[N];
    std::unique_ptr<T[]> heap_;
    T* data_ = inline_;
};

/// Words of up to this many letters need no heap: nearly every real word.
inline constexpr std::size_t kInlineLetters = 64;
/// Their labels: the letters, the two "." around them and the 0 that ends
/// every walk.
inline constexpr std::size_t kInlineLabels = kInlineLetters + 3;
/// Their combined scores, cleared with one fixed-size memset (a few stores).
inline constexpr std::size_t kInlineScores = 128;
/// A walk merges 16 score bytes at a time and may read and write up to 15
/// bytes past a list's end, so the combined scores carry that much room.
inline constexpr std::size_t kMergeWidth = 16;

/// The first and last boundary that the minimums leave open, as exact
/// integers: breaks are possible at j with lo <= j <= hi (and 1 <= j <= n).
__extension__ typedef __int128 Int128;

struct Window {
    Int128 lo;
    Int128 hi;
};

[[nodiscard]] inline Window window(std::size_t n, std::int64_t leftMin, std::int64_t rightMin) {
    const Int128 N = Int128(n), L = leftMin, R = rightMin;
    Window w{std::max<Int128>(1, L), L > 0 ? N - R : N - L - R};
    if (w.hi > N) w.hi = N;
    return w;
}

[[noreturn]] void throwMalformed(std::u32string_view word);

/// The bit of the exception filter for a word of `n` letters whose first and
/// last letters have the trie labels `first` and `last`.
[[nodiscard]] inline unsigned exceptionFilterBit(std::size_t n, std::uint32_t first,
                                                 std::uint32_t last) noexcept {
    std::uint64_t h = (std::uint64_t(n) << 32) ^ (std::uint64_t(first) << 20) ^ last;
    h *= 0x9E3779B97F4A7C15ULL;
    constexpr unsigned kIndexBits = std::bit_width(kExceptionFilterBits - 1);  // 10
    return unsigned(h >> (64 - kIndexBits));  // the best-mixed high bits: 0..1023
}

/// Whether a word of `n` letters whose first and last letters' normal forms
/// have the labels `first` and `last` may be in `h`'s exception table.
[[nodiscard]] inline bool mayBeException(const HyphenatorRep& h, std::size_t n, std::uint32_t first,
                                         std::uint32_t last) noexcept {
    const unsigned bit = exceptionFilterBit(n, first, last);
    return (h.exceptionFilter[bit >> 6] >> (bit & 63U) & 1U) != 0;
}

/// A word whose code units are each a character (ASCII bytes, or UTF-16
/// without surrogates), read in place as code points.
template <class Unit>
struct UnitWord {
    const Unit* units;
    std::size_t length;
    [[nodiscard]] std::size_t size() const noexcept { return length; }
    [[nodiscard]] char32_t operator[](std::size_t k) const noexcept { return units[k]; }
};
using AsciiWord = UnitWord<unsigned char>;
using BmpWord = UnitWord<char16_t>;

/// `word` as a string of its own (only for an error message).
template <class Word>
[[nodiscard]] std::u32string copyWord(const Word& word) {
    std::u32string out(word.size(), U'\0');
    for (std::size_t k = 0; k < word.size(); ++k) out[k] = word[k];
    return out;
}

/// A word's raw score list, wherever it came from: entry j is `wide[j]` for
/// an exception entry, or the code `narrow[j + 1]` (`codes[j + 1]` for a trie
/// of four-byte codes) of the flat walk, whose combined list starts at the
/// leading "." (codes have the parity of their scores).
struct RawScores {
    const std::int64_t* wide = nullptr;
    const std::uint8_t* narrow = nullptr;
    const std::uint32_t* codes = nullptr;
    std::size_t size = 0;
};

/// Step 1: the raw scores of `word`: its exception entry when the table has
/// one, else the flat walk. `hi` is the last boundary that can break: walks
/// that cannot reach it are skipped. Calls `use(raw)` while the scores live.
template <class Word, class Use>
void rawScores(const HyphenatorRep& h, const Word& word, std::size_t hi, Use&& use) {
    const std::size_t n = word.size();
    const FlatTrie& t = *h.flat;
    const std::size_t L = n + 2;
    Scratch<std::uint32_t, kInlineLabels> labels(L + 1);
    auto fromException = [&](std::u32string_view key) {
        const Scores* s = h.exceptions.find(key);
        if (s != nullptr) use(RawScores{s->data(), nullptr, nullptr, s->size()});
        return s != nullptr;
    };
    if (h.composed) {
        // One load per letter: normal form and trie label at once. Only a
        // word that passes the filter can be an exception.
        composedLabels(h, word, labels.data() + 1);
        if (!h.exceptions.empty()) {
            if (mayBeException(h, n, labels[1], labels[n])) {
                Scratch<char32_t, kInlineLetters> normal(n);
                for (std::size_t k = 0; k < n; ++k) normal[k] = (*h.charMap)(word[k]);
                if (fromException(std::u32string_view(normal.data(), n))) return;
            }
        }
    } else {
        Scratch<char32_t, kInlineLetters> key(n);
        for (std::size_t k = 0; k < n; ++k) key[k] = h.chars(word[k]);
        const std::u32string_view normal(key.data(), n);
        if (!h.exceptions.empty() && fromException(normal)) return;
        for (std::size_t k = 0; k < n; ++k) labels[k + 1] = t.labels(normal[k]);
    }
    labels[0] = labels[L - 1] = t.dotLabel;
    labels[L] = 0;  // ends every walk
    const std::size_t width = L + t.longestList + kMergeWidth;
    // A walk from position i only raises entries from i on, and raw score j
    // is combined entry j + 1: with hi < n, walks from hi + 2 on cannot
    // matter (nor can the list's length, which is at least L).
    const std::size_t starts = hi < n ? hi + 2 : L;
    if (!t.wideCodes) {
        Scratch<std::uint8_t, kInlineScores> combined(width);
        std::memset(combined.data(), 0, width <= kInlineScores ? kInlineScores : width);
        if (t.zeroCode != 0) std::memset(combined.data(), int(t.zeroCode), L);
        const std::size_t end = t.combine(labels.data(), L, combined.data(), starts);
        use(RawScores{nullptr, combined.data(), nullptr, end - 2});  // without the two "."
    } else {
        Scratch<std::uint32_t, kInlineScores> combined(width);
        std::fill(combined.data(), combined.data() + L, t.zeroCode);
        std::fill(combined.data() + L, combined.data() + width, 0U);
        const std::size_t end = t.combine(labels.data(), L, combined.data(), starts);
        use(RawScores{nullptr, nullptr, combined.data(), end - 2});
    }
}

/// Words of up to this many letters have their combined scores in registers.
inline constexpr std::size_t kMaskLetters = FlatTrie::kMaskEntries - 2;

/// The breaks of a word of 1 <= n <= kMaskLetters letters when `h.masked`:
/// `labels[1..n]` hold the labels of the letters' normal forms, and
/// `labels` has room for n + 2 + FlatTrie::kLabelPadding entries. Sets bit j of `mask` for a break
/// after j letters. Returns false, leaving `mask` alone, when the word may be
/// an exception: the caller then takes the general path.
[[nodiscard]] inline bool breakMask(const HyphenatorRep& h, std::uint32_t* labels, std::size_t n,
                                    std::uint32_t& mask) noexcept {
    const auto left = std::size_t(h.leftMin), right = std::size_t(h.rightMin);
    if (n < left + right) {
        mask = 0;
        return true;
    }
    // The filter has no bit set when there are no exceptions.
    if (mayBeException(h, n, labels[1], labels[n])) return false;
    const FlatTrie& t = *h.flat;
    labels[0] = labels[n + 1] = t.dotLabel;
    // End every walk, and what walks in step read past the end.
    for (std::size_t k = 0; k < FlatTrie::kLabelPadding; ++k) labels[n + 2 + k] = 0;
    // Breaks fall in [left, hi]; raw score j is combined entry j + 1, so the
    // walks from hi + 2 on cannot matter.
    const std::size_t hi = n - right;
    const std::uint32_t odd = t.oddEntries(labels, hi + 2) >> 1;
    const std::uint32_t window = ((std::uint32_t(2) << hi) - 1) & ~((std::uint32_t(1) << left) - 1);
    mask = odd & window;
    return true;
}

/// The label of the normal form of `c`, when `h.composed`; `latin1` is
/// `h.wordLabels.latin1()`, held by the caller's loop, so that a Latin-1
/// letter takes one load.
[[nodiscard]] inline std::uint32_t composedLabel(const HyphenatorRep& h,
                                                 const std::uint32_t* __restrict latin1,
                                                 char32_t c) noexcept {
    return c < 0x100 ? latin1[c] : h.wordLabels(c);
}

/// Sets `labels[k]` to `composedLabel` of `word[k]` for every letter.
template <class Word>
void composedLabels(const HyphenatorRep& h, const Word& word, std::uint32_t* labels) noexcept {
    const std::size_t n = word.size();
    const std::uint32_t* __restrict latin1 = h.wordLabels.latin1();
    for (std::size_t k = 0; k < n; ++k) labels[k] = composedLabel(h, latin1, word[k]);
}

/// Calls `emit(j)` for every break position j of `word`, ascending, with the
/// normalisation applied to each character for the lookups. `Word` is any
/// sequence of code points with size() and operator[] (a u32string_view, or
/// an ASCII byte string read in place).
template <class Word, class Emit>
void forEachBreak(const HyphenatorRep& h, const Word& word, Emit&& emit) {
    const std::size_t n = word.size();
    if (h.masked && n - 1 < kMaskLetters) {
        std::uint32_t labels[kMaskLetters + 2 + FlatTrie::kLabelPadding];
        composedLabels(h, word, labels + 1);
        std::uint32_t mask;
        if (breakMask(h, labels, n, mask)) {
            for (; mask != 0; mask &= mask - 1) emit(std::size_t(std::countr_zero(mask)));
            return;
        }
    }
    if (n == 0 || Int128(n) < Int128(h.leftMin) + Int128(h.rightMin)) return;
    const Window w = window(n, h.leftMin, h.rightMin);
    // Breaks can only fall in [lo, hi]; when that is empty no score matters
    // (every table gives at least one score, so none can be malformed).
    if (w.lo > w.hi) return;
    const auto lo = std::size_t(w.lo), hi = std::size_t(w.hi);
    // Step 2: mask by the minimums and emit the odd scores.
    rawScores(h, word, hi, [&](const RawScores& raw) {
        if (raw.size == 0) {
            if (h.leftMin <= 0) throwMalformed(copyWord(word));
            return;
        }
        const std::size_t last = std::min(hi, raw.size - 1);
        if (raw.wide != nullptr) {
            for (std::size_t j = lo; j <= last; ++j)
                if (raw.wide[j] % 2 != 0) emit(j);
        } else if (raw.narrow != nullptr) {
            for (std::size_t j = lo; j <= last; ++j)
                if ((raw.narrow[j + 1] & 1U) != 0) emit(j);
        } else {
            for (std::size_t j = lo; j <= last; ++j)
                if ((raw.codes[j + 1] & 1U) != 0) emit(j);
        }
    });
}

/// The pieces of `word` between the break positions that `forEach(emit)`
/// reports (ascending), allocated once at their number.
template <class String, class View, class ForEach>
[[nodiscard]] std::vector<String> cutPieces(View word, ForEach&& forEach) {
    Scratch<std::size_t, kInlineLetters> at(word.size());
    std::size_t count = 0;
    forEach([&](std::size_t j) { at[count++] = j; });
    std::vector<String> pieces;
    pieces.reserve(count + 1);
    std::size_t from = 0;
    for (std::size_t k = 0; k < count; ++k) {
        pieces.emplace_back(word.substr(from, at[k] - from));
        from = at[k];
    }
    pieces.emplace_back(word.substr(from));
    return pieces;
}

/// The pieces of `word` between the break positions that `forEach(emit)`
/// reports, as views into `word`, in `out` (cleared first).
template <class View, class ForEach>
void cutViews(View word, std::vector<View>& out, ForEach&& forEach) {
    out.clear();
    std::size_t from = 0;
    forEach([&](std::size_t j) {
        out.push_back(word.substr(from, j - from));
        from = j;
    });
    out.push_back(word.substr(from));
}

/// `word` with `separator` at every break position that `forEach(emit)` reports.
template <class String, class View, class ForEach>
[[nodiscard]] String insertSeparators(View word, View separator, ForEach&& forEach) {
    String out;
    out.reserve(word.size() + 4 * separator.size());
    std::size_t from = 0;
    forEach([&](std::size_t j) {
        out.append(word.substr(from, j - from));
        out.append(separator);
        from = j;
    });
    out.append(word.substr(from));
    return out;
}

}  // namespace Text::Hyphenation::detail
