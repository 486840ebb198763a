// Plain text set in lines by the paragraph breaker: break opportunities and
// character widths by Unicode's rules and data, hyphenation points from the
// running-text rules.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Paragraph.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/LineBreaks.hpp"
#include "Text/Hyphenation/detail/Paragraph.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

namespace Text::Hyphenation {

namespace {

// The columns a character takes in a monospace font: two for East Asian
// wide and full-width characters, none for combining marks, format
// characters (zero-width space, joiners, the soft hyphen unbroken), controls
// and the Hangul vowels and finals that join a syllable.
int columns(char32_t c) {
    if (c < 0x7F) return c >= 0x20 ? 1 : 0;
    if (c < 0xA0) return 0;
    return detail::wideColumns(c);
}

// What plainSpace is told of the character on one side of a space: an ASCII
// character as itself, a no-break space as U+00A0, another one as U+FFFD.
constexpr char32_t kNoBreakSpace = 0xA0, kOtherCharacter = 0xFFFD;

// Whether a line may break at the ASCII white space `space` between a token
// that ends in `before` and one that starts with `after`, by Unicode's line
// breaking rules, where they are plain to tell without ICU: a break follows
// a hard line end; after spaces, none comes before a closing bracket, "!",
// "?", ",", ".", ":", ";" or "/", and none after an opening bracket, nor
// between a quote and an opening bracket, unless a line end comes between; a
// no-break space on either side is as a letter there. Other white space
// (tabs) and other characters ask ICU.
std::optional<bool> plainSpace(std::string_view space, char32_t before, char32_t after) {
    auto hard = [](char c) { return c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    if (hard(space.back())) return true;
    if (after != kNoBreakSpace && (after <= 0x20 || after >= 0x7F)) return std::nullopt;
    bool lineEnd = false;
    if (space.size() != 1 || space[0] != ' ') {
        for (const char c : space) {
            if (c == '\t') return std::nullopt;
            lineEnd |= hard(c);
        }
    }
    if (after == '}' || after == ')' || after == ']' || after == '!' || after == '?' ||
        after == ',' || after == '.' || after == ':' || after == ';' || after == '/')
        return false;
    if (lineEnd || before == kNoBreakSpace) return true;
    if (before <= 0x20 || before >= 0x7F) return std::nullopt;
    const bool opening = after == '(' || after == '[' || after == '{';
    return !(before == '(' || before == '[' || before == '{' ||
             (opening && (before == '"' || before == '\'')));
}

// What an ASCII byte is to the token scanner.
enum ByteClass : std::uint8_t {
    kPrintable = 0,  // a character of one column
    kSpace = 1,      // white space
    kBreaker = 2,    // a hyphen or a slash
    kControl = 4,    // a character of no column
};
constexpr std::array<std::uint8_t, 128> kByteClasses = [] {
    std::array<std::uint8_t, 128> t{};
    for (std::size_t c = 0; c < 128; ++c) {
        if (c == ' ' || (c >= 0x09 && c <= 0x0D))
            t[c] = kSpace;
        else if (c < 0x20 || c == 0x7F)
            t[c] = kControl;
        else if (c == '-' || c == '/')
            t[c] = kBreaker;
    }
    return t;
}();

bool isDash(char32_t c) { return c != 0x2011 && detail::isDashPunctuation(c); }

// A no-break space (U+00A0, U+2007, U+202F): white space that joins its
// neighbours and stays as it is, a character of the word.
bool isNoBreakSpace(char32_t c) { return c == 0xA0 || c == 0x2007 || c == 0x202F; }

// White space between words (a line of white space alone, no-break spaces
// too, is still a blank line).
bool separates(char32_t c) { return detail::isWhiteSpace(c) && !isNoBreakSpace(c); }

constexpr char32_t kSoftHyphen = 0xAD;
// What cutting a word too wide for any line costs.
constexpr int kCutPenalty = 5000;
// The widest box: TeX's largest dimension, in whole columns.
constexpr std::int64_t kWidestBox = ((std::int64_t(1) << 30) - 1) / kColumn;

// ICU's break opportunities inside the tokens of one text, for the tokens
// that a line may break in front of, by the tokens' bytes: after a break
// opportunity ICU reads on from the token's start afresh, so those inside
// depend on its characters alone, and a token met again in the text need
// not be read by ICU again.
class InsideBreaks {
  public:
    // Starts a text: the tokens of earlier texts are forgotten.
    void start() {
        if (++generation_ == 0) {  // once in 2^32 texts: no slot may look current
            slots_.assign(slots_.size(), Slot{});
            generation_ = 1;
        }
        bytes_.clear();
        used_ = 0;
    }
    // Appends the opportunities kept for `token` to `out`, as offsets from
    // `base`; false when it has none kept.
    bool find(std::string_view token, std::size_t hash, std::size_t base,
              std::vector<std::size_t>& out) const {
        if (slots_.empty()) return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.generation != generation_) return false;
            if (s.hash != hash || s.length != token.size() ||
                std::memcmp(bytes_.data() + s.at, token.data(), token.size()) != 0)
                continue;
            const auto* offsets =
                reinterpret_cast<const unsigned char*>(bytes_.data()) + s.at + s.length;
            for (std::size_t k = 0; k < s.count; ++k) out.push_back(base + offsets[k]);
            return true;
        }
    }
    // Keeps the opportunities `breaks` (byte offsets in the text, inside the
    // token that starts at `base`) for `token`.
    void add(std::string_view token, std::size_t hash, std::size_t base,
             std::span<const std::size_t> breaks) {
        if (token.size() > kLongest) return;
        if (used_ >= kMost) start();  // a text of very many tokens: begin again
        if (2 * (used_ + 1) > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = hash & mask;
        while (slots_[i].generation == generation_) i = (i + 1) & mask;
        slots_[i] = {hash, std::uint32_t(bytes_.size()), generation_, std::uint8_t(token.size()),
                     std::uint8_t(breaks.size())};
        bytes_.append(token);
        for (const std::size_t b : breaks) bytes_.push_back(char(b - base));
        ++used_;
    }

  private:
    static constexpr std::size_t kLongest = 255;   // the bytes of a token kept
    static constexpr std::size_t kMost = 1 << 15;  // the tokens kept
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t at = 0;          // in bytes_: the token, then its opportunities
        std::uint32_t generation = 0;  // the text it belongs to
        std::uint8_t length = 0, count = 0;
    };
    void grow() {
        std::vector<Slot> old(std::max<std::size_t>(2 * slots_.size(), 256));
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.generation != generation_) continue;
            std::size_t i = s.hash & mask;
            while (slots_[i].generation == generation_) i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    std::vector<Slot> slots_;  // a power of two of them
    std::string bytes_;
    std::uint32_t generation_ = 1;
    std::size_t used_ = 0;
};

// Sets one text's paragraphs. A paragraph is set without hyphenation points
// first, and with them only when that pass finds no lines within the
// pretolerance, as TeX does; a long one, which all but never keeps within
// it, has its words hyphenated at once, and the first pass passes over them.
class Wrapper {
  public:
    Wrapper(const TextRules& rules, std::string_view text, int width, const WrapOptions& o)
        : rules_(rules), text_(text), o_(o), scratch_(scratch(rules, o.text)) {
        inside_.start();
        glue_ =
            Item::glue(o.space, o.stretch >= 0 ? o.stretch : (o.justify ? kColumn : 0), o.shrink);
        const Scaled right = o.rightSkipStretch >= 0 ? o.rightSkipStretch
                             : o.justify             ? 0
                                                     : 4 * kColumn;
        breaking_ = o.breaking;
        breaking_.rightSkip = {0, right, 0};
        breaking_.hsize = Scaled(
            std::clamp<std::int64_t>(std::int64_t(width) * kColumn, 0, kWidestBox * kColumn));
    }
    Wrapper(const Wrapper&) = delete;
    Wrapper& operator=(const Wrapper&) = delete;

    // Hands each line and its break to `sink`, in order.
    void run(const LineSink& sink) {
        sink_ = &sink;
        std::size_t at = 0;
        const std::size_t size = text_.size();
        if (!o_.paragraphs) {
            paragraph(0, size, std::string_view::npos);
            return;
        }
        while (at < size) {
            const std::size_t lineEnd = std::min(text_.find('\n', at), size);
            if (blank(at, lineEnd)) {
                sink(std::string_view(), at);
                at = lineEnd + 1;
                continue;
            }
            // A paragraph: this line and the non-blank lines after it.
            std::size_t end = lineEnd, next = lineEnd + 1, second = std::string_view::npos;
            while (next < size) {
                const std::size_t e = std::min(text_.find('\n', next), size);
                if (blank(next, e)) break;
                if (second == std::string_view::npos) second = next;
                end = e;
                next = e + 1;
            }
            paragraph(at, end, second);
            at = next;
        }
    }

  private:
    struct Span {
        std::size_t begin, end;
    };
    // A token of the paragraph and the white space before it.
    struct Token {
        std::size_t space, begin, end;
        bool plain;      // ASCII without a hyphen or a slash
        bool printable;  // plain, and every byte a column
        bool breakable;  // a line may break at the white space before it
    };
    enum OpKind : std::uint8_t { kPoint, kSoft, kDash, kSlash, kOther, kCut };
    struct Op {
        std::size_t at;
        OpKind kind;
    };

    const unsigned char* bytes() const {
        return reinterpret_cast<const unsigned char*>(text_.data());
    }
    char32_t decode(std::size_t& k) const {
        char32_t c;
        k += detail::decodeOne(bytes(), text_.size(), k, c);
        return c;
    }
    bool blank(std::size_t from, std::size_t to) const {
        for (std::size_t k = from; k < to;) {
            if (static_cast<unsigned char>(text_[k]) < 0x80) {
                if (!detail::isWhiteSpace(char32_t(text_[k++]))) return false;
            } else if (!detail::isWhiteSpace(decode(k))) {
                return false;
            }
        }
        return true;
    }

    // What plainSpace is told of the last (`last`) or first character of
    // `token`.
    static char32_t sideOf(std::string_view token, bool last) {
        const auto c = static_cast<unsigned char>(last ? token.back() : token.front());
        if (c < 0x80) return c;
        // The character's first byte: for the last one, past at most three
        // continuation bytes.
        std::size_t at = 0;
        if (last) {
            at = token.size() - 1;
            while (at > 0 && token.size() - at < 4 &&
                   (static_cast<unsigned char>(token[at]) & 0xC0U) == 0x80U)
                --at;
        }
        char32_t cp;
        const std::size_t n = detail::decodeOne(
            reinterpret_cast<const unsigned char*>(token.data()), token.size(), at, cp);
        const bool whole = !last || at + n == token.size();
        return whole && isNoBreakSpace(cp) ? kNoBreakSpace : kOtherCharacter;
    }

    // The end of the token at text_[k] (white space or `end`), and the
    // classes of its bytes (kBreaker, kControl, and 8 beyond ASCII). A token
    // is plain (ASCII without a hyphen or a slash, where no break
    // opportunity that Unicode's rules give inside is taken: see token())
    // when none but kControl is among them.
    std::pair<std::size_t, unsigned> scanToken(std::size_t k, std::size_t end) const {
        const unsigned char* b = bytes();
        unsigned marks = 0;
#if defined(__SSE2__)
        // Sixteen bytes at a time while they are ASCII: the token ends at
        // the first white space, and a byte beyond ASCII goes on below.
        while (k + 16 <= end) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
            const __m128i fromTab = _mm_sub_epi8(v, _mm_set1_epi8(0x09));
            const __m128i space =
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                             _mm_cmpeq_epi8(_mm_min_epu8(fromTab, _mm_set1_epi8(4)), fromTab));
            const auto high = unsigned(_mm_movemask_epi8(v));
            const unsigned stop = unsigned(_mm_movemask_epi8(space)) | high;
            const unsigned breaker = unsigned(_mm_movemask_epi8(_mm_or_si128(
                _mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('/')))));
            // Below 0x20 (white space is no token's) or 0x7F; bytes beyond
            // ASCII compare as negative and are left out by `high`.
            const unsigned control =
                unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F))))) &
                ~high;
            const unsigned taken = stop == 0 ? 0xFFFF : (1U << std::countr_zero(stop)) - 1;
            marks |= ((breaker & taken) != 0 ? unsigned(kBreaker) : 0U) |
                     ((control & taken) != 0 ? unsigned(kControl) : 0U);
            if (stop == 0) {
                k += 16;
                continue;
            }
            k += std::size_t(std::countr_zero(stop));
            if ((high >> std::countr_zero(stop) & 1U) == 0) return {k, marks};
            break;
        }
#endif
        while (k < end) {
            if (b[k] < 0x80) {
                const unsigned c = kByteClasses[b[k]];
                if (c == kSpace) break;
                marks |= c;
                ++k;
                continue;
            }
            std::size_t n = k;
            if (separates(decode(n))) break;
            marks |= 8;
            k = n;
        }
        return {k, marks};
    }

    // The columns of the white space text_[from, to).
    std::int64_t spaceColumns(std::size_t from, std::size_t to) const {
        if (to == from + 1 && text_[from] == ' ') return 1;
        std::int64_t cols = 0;
        for (std::size_t k = from; k < to;) cols += std::max(columns(decode(k)), 1);
        return cols;
    }

    // The leading spaces and tabs of the line at `from`, and their columns.
    std::pair<std::string_view, std::int64_t> indentation(std::size_t from) const {
        std::size_t k = from;
        std::int64_t cols = 0;
        while (k < text_.size() && (text_[k] == ' ' || text_[k] == '\t')) {
            cols = text_[k] == '\t' ? (cols / 8 + 1) * 8 : cols + 1;
            ++k;
        }
        return {text_.substr(from, k - from), cols};
    }

    // Appends ICU's line break opportunities in text_[from, to) that lie
    // after `after` to icuBreaks_, as byte offsets.
    void icuBreaks(std::size_t from, std::size_t to, std::size_t after) {
        u16_.clear();
        offsets_.clear();
        for (std::size_t k = from; k < to;) {
            const std::size_t at = k;
            const char32_t c = decode(k);
            if (c >= 0x10000) {
                u16_.push_back(char16_t(0xD7C0 + (c >> 10)));
                offsets_.push_back(at);
                u16_.push_back(char16_t(0xDC00 | (c & 0x3FF)));
            } else {
                u16_.push_back(char16_t(c >= 0xD800 && c < 0xE000 ? 0xFFFD : c));
            }
            offsets_.push_back(at);
        }
        offsets_.push_back(to);
        opportunities_.clear();
        detail::lineBreakOpportunities(u16_.data(), u16_.size(), opportunities_);
        for (const std::uint32_t b : opportunities_) {
            const std::size_t at = offsets_[b];
            if (at > after && at < to && (icuBreaks_.empty() || at > icuBreaks_.back()))
                icuBreaks_.push_back(at);
        }
    }

    void box(std::int64_t cols, Span span) {
        if (cols <= kWidestBox) [[likely]] {
            items_.push_back(Item::box(Scaled(cols * kColumn)));
            spans_.push_back(span);
            return;
        }
        wideBox(cols, span);
    }
    [[gnu::noinline]] void wideBox(std::int64_t cols, Span span) {
        // A box wider than TeX's largest dimension is set as several.
        while (cols > kWidestBox) {
            items_.push_back(Item::box(Scaled(kWidestBox * kColumn)));
            spans_.push_back({span.begin, span.begin});
            cols -= kWidestBox;
        }
        items_.push_back(Item::box(Scaled(cols * kColumn)));
        spans_.push_back(span);
    }

    // Whether the second pass may cut token `t`, as wider than every line.
    bool cuttable(const Token& t) const {
        return o_.breakLongWords && std::int64_t(t.end - t.begin) > narrowest_;
    }
    // Whether token `t` is one box: ASCII without a hyphen or a slash, and
    // nothing to break it at (no points asked for, or neither hyphenation
    // nor a cut).
    bool oneBox(const Token& t, bool points) const {
        return t.plain && (!points || (!o_.hyphenate && !cuttable(t)));
    }

    // A break that changes the spelling, for set(): where the line ends at
    // items_[item], its text from `cut` gives way to changeText_[begin, end)
    // and the hyphen.
    struct Mark {
        std::size_t item, cut, begin, end;
    };
    // The columns that a line ending at hyphenation point text_[b] of the
    // token [from, to), whose box so far starts at `segment`, gains: the
    // hyphen's 1, or where the rules change the spelling at the break, the
    // change's too (the change into `mark`, whose item noteMark sets). Gives
    // false where the point is left out: a change is written where the
    // letters after the break stay as they stand, so that the next line
    // starts with the text as it is.
    bool hyphenColumns(std::size_t from, std::size_t to, std::size_t b, std::size_t segment,
                       std::int64_t& cols, std::optional<Mark>& mark) {
        cols = 1;
        mark.reset();
#if defined(TEXT_HYPHENATION_NO_SPELLING_CHANGES)
        // A build without dictionaries, whose breaks alone change the
        // spelling (the JavaScript engine, kept small).
        (void)from, (void)to, (void)b, (void)segment;
        return true;
#else
        const detail::TextRulesRep& rep = rules_.rep();
        if (!rep.change) return true;
        // The word around the point: the run of letters it falls in, from
        // the token's characters (decoded once for all its points).
        if (wordAt_.empty() || wordAt_.front() != from || wordAt_.back() != to) {
            word_.clear();
            wordAt_.clear();
            for (std::size_t k = from; k < to;) {
                wordAt_.push_back(k);
                word_.push_back(decode(k));
            }
            wordAt_.push_back(to);
        }
        const auto at = std::lower_bound(wordAt_.begin(), wordAt_.end() - 1, b);
        if (at == wordAt_.end() - 1 || *at != b) return true;
        const auto i = std::size_t(at - wordAt_.begin());
        const auto letter = [&](char32_t c) { return (rep.flags(c) & detail::kLetter) != 0; };
        std::size_t lo = i, hi = i;
        while (lo > 0 && letter(word_[lo - 1])) --lo;
        while (hi < word_.size() && letter(word_[hi])) ++hi;
        if (lo == i || hi == i) return true;
        detail::BreakChange& c = change_;
        if (!rep.change(std::u32string_view(word_).substr(lo, hi - lo), i - lo, c)) return true;
        if (c.start > i - lo || c.end < i - lo || c.end > hi - lo) return false;
        const std::size_t cut = wordAt_[lo + c.start], end = wordAt_[lo + c.end];
        if (cut < segment || text_.substr(b, end - b) != c.after) return false;
        std::int64_t replaced = 0;
        for (std::size_t k = cut; k < b;) replaced += columns(decode(k));
        std::int64_t written = 0;
        for (const char32_t cp : decodeUtf8(c.before)) written += columns(cp);
        cols = 1 + written - replaced;
        mark = Mark{0, cut, changeText_.size(), changeText_.size() + c.before.size()};
        changeText_ += c.before;
        return true;
#endif
    }
    // Notes `mark` for the hyphen just added, where there is one.
    void noteMark(const std::optional<Mark>& mark) {
        if (!mark) return;
        marks_.push_back(*mark);
        marks_.back().item = items_.size() - 1;
    }
    // The change of spelling where a line ends at items_[item], or null.
    const Mark* markOf(std::size_t item) const {
#if defined(TEXT_HYPHENATION_NO_SPELLING_CHANGES)
        (void)item;
        return nullptr;
#else
        const auto it = std::lower_bound(marks_.begin(), marks_.end(), item,
                                         [](const Mark& m, std::size_t k) { return m.item < k; });
        return it != marks_.end() && it->item == item ? &*it : nullptr;
#endif
    }

    // The items of one token; with `points`, its hyphenation points too.
    void token(const Token& t, bool points, std::size_t& nextIcu) {
        const std::size_t from = t.begin, to = t.end;
        // The columns of ASCII text_[a, b).
        const auto asciiColumns = [&](std::size_t a, std::size_t b) {
            if (t.printable) return std::int64_t(b - a);
            std::int64_t cols = 0;
            for (std::size_t k = a; k < b; ++k) cols += text_[k] >= 0x20 && text_[k] < 0x7F;
            return cols;
        };
        const bool cuttable = this->cuttable(t);
        if (oneBox(t, points)) {
            // ASCII without a hyphen or a slash: one box.
            box(asciiColumns(from, to), {from, to});
            return;
        }
        if (t.plain && o_.hyphenate && !cuttable) {
            // Only hyphenation points can break it, and the text's recent
            // tokens know them.
            points_.clear();
            breaker_.utf8Breaks(&rules_.rep(), bytes() + from, to - from, from, points_);
            std::size_t segment = from;
            std::int64_t hyphen;
            std::optional<Mark> mark;
            for (const std::size_t b : points_) {  // ascending, each once
                if (!hyphenColumns(from, to, b, segment, hyphen, mark)) continue;
                box(asciiColumns(segment, b), {segment, b});
                items_.push_back(
                    Item::hyphenation(o_.breaking.hyphenPenalty, Scaled(hyphen * kColumn)));
                spans_.push_back({b, b});
                noteMark(mark);
                segment = b;
            }
            box(asciiColumns(segment, to), {segment, to});
            return;
        }
        chars_.clear();
        const detail::TextRulesRep* rep = &rules_.rep();
        for (std::size_t k = from; k < to;) {
            const std::size_t at = k;
            chars_.push_back({decode(k), at, rep, 0, false});
        }
        points_.clear();
        // The running-text rules: the hyphenation points, and whether the
        // token stays whole (which matters only where ICU would break it).
        while (nextIcu < icuBreaks_.size() && icuBreaks_[nextIcu] <= from) ++nextIcu;
        const bool icuInside = nextIcu < icuBreaks_.size() && icuBreaks_[nextIcu] < to;
        bool whole = false;
        const bool hyphenated = points && o_.hyphenate;
        if (hyphenated || icuInside) {
            // Running text reads the words on each side of a no-break space
            // as tokens of their own.
            const std::span<const detail::RunChar> all(chars_);
            std::size_t start = 0;
            for (std::size_t i = 0; i <= all.size(); ++i) {
                if (i < all.size() && !isNoBreakSpace(all[i].cp)) continue;
                const auto piece = all.subspan(start, i - start);
                if (i > start)
                    whole |=
                        hyphenated ? breaker_.breaks(piece, points_) : breaker_.staysWhole(piece);
                start = i + 1;
            }
        }
        ops_.clear();
        std::size_t p = 0;
        for (const detail::RunChar& c : chars_) {
            while (p < points_.size() && points_[p] <= c.begin)
                ops_.push_back({points_[p++], kPoint});
            if (c.cp == kSoftHyphen) ops_.push_back({c.begin, kSoft});
        }
        // ICU's opportunities inside the token take the place of
        // hyphenation points there.
        if (!whole && !t.plain && icuInside) {
            opsIcu_.clear();
            std::size_t c = 0;
            for (; nextIcu < icuBreaks_.size() && icuBreaks_[nextIcu] < to; ++nextIcu) {
                const std::size_t b = icuBreaks_[nextIcu];
                while (c + 1 < chars_.size() && chars_[c + 1].begin < b) ++c;
                const char32_t before = chars_[c].cp;
                if (before == kSoftHyphen) continue;
                // Between two ASCII characters, only after a hyphen or a
                // slash: "C++" and "?!" stay whole.
                if (before < 0x80 && before != U'-' && before != U'/' && c + 1 < chars_.size() &&
                    chars_[c + 1].cp < 0x80)
                    continue;
                if (!o_.breakOnHyphens && isDash(before)) continue;
                opsIcu_.push_back({b, isDash(before) ? kDash : before == U'/' ? kSlash : kOther});
            }
            merged_.clear();
            std::merge(ops_.begin(), ops_.end(), opsIcu_.begin(), opsIcu_.end(),
                       std::back_inserter(merged_),
                       [](const Op& x, const Op& y) { return x.at < y.at; });
            ops_.clear();
            for (const Op& op : merged_) {
                if (!ops_.empty() && ops_.back().at == op.at) {
                    if (ops_.back().kind == kPoint) ops_.back() = op;
                    continue;
                }
                ops_.push_back(op);
            }
        }
        if (o_.breakLongWords) {
            // A piece too wide for any line (between the token's other
            // opportunities) may be cut anywhere.
            merged_.clear();
            std::size_t o = 0, pieceStart = 0;
            std::int64_t width = 0;
            auto cutPiece = [&](std::size_t end) {
                if (width > narrowest_)
                    for (std::size_t i = pieceStart + 1; i < end; ++i)
                        if (chars_[i - 1].cp != kSoftHyphen)
                            merged_.push_back({chars_[i].begin, kCut});
            };
            for (std::size_t i = 0; i < chars_.size(); ++i) {
                while (o < ops_.size() && ops_[o].at < chars_[i].begin)
                    merged_.push_back(ops_[o++]);
                if (o < ops_.size() && ops_[o].at == chars_[i].begin) {
                    cutPiece(i);
                    merged_.push_back(ops_[o++]);
                    pieceStart = i;
                    width = 0;
                }
                width += columns(chars_[i].cp);
            }
            cutPiece(chars_.size());
            while (o < ops_.size()) merged_.push_back(ops_[o++]);
            std::sort(merged_.begin(), merged_.end(),
                      [](const Op& x, const Op& y) { return x.at < y.at; });
            ops_.swap(merged_);
        }
        // Boxes between the opportunities.
        std::size_t segment = from;
        std::int64_t cols = 0;
        std::size_t o = 0;
        std::int64_t hyphen = 1;
        std::optional<Mark> mark;
        for (const detail::RunChar& c : chars_) {
            while (o < ops_.size() && ops_[o].at < c.begin) ++o;  // not at a character's start
            if (o < ops_.size() && ops_[o].at == c.begin) {
                const Op op = ops_[o++];
                if (op.kind == kPoint && !hyphenColumns(from, to, c.begin, segment, hyphen, mark)) {
                    cols += columns(c.cp);
                    continue;
                }
                box(cols, {segment, c.begin});
                cols = 0;
                segment = c.begin;
                switch (op.kind) {
                    case kPoint:
                        items_.push_back(
                            Item::hyphenation(o_.breaking.hyphenPenalty, Scaled(hyphen * kColumn)));
                        noteMark(mark);
                        break;
                    case kSoft:
                        items_.push_back(Item::penalty(o_.breaking.hyphenPenalty, kColumn, true));
                        break;
                    case kDash:
                        items_.push_back(Item::penalty(o_.breaking.exHyphenPenalty, 0, true));
                        break;
                    case kSlash:
                        items_.push_back(Item::penalty(o_.breaking.exHyphenPenalty));
                        break;
                    case kOther:
                        items_.push_back(Item::penalty(0));
                        break;
                    case kCut: {
                        // A cut in a word too wide for a line: a last resort,
                        // seen with the hyphenation points, showing no hyphen.
                        Item cut = Item::penalty(kCutPenalty);
                        cut.automatic = true;
                        items_.push_back(cut);
                        break;
                    }
                }
                if (op.kind == kSoft) {
                    // The soft hyphen's own bytes (one, where it stands for
                    // an invalid byte) show as the hyphen at a break.
                    const std::size_t end =
                        &c + 1 < chars_.data() + chars_.size() ? (&c + 1)->begin : to;
                    spans_.push_back({c.begin, end});
                    segment = end;
                    continue;
                }
                spans_.push_back({c.begin, c.begin});
            }
            cols += columns(c.cp);
        }
        box(cols, {segment, to});
    }

    // The items of the paragraph's tokens.
    void items(bool points) {
        items_.clear();
        spans_.clear();
        marks_.clear();
        changeText_.clear();
        std::size_t nextIcu = 0;
        if (o_.keepSpaces && leading_.end > leading_.begin)
            box(spaceColumns(leading_.begin, leading_.end), leading_);
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            const Token& t = tokens_[i];
            if (i != 0) {
                if (!t.breakable) {
                    items_.push_back(Item::penalty(kInfinitePenalty));
                    spans_.push_back({t.space, t.space});
                }
                Item g = glue_;
                if (o_.keepSpaces)
                    g.width =
                        Scaled(std::min(spaceColumns(t.space, t.begin), kWidestBox) * kColumn);
                items_.push_back(g);
                spans_.push_back({t.space, t.begin});
            }
            if (t.printable && oneBox(t, points))
                box(std::int64_t(t.end - t.begin), {t.begin, t.end});  // its length in columns
            else
                token(t, points, nextIcu);
        }
    }

    void paragraph(std::size_t from, std::size_t end, std::size_t second) {
        auto [firstIndent, firstCols] = indentation(from);
        auto [nextIndent, nextCols] =
            second == std::string_view::npos ? indentation(from) : indentation(second);
        std::size_t k = from + firstIndent.size();
        if (o_.firstIndent >= 0) {
            // The caller writes the indentation.
            firstIndent = nextIndent = {};
            firstCols = o_.firstIndent;
            nextCols = o_.nextIndent >= 0 ? o_.nextIndent : o_.firstIndent;
            k = from;
        }
        // The tokens, and ICU's opportunities where the shortcuts do not know.
        tokens_.clear();
        icuBreaks_.clear();
        leading_ = {k, k};
        while (k < end) {
            const std::size_t space = k;
            bool asciiSpace = true;
            while (k < end) {
                if (bytes()[k] < 0x80) {
                    if (kByteClasses[bytes()[k]] != kSpace) break;
                    ++k;
                    continue;
                }
                std::size_t n = k;
                if (!separates(decode(n))) break;
                asciiSpace = false;
                k = n;
            }
            if (k == end) break;
            if (tokens_.empty()) leading_ = {space, k};
            const std::size_t begin = k;
            const auto [tokenEnd, marks] = scanToken(k, end);
            const bool plain = (marks & ~unsigned(kControl)) == 0;
            k = tokenEnd;
            std::optional<bool> plainStart;
            if (!tokens_.empty() && asciiSpace)
                plainStart = plainSpace(text_.substr(space, begin - space),
                                        sideOf(text_.substr(0, tokens_.back().end), true),
                                        sideOf(text_.substr(begin, k - begin), false));
            bool breakable = plainStart.value_or(true);
            if (!plain && (tokens_.empty() || plainStart.value_or(false))) {
                // A line may break in front of it: the opportunities inside.
                const std::string_view token = text_.substr(begin, k - begin);
                const std::size_t hash = std::hash<std::string_view>{}(token);
                if (!inside_.find(token, hash, begin, icuBreaks_)) {
                    const std::size_t first = icuBreaks_.size();
                    icuBreaks(begin, k, begin);
                    inside_.add(token, hash, begin, std::span(icuBreaks_).subspan(first));
                }
            } else if (!plain || (!tokens_.empty() && !plainStart)) {
                // The token with the one before it as context.
                const bool context = !tokens_.empty();
                icuBreaks(context ? tokens_.back().begin : begin, k,
                          context ? tokens_.back().end : begin);
                if (context && !plainStart)
                    breakable = std::binary_search(icuBreaks_.begin(), icuBreaks_.end(), begin);
            }
            // Written in place: a token made on the stack byte by byte and
            // copied as a whole would wait for its stores.
            Token& t = tokens_.emplace_back();
            t.space = space;
            t.begin = begin;
            t.end = k;
            t.plain = plain;
            t.printable = marks == 0;
            t.breakable = breakable;
        }
        if (tokens_.empty()) return;  // white space only: no line
        const std::size_t contentEnd = tokens_.back().end;
        BreakOptions& b = breaking_;
        const Scaled w = b.hsize;
        auto shape = [&](std::int64_t cols) {
            const Scaled indent = Scaled(std::min<std::int64_t>(cols, kWidestBox) * kColumn);
            return LineShape{indent, std::max<Scaled>(w - indent, 0)};
        };
        b.parShape = {shape(firstCols), shape(nextCols)};
        narrowest_ = std::min(b.parShape[0].width, b.parShape[1].width) / kColumn;
        BreakResult& r = scratch_.result;
        bool done = false;
        // Boxes are never narrower than nothing; the glue is glue_, or as
        // wide as the white space it stands for.
        const bool plainItems = glue_.width >= 0 && glue_.stretch >= 0;
        // A paragraph of many lines all but never keeps within the
        // pretolerance without hyphenation points: its items are made once,
        // with them, and the first pass passes over them (the lines come out
        // the same, the words being the same boxes cut at the points).
        const auto manyLines = std::size_t(std::max<Scaled>(w / kColumn, 1)) * 10;
        const bool pointsFirst = b.pretolerance >= 0 && o_.hyphenate && end - from > manyLines;
        // Without hyphenation, the points change the items only where a
        // plain token is too wide for a line and may be cut: elsewhere the
        // items made once serve both passes.
        const bool samePoints =
            !o_.hyphenate && std::none_of(tokens_.begin(), tokens_.end(),
                                          [&](const Token& t) { return t.plain && cuttable(t); });
        if (b.pretolerance >= 0 && !pointsFirst) {
            items(samePoints);
            done = detail::Breaker(items_, b, buffers_, plainItems).run(1, true, r);
        }
        if (!done) {
            if (!samePoints || b.pretolerance < 0) items(true);
            detail::Breaker(items_, b, buffers_, plainItems).run(pointsFirst ? 1 : 2, false, r);
        }
        for (std::size_t n = 0; n < r.lines.size(); ++n) {
            const Line& line = r.lines[n];
            (*sink_)(set(line, b, n == 0 ? firstIndent : nextIndent),
                     line.end < items_.size() ? spans_[line.end].begin : contentEnd);
        }
    }

    // The text of `line` after `indent`, its glue set as TeX sets it and
    // rounded to columns (in line_, until the next line is set).
    std::string_view set(const Line& line, const BreakOptions& b, std::string_view indent) {
        detail::Widths w{};
        detail::addGlue(w, Item::glue(b.leftSkip), 1);
        detail::addGlue(w, Item::glue(b.rightSkip), 1);
        const bool last = line.end >= items_.size();
        if (last) detail::addGlue(w, Item::glue(b.parFillSkip), 1);
        // The bytes the line may take: its boxes' and soft hyphens', and
        // for each glue its white space or as many spaces as its width and
        // its share of the excess make, and one more.
        std::size_t room = indent.size() + 1;
        std::int64_t glueColumns = 0;
        for (std::size_t i = line.start; i < line.end; ++i) {
            const Item& it = items_[i];
            const Span sp = spans_[i];
            if (it.kind == Item::Kind::Box) {
                w[0] += it.width;
                room += sp.end - sp.begin;
            } else if (it.kind == Item::Kind::Glue) {
                detail::addGlue(w, it, 1);
                room += sp.end - sp.begin + 2;
                glueColumns += std::max(it.width, 0) / kColumn;
            } else {
                room += sp.end - sp.begin;
            }
        }
        const Mark* mark = line.hyphenated ? markOf(line.end) : nullptr;
        if (line.hyphenated) w[0] += items_[line.end].width;
        if (mark != nullptr) room += mark->end - mark->begin;
        const std::int64_t excess = line.width - w[0];
        room += std::size_t(glueColumns + std::max<std::int64_t>(excess, 0) / kColumn);
        // Finite glue stretches only where no infinite stretch takes it all.
        const bool stretches = excess > 0 && w[1] > 0 && w[2] == 0 && w[3] == 0 && w[4] == 0;
        const bool shrinks = excess < 0 && w[5] > 0;
        // Written through a pointer into room to spare: a word is copied 16
        // bytes at a time where the text goes on that far.
        constexpr std::size_t kSlack = 16;
        if (line_.size() < room + kSlack) line_.resize(2 * (room + kSlack));
        char* out = line_.data();
        const char* text = text_.data();
        if (!indent.empty()) std::memcpy(out, indent.data(), indent.size());
        out += indent.size();
        const auto copy = [&](Span sp) {
            const std::size_t length = sp.end - sp.begin;
            if (length <= kSlack && sp.begin + kSlack <= text_.size())
                std::memcpy(out, text + sp.begin, kSlack);
            else
                std::memcpy(out, text + sp.begin, length);
            out += length;
        };
        std::int64_t position = 0, stretchSoFar = 0, shrinkSoFar = 0;
        for (std::size_t i = line.start; i < line.end; ++i) {
            const Item& it = items_[i];
            const Span sp = spans_[i];
            if (it.kind == Item::Kind::Box) {
                copy(sp);
                position += it.width;
            } else if (it.kind == Item::Kind::Glue) {
                std::int64_t set = position + it.width;
                if (stretches && it.stretchOrder == GlueOrder::Normal) {
                    if (it.stretch != 0) {
                        set += (excess * (stretchSoFar + it.stretch)) / w[1] -
                               (excess * stretchSoFar) / w[1];
                        stretchSoFar += it.stretch;
                    }
                } else if (shrinks && it.shrink != 0) {
                    const std::int64_t cut = std::min(-excess, w[5]);
                    set -= (cut * (shrinkSoFar + it.shrink)) / w[5] - (cut * shrinkSoFar) / w[5];
                    shrinkSoFar += it.shrink;
                }
                const std::int64_t spaces =
                    std::max<std::int64_t>(1, set / kColumn - position / kColumn);
                if (o_.keepSpaces && set == position + it.width) {
                    copy(sp);  // the white space as it stands
                } else if (spaces == 1) {
                    *out++ = ' ';
                } else {
                    std::memset(out, ' ', std::size_t(spaces));
                    out += spaces;
                }
                position = std::max(set, (position / kColumn + spaces) * kColumn);
            } else if (it.flagged && !it.automatic && it.width > 0) {
                copy(sp);  // an unbroken soft hyphen
            }
        }
        if (mark != nullptr) {
            // The line ends in the changed spelling: its last box's letters
            // from the change on give way to it.
            out -= spans_[line.end].begin - mark->cut;
            std::memcpy(out, changeText_.data() + mark->begin, mark->end - mark->begin);
            out += mark->end - mark->begin;
            *out++ = '-';
        } else if (line.hyphenated && items_[line.end].width > 0) {
            *out++ = '-';
        }
        return std::string_view(line_.data(), std::size_t(out - line_.data()));
    }

    // What a thread keeps from call to call: the buffers, and the word
    // finder with its cache of recent words while the rules and options stay.
    struct Scratch {
        std::optional<TextRules> rules;
        TextOptions options;
        std::optional<detail::TokenBreaker> breaker;
        detail::Breaker::Buffers buffers;
        std::vector<Token> tokens;
        std::vector<Item> items;
        std::vector<Span> spans;
        std::vector<detail::RunChar> chars;
        std::vector<std::size_t> points, icuBreaks, offsets;
        std::vector<Op> ops, opsIcu, merged;
        std::u16string u16;
        std::string line;
        std::vector<std::uint32_t> opportunities;
        InsideBreaks inside;
        BreakResult result;
    };
    // The thread's scratch; while a line sink reflows text of its own on
    // the same thread, that inner run takes a scratch of its own.
    Scratch& scratch(const TextRules& rules, const TextOptions& options) {
        thread_local Scratch kept;
        thread_local bool taken = false;
        Scratch* s = &kept;
        if (taken) {
            own_ = std::make_unique<Scratch>();
            s = own_.get();
        } else {
            taken = true;
            lease_.taken = &taken;
        }
        if (!s->breaker || !s->rules || &s->rules->rep() != &rules.rep() ||
            !(s->options == options)) {
            s->rules = rules;  // held, so that the cache's rules stay alive
            s->options = options;
            s->breaker.emplace(options);
        }
        return *s;
    }
    std::unique_ptr<Scratch> own_;  // the scratch of an inner run
    // Gives the thread's scratch back, however the run ends (a member made
    // before the scratch is taken, so that it goes even if the rest of the
    // wrapper cannot be made).
    struct Lease {
        bool* taken = nullptr;
        Lease() = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (taken != nullptr) *taken = false;
        }
    } lease_;
    const TextRules& rules_;
    std::string_view text_;
    const WrapOptions& o_;
    Scratch& scratch_;
    detail::TokenBreaker& breaker_ = *scratch_.breaker;
    Item glue_;
    BreakOptions breaking_;
    const LineSink* sink_ = nullptr;
    detail::Breaker::Buffers& buffers_ = scratch_.buffers;
    std::vector<Token>& tokens_ = scratch_.tokens;
    Span leading_{0, 0};          // the white space before the first token
    std::int64_t narrowest_ = 0;  // the narrowest line's columns
    std::vector<Item>& items_ = scratch_.items;
    std::vector<Span>& spans_ = scratch_.spans;
    std::vector<detail::RunChar>& chars_ = scratch_.chars;
    std::vector<std::size_t>&points_ = scratch_.points, &icuBreaks_ = scratch_.icuBreaks,
    &offsets_ = scratch_.offsets;
    std::vector<Op>&ops_ = scratch_.ops, &opsIcu_ = scratch_.opsIcu, &merged_ = scratch_.merged;
    std::u16string& u16_ = scratch_.u16;
    std::string& line_ = scratch_.line;  // room for a line being set
    std::vector<std::uint32_t>& opportunities_ = scratch_.opportunities;
    InsideBreaks& inside_ = scratch_.inside;
    std::vector<Mark> marks_;  // the paragraph's changes of spelling, by item
    std::string changeText_;
    std::u32string word_;  // the word around a hyphenation point, and its offsets
    std::vector<std::size_t> wordAt_;
    detail::BreakChange change_;
};

}  // namespace

WrapResult wrapText(const TextRules& rules, std::string_view utf8, int width,
                    const WrapOptions& options) {
    WrapResult result;
    forEachWrappedLine(rules, utf8, width, options, [&](std::string_view line, std::size_t at) {
        result.lines.emplace_back(line);
        result.breaks.push_back(at);
    });
    return result;
}

void forEachWrappedLine(const TextRules& rules, std::string_view utf8, int width,
                        const WrapOptions& options, const LineSink& visit) {
    Wrapper w(rules, utf8, width, options);
    w.run(visit);
}

}  // namespace Text::Hyphenation
