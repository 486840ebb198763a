// libhyphen's dictionaries: the reader (charset, keywords, patterns with
// their changes, levels) and the automaton that hyphenates as libhyphen
// does.
#include "Text/Hyphenation/Dictionary.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <sstream>
#include <utility>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Ascii.hpp"
#include "Text/Hyphenation/detail/DoubleArray.hpp"
#include "Text/Hyphenation/detail/RaiseBytes.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"
#include "Text/Hyphenation/detail/SimpleLowerCase.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text::Hyphenation {

namespace detail {

/// The change of a non-standard pattern of a level (its scores are in the
/// pattern's `DictionaryLevel::Head`).
struct DictionaryPattern {
    bool leadingDot = false;
    std::u32string before, after;  // the change, split at its "="
    std::size_t start = 0;         // 0-based, among the letters after a leading dot
    std::size_t cut = 0;
};

/// The symbols of the automata: each character (a byte of a UTF-8
/// dictionary) of the patterns has a small number; 0 is every other one.
class DictionaryAlphabet {
  public:
    DictionaryAlphabet() : pageOf_(0x1100, 0), pages_(1) {
        low_.fill(0);
        pages_[0].fill(0);
    }
    [[nodiscard]] std::uint16_t operator()(char32_t c) const noexcept {
        if (c < 0x100) return low_[c];
        return c < 0x110000 ? pages_[pageOf_[c >> 8]][c & 0xFF] : 0;
    }
    /// The number of `c`, below U+0100.
    [[nodiscard]] std::uint16_t low(unsigned c) const noexcept { return low_[c]; }
    /// The number of `c`, given it on first sight.
    std::uint16_t add(char32_t c) {
        if (c < 0x100 && low_[c] != 0) return low_[c];
        return added(c);
    }
    /// The number of the symbols given, plus one for the others.
    [[nodiscard]] std::size_t size() const noexcept { return std::size_t(size_) + 1; }

  private:
    // `add` for a character above U+00FF or one not yet numbered.
    [[gnu::noinline]] std::uint16_t added(char32_t c) {
        if (c >= 0x110000) return 0;
        std::uint16_t* n = nullptr;
        if (c < 0x100) {
            n = &low_[c];
        } else {
            std::uint16_t& page = pageOf_[c >> 8];
            if (page == 0) {
                page = std::uint16_t(pages_.size());
                pages_.emplace_back().fill(0);
            }
            n = &pages_[page][c & 0xFF];
        }
        if (*n == 0) {
            if (size_ == 0xFFFF) throw Error("a dictionary of more than 65,534 symbols");
            *n = std::uint16_t(++size_);
        }
        return *n;
    }

    std::array<std::uint16_t, 256> low_;
    std::vector<std::uint16_t> pageOf_;
    std::vector<std::array<std::uint16_t, 256>> pages_;
    std::uint32_t size_ = 0;
};

/// One level: an automaton whose states are the prefixes of its patterns,
/// held in a double array: the state that `s` reaches by a symbol sits at
/// its base plus the symbol, where the slot's check is that symbol. Every
/// state with children has a base of its own, so a check names its owner;
/// the states without children share one base that no other state has.
/// The root is slot 0.
struct DictionaryLevel {
    static constexpr std::uint32_t kFree = detail::BasePlacer::kFree;  // the check of no state
    struct Slot {
        std::uint32_t base = 0;       // where the state's children sit, less their symbols
        std::uint32_t fallback = 0;   // the longest proper suffix that is a state
        std::uint32_t head = 0;       // of the state's pattern in `heads`; 0: none
        std::uint32_t check = kFree;  // the symbol of the edge into the state
    };
    std::vector<Slot> slots{Slot{}};
    /// Each pattern, as a run reads it: the offset of its scores, its
    /// symbols, and for a non-standard one its change in `patterns`. The
    /// first stands for no pattern.
    struct Head {
        static constexpr std::uint32_t kStandard = 0xFFFFFFFF;  // no change
        std::uint32_t scores = 0;   // the offset of its letters + 1 scores in `scores`
        std::uint32_t letters = 0;  // the symbols of its state, dots included
        std::uint32_t change = kStandard;
    };
    std::vector<Head> heads;
    std::vector<DictionaryPattern> patterns;  // the non-standard ones
    std::vector<std::uint8_t> scores;         // the patterns' scores, each padded with zeros
    static constexpr std::size_t kPad = 16;   // to a multiple of this
    bool changes = false;                     // whether a pattern changes the spelling
    std::vector<std::u32string> noHyphen;     // in characters

    /// The state after `s` reads `symbol`.
    [[nodiscard]] std::uint32_t step(std::uint32_t s, std::uint16_t symbol) const noexcept {
        for (;;) {
            const Slot& st = slots[s];
            const std::uint32_t t = st.base + symbol;
            if (slots[t].check == symbol) return t;
            if (s == 0) return 0;
            s = st.fallback;
        }
    }
};

struct DictionaryRep {
    std::string charset;
    bool utf8 = true;
    int leftMin = 0, rightMin = 0, compoundLeftMin = 0, compoundRightMin = 0;
    bool changes = false;
    bool defaultFirstLevel = false;
    DictionaryAlphabet alphabet;
    std::uint16_t dot = 0;  // the symbol of "."
    /// What a word that has a character must look into: libhyphen's own
    /// first level breaks next to it, or an entry of the first level's
    /// NOHYPHEN starts with it. Per ASCII character, and for the few others
    /// that have marks, with the character.
    static constexpr std::uint8_t kSeparator = 1;
    static constexpr std::uint8_t kNoHyphen = 2;
    std::array<std::uint8_t, 128> marks{};
    std::vector<std::pair<char32_t, std::uint8_t>> wideMarks;
    DictionaryLevel first, second;
    std::u32string letters;  // every letter of the patterns, ascending
};

}  // namespace detail

struct DictionaryAccess {
    static Dictionary make(std::shared_ptr<const detail::DictionaryRep> rep) {
        Dictionary d;
        d.rep_ = std::move(rep);
        return d;
    }
};

const std::string& Dictionary::charset() const noexcept { return rep_->charset; }
int Dictionary::leftMin() const noexcept { return rep_->leftMin; }
int Dictionary::rightMin() const noexcept { return rep_->rightMin; }
int Dictionary::compoundLeftMin() const noexcept { return rep_->compoundLeftMin; }
int Dictionary::compoundRightMin() const noexcept { return rep_->compoundRightMin; }
bool Dictionary::hasChanges() const noexcept { return rep_->changes; }

namespace {

using detail::DictionaryAlphabet;
using detail::DictionaryLevel;
using detail::DictionaryPattern;

[[noreturn]] void failAt(std::size_t line, const std::string& what) {
    std::string message = "dictionary line ";
    detail::appendDecimal(message, std::int64_t(line));
    message += ": ";
    message += what;
    throw Error(message);
}

// Strict UTF-8: every sequence well-formed.
bool validUtf8(std::string_view s) {
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    for (std::size_t i = 0; i < s.size();) {
        // Eight ASCII bytes at a time, where they are.
        if (std::uint64_t w; i + 8 <= s.size() && (std::memcpy(&w, b + i, 8), true) &&
                             (w & 0x8080808080808080ULL) == 0) {
            i += 8;
            continue;
        }
        const unsigned c = b[i];
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((b[i + k] & 0xC0) != 0x80) return false;
        if (n == 3 && ((c == 0xE0 && b[i + 1] < 0xA0) || (c == 0xED && b[i + 1] >= 0xA0)))
            return false;
        if (n == 4 &&
            ((c == 0xF0 && b[i + 1] < 0x90) || c > 0xF4 || (c == 0xF4 && b[i + 1] >= 0x90)))
            return false;
        i += n;
    }
    return true;
}

// The converter from a dictionary's charset to UTF-8.
class LineDecoder {
  public:
    explicit LineDecoder(const std::string& charset) {
        std::string upper;
        for (char c : charset) upper += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
        utf8_ = upper == "UTF-8" || upper == "UTF8";
        if (utf8_) return;
        std::string name = charset;
        if (upper.rfind("MICROSOFT-", 0) == 0) name = charset.substr(10);
        cd_ = iconv_open("UTF-8", name.c_str());
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            failAt(1, "the charset \"" + charset + "\" is not known");
    }
    LineDecoder(const LineDecoder&) = delete;
    LineDecoder& operator=(const LineDecoder&) = delete;
    ~LineDecoder() {
        if (!utf8_) iconv_close(cd_);
    }
    [[nodiscard]] bool utf8() const noexcept { return utf8_; }

    /// `line` in UTF-8 (empty for a UTF-8 dictionary: the line is its own
    /// text), or nothing where its bytes are not text in the charset.
    std::optional<std::string> operator()(std::string_view line) {
        if (utf8_)
            return validUtf8(line) ? std::optional<std::string>(std::string()) : std::nullopt;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out(line.size() * 4 + 8, '\0');
        char* in = const_cast<char*>(line.data());
        std::size_t inLeft = line.size();
        char* o = out.data();
        std::size_t outLeft = out.size();
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == std::size_t(-1)) return std::nullopt;
        out.resize(out.size() - outLeft);
        return out;
    }

    /// For a charset of one byte per character (every byte alone is a
    /// character or no text at all, and the line ends are themselves): each
    /// byte's character, kNoText for the bytes that are no text. Nothing for
    /// any other charset.
    static constexpr char32_t kNoText = 0xFFFFFFFF;
    std::optional<std::array<char32_t, 256>> singleByteTable() {
        if (utf8_) return std::nullopt;
        std::array<char32_t, 256> table{};
        for (unsigned b = 0; b < 256; ++b) {
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            char in[1] = {char(b)};
            char out[16];
            char* src = in;
            char* dst = out;
            std::size_t inLeft = 1, outLeft = sizeof out;
            if (iconv(cd_, &src, &inLeft, &dst, &outLeft) == std::size_t(-1)) {
                if (errno != EILSEQ) return std::nullopt;  // the start of a longer character
                table[b] = kNoText;
                continue;
            }
            const auto written = std::size_t(dst - out);
            const auto* u = reinterpret_cast<const unsigned char*>(out);
            char32_t c = 0;
            if (written == 0 || detail::decodeOne(u, written, 0, c) != written) return std::nullopt;
            table[b] = c;
        }
        if (table['\n'] != U'\n' || table['\r'] != U'\r') return std::nullopt;
        return table;
    }

  private:
    bool utf8_ = true;
    iconv_t cd_{};
};

// A minimum's value after its keyword.
int minimum(std::u32string_view rest, std::size_t line) {
    std::size_t at = 0;
    while (at < rest.size() && (rest[at] == U' ' || rest[at] == U'\t')) ++at;
    std::size_t end = at;
    int value = 0;
    while (end < rest.size() && rest[end] >= U'0' && rest[end] <= U'9' && end - at < 6)
        value = value * 10 + int(rest[end++] - U'0');
    if (end == at || (end < rest.size() && rest[end] != U' ' && rest[end] != U'\t'))
        failAt(line, "a minimum that is not a number");
    return value;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Symbols back to UTF-8: bytes where `bytes`, else characters.
std::string textOf(std::u32string_view symbols, bool bytes) {
    if (!bytes) return encodeUtf8(symbols);
    std::string out;
    for (char32_t c : symbols) out += char(c);
    return out;
}

// The letters of the patterns: those below U+10000 as bits, the others as
// they come.
struct PatternLetters {
    std::vector<std::uint64_t> bits = std::vector<std::uint64_t>(0x10000 / 64);
    std::u32string others;
    void mark(char32_t c) {
        if (c < 0x10000)
            bits[c >> 6] |= std::uint64_t(1) << (c & 63);
        else
            others += c;
    }
};

// The patterns of one level as the reader meets them, before the automaton.
struct LevelBuilder {
    // Every pattern's symbols, one after another, in keys[0, keysUsed); the
    // level's scores are in level.scores[0, scoresUsed), and zeros after.
    std::vector<std::uint16_t> keys;
    std::size_t keysUsed = 0, scoresUsed = 0;
    // A pattern's symbols are keys[key, key + length); its head is the
    // level's heads[index + 1], where `index` is its place in `entries`.
    struct Entry {
        std::uint32_t key, length;
    };
    std::vector<Entry> entries;
    std::vector<std::uint8_t> raises;         // of each entry: whether a score of it is above 0
    std::vector<DictionaryPattern> changing;  // the non-standard patterns, as `head.change` counts
    DictionaryLevel level;

    LevelBuilder() { level.heads.emplace_back(); }
    // Room for the patterns of about `lines` lines of `bytes` bytes (most
    // patterns have fewer than kPad letters, so kPad scores).
    void reserve(std::size_t lines, std::size_t bytes) {
        entries.reserve(lines);
        raises.reserve(lines);
        level.heads.reserve(lines + 1);
        keys.reserve(bytes);
        level.scores.reserve(lines * DictionaryLevel::kPad + bytes / 8);
    }
    // Room for `n` more past `used` in `v`, zeros where not yet written. It
    // grows a piece at a time, so that little more than what is written is
    // ever touched.
    template <class T>
    static T* roomFor(std::vector<T>& v, std::size_t used, std::size_t n) {
        constexpr std::size_t kGrowth = 4096;
        if (v.size() < used + n) v.resize(std::max(used + n, v.size() + kGrowth));
        return v.data() + used;
    }
};

// Marks the letter that starts at text[at] of a UTF-8 pattern read as
// bytes; gives the bytes it takes.
std::size_t markLetter(std::u32string_view text, std::size_t at, PatternLetters& letters) {
    unsigned char sequence[4] = {};
    const std::size_t length = std::min<std::size_t>(4, text.size() - at);
    for (std::size_t k = 0; k < length; ++k) sequence[k] = static_cast<unsigned char>(text[at + k]);
    char32_t c;
    const std::size_t read = detail::decodeOne(sequence, length, 0, c);
    if (!isDigit(c) && c != U'.') letters.mark(c);
    return read;
}

// Adds the pattern at the start of `text` (up to a space or a tab) to a
// level, and its letters to `marked` (where given).
void addPattern(LevelBuilder& b, DictionaryAlphabet& alphabet, std::u32string_view text,
                std::size_t line, bool bytes, PatternLetters* marked) {
    DictionaryPattern p;
    DictionaryLevel::Head head;
    const auto key = std::uint32_t(b.keysUsed);
    head.scores = std::uint32_t(b.scoresUsed);
    // At most a symbol per character, and their scores padded.
    std::uint16_t* symbols = LevelBuilder::roomFor(b.keys, b.keysUsed, text.size());
    std::uint8_t* score =
        LevelBuilder::roomFor(b.level.scores, b.scoresUsed, text.size() + DictionaryLevel::kPad);
    std::size_t letters = 0;
    std::size_t markedTo = 0;         // the bytes of UTF-8 characters marked so far
    std::uint64_t ascii[2] = {0, 0};  // the ASCII characters met, as bits
    std::size_t slash = 0;            // the end of the letters and scores
    for (; slash < text.size(); ++slash) {
        const char32_t c = text[slash];
        if (c == U'/' || c == U' ' || c == U'\t') break;
        if (isDigit(c)) {
            score[letters] = std::uint8_t(c - U'0');
            continue;
        }
        if (letters == 0) p.leadingDot = c == U'.';
        symbols[letters++] = alphabet.add(c);
        if (c < 0x80) {
            ascii[c >> 6] |= std::uint64_t(1) << (c & 63);
        } else if (marked != nullptr) {
            if (!bytes)
                marked->mark(c);
            else if (slash >= markedTo)
                markedTo = slash + markLetter(text, slash, *marked);
        }
    }
    const std::u32string_view body = text.substr(0, slash);
    if (slash == text.size() || text[slash] != U'/') slash = std::u32string_view::npos;
    if (marked != nullptr) {
        marked->bits[0] |= ascii[0] & ~(std::uint64_t(1) << U'.');
        marked->bits[1] |= ascii[1];
    }
    if (letters == 0) {  // scores alone: no state to hold them
        score[0] = 0;
        return;
    }
    const bool raises =
        std::any_of(score, score + letters + 1, [](std::uint8_t v) { return v != 0; });
    b.keysUsed += letters;
    b.scoresUsed +=
        (letters + DictionaryLevel::kPad) / DictionaryLevel::kPad * DictionaryLevel::kPad;
    head.letters = std::uint32_t(letters);
    if (slash != std::u32string_view::npos) {
        std::u32string_view change = text.substr(slash + 1);
        change = change.substr(0, change.find_first_of(U" \t"));
        // Start and cut count characters (of UTF-8, where the letters are bytes).
        std::size_t characters = letters;
        char32_t last = 0;
        if (bytes) characters = 0;
        for (char32_t c : body) {
            if (isDigit(c)) continue;
            last = c;
            if (bytes && (c & 0xC0U) != 0x80U) ++characters;
        }
        const std::size_t countable =
            characters - (p.leadingDot ? 1 : 0) - (letters > 1 && last == U'.' ? 1 : 0);
        p.start = 0;
        p.cut = countable;
        if (const std::size_t comma = change.find(U','); comma != std::u32string_view::npos) {
            const std::u32string_view numbers = change.substr(comma + 1);
            change = change.substr(0, comma);
            // Fields after the cut are ignored, as libhyphen ignores them.
            const std::size_t second = numbers.find(U',');
            auto number = [&](std::u32string_view s) {
                if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), isDigit))
                    failAt(line, "a change whose start and cut are not numbers");
                std::size_t v = 0;
                for (char32_t c : s) v = v * 10 + std::size_t(c - U'0');
                return v;
            };
            if (second == std::u32string_view::npos)
                failAt(line, "a change whose start and cut are not numbers");
            const std::size_t start = number(numbers.substr(0, second));
            const std::u32string_view rest = numbers.substr(second + 1);
            p.cut = number(rest.substr(0, rest.find(U',')));
            if (start == 0 || start - 1 + p.cut > countable)
                failAt(line, "a change outside its pattern");
            p.start = start - 1;
        }
        const std::size_t eq = change.find(U'=');
        p.before = change.substr(0, eq);
        if (eq != std::u32string_view::npos) p.after = change.substr(eq + 1);
        b.level.changes = true;
        head.change = std::uint32_t(b.changing.size());
        b.changing.push_back(std::move(p));
    }
    b.entries.push_back({key, std::uint32_t(letters)});
    b.raises.push_back(raises);
    b.level.heads.push_back(head);
}

// The automaton of a level's patterns: a trie of their symbols (a later line
// for the same letters replaces the earlier one), breadth first, and each
// state's fallback.
DictionaryLevel buildLevel(LevelBuilder& b, std::size_t alphabetSize) {
    DictionaryLevel level = std::move(b.level);
    level.scores.resize(b.scoresUsed);
    const std::uint16_t* keys = b.keys.data();
    // Sorted by key (its first symbols, packed in 64 bits, decide most),
    // then by line. A key's symbols past its end count as 0, below every
    // symbol.
    struct Sorted {
        std::uint64_t prefix;
        std::uint32_t entry, length;
    };
    // As many symbols packed as fit, and no more than the longest key has.
    const auto bits = std::size_t(std::bit_width(alphabetSize));
    std::size_t longest = 1;
    for (const LevelBuilder::Entry& e : b.entries)
        longest = std::max<std::size_t>(longest, e.length);
    const std::size_t packed = std::min(64 / bits, longest);
    // By prefix first, stably (so by line where they tie), in passes of 11
    // bits, skipping the bits in which no two prefixes differ. Every pass's
    // counts are taken as the prefixes are made.
    constexpr std::size_t kDigit = 11;
    constexpr std::uint64_t kMask = (std::uint64_t(1) << kDigit) - 1;
    const std::size_t passes = (packed * bits + kDigit - 1) / kDigit;
    std::vector<std::uint32_t> counts(passes << kDigit);
    std::vector<Sorted> sorted(b.entries.size());
    for (std::uint32_t i = 0; i < sorted.size(); ++i) {
        const LevelBuilder::Entry& e = b.entries[i];
        const std::size_t n = std::min<std::size_t>(e.length, packed);
        std::uint64_t prefix = 0;
        for (std::size_t k = 0; k < n; ++k) prefix = prefix << bits | keys[e.key + k];
        prefix <<= (packed - n) * bits;
        sorted[i] = {prefix, i, e.length};
        for (std::size_t p = 0; p < passes; ++p)
            ++counts[p << kDigit | (prefix >> (p * kDigit) & kMask)];
    }
    {
        std::vector<Sorted> spare(sorted.size());
        for (std::size_t p = 0; p < passes; ++p) {
            const auto count = std::span(counts).subspan(p << kDigit, std::size_t(1) << kDigit);
            if (std::find(count.begin(), count.end(), sorted.size()) != count.end()) continue;
            std::uint32_t sum = 0;
            for (std::uint32_t& c : count) sum += std::exchange(c, sum);
            for (const Sorted& x : sorted) spare[count[x.prefix >> (p * kDigit) & kMask]++] = x;
            sorted.swap(spare);
        }
    }
    // The symbol `d` of a key: from its prefix while there.
    const auto symbolAt = [&](const Sorted& x, std::size_t d) -> std::uint16_t {
        if (d < packed)
            return std::uint16_t(x.prefix >> ((packed - 1 - d) * bits) & ((1U << bits) - 1));
        return keys[b.entries[x.entry].key + d];
    };
    // How many symbols two keys share from their start.
    const auto common = [&](const Sorted& x, const Sorted& y) {
        const std::size_t shorter = std::min(x.length, y.length);
        if (x.prefix != y.prefix)
            return std::min(
                shorter,
                (std::size_t(std::countl_zero(x.prefix ^ y.prefix)) - (64 - packed * bits)) / bits);
        std::size_t k = std::min(shorter, packed);
        if (k == packed) {
            const std::uint16_t* kx = keys + b.entries[x.entry].key;
            const std::uint16_t* ky = keys + b.entries[y.entry].key;
            while (k < shorter && kx[k] == ky[k]) ++k;
        }
        return k;
    };
    // Then, among keys alike in their first symbols, by the rest.
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i + 1;
        while (j < sorted.size() && sorted[j].prefix == sorted[i].prefix) ++j;
        if (j - i > 1)
            std::sort(sorted.begin() + std::ptrdiff_t(i), sorted.begin() + std::ptrdiff_t(j),
                      [&](const Sorted& x, const Sorted& y) {
                          const std::size_t k = common(x, y);
                          if (k < x.length && k < y.length) return symbolAt(x, k) < symbolAt(y, k);
                          if (x.length != y.length) return x.length < y.length;
                          return x.entry < y.entry;
                      });
        i = j;
    }
    // The trie in the order of the sorted keys, each child the last of its
    // parent's so far.
    struct Node {
        std::uint32_t firstChild = 0, nextSibling = 0, lastChild = 0;
        std::uint32_t head = 0;
        std::uint32_t slot = 0, base = 0;  // in the double array
        std::uint16_t symbol = 0;
    };
    std::vector<Node> nodes(1);
    nodes.reserve(b.keysUsed + 1);
    std::vector<std::uint32_t> path{0};
    const Sorted* previous = nullptr;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Sorted& x = sorted[i];
        if (i + 1 < sorted.size() && sorted[i + 1].length == x.length &&
            common(x, sorted[i + 1]) == x.length)
            continue;
        const std::size_t shared = previous == nullptr ? 0 : common(*previous, x);
        path.erase(path.begin() + std::ptrdiff_t(shared + 1), path.end());  // only shrinks
        for (std::size_t d = shared; d < x.length; ++d) {
            const auto fresh = std::uint32_t(nodes.size());
            Node& parent = nodes[path[d]];
            if (parent.firstChild == 0)
                parent.firstChild = fresh;
            else
                nodes[parent.lastChild].nextSibling = fresh;
            parent.lastChild = fresh;
            nodes.emplace_back().symbol = symbolAt(x, d);
            path.push_back(fresh);
        }
        // A pattern without a score above 0 raises nothing: its state is
        // given no pattern, and stays a state (a run that reaches it applies
        // no shorter pattern there).
        if (b.raises[x.entry]) nodes[path[x.length]].head = x.entry + 1;
        previous = &x;
    }
    sorted = {};
    // Breadth first, each state's children given slots at a base of its
    // own; then each state's fallback, from the states above it. The states
    // without children share one base that no other state has, so no step
    // from them finds a child.
    std::vector<std::uint32_t> queue{0}, kids;
    queue.reserve(nodes.size());
    detail::BasePlacer placer(nodes.size() + alphabetSize + 1);
    const auto leafBase = std::uint32_t(placer.leafBase());
    for (std::size_t q = 0; q < queue.size(); ++q) {
        Node& n = nodes[queue[q]];
        kids.clear();
        for (std::uint32_t c = n.firstChild; c != 0; c = nodes[c].nextSibling) {
            queue.push_back(c);
            kids.push_back(nodes[c].symbol);
        }
        n.base = kids.empty() ? leafBase : std::uint32_t(placer.place(kids));
        for (std::uint32_t c = n.firstChild; c != 0; c = nodes[c].nextSibling)
            nodes[c].slot = n.base + nodes[c].symbol;
    }
    level.slots.assign(std::max(placer.used(), placer.highestBase() + alphabetSize + 1),
                       DictionaryLevel::Slot{});
    for (std::size_t id = 0; id < nodes.size(); ++id) {
        const Node& n = nodes[id];
        DictionaryLevel::Slot& slot = level.slots[n.slot];
        slot.base = n.base;
        slot.head = n.head;
        if (id != 0) slot.check = n.symbol;
    }
    for (const std::uint32_t id : queue) {
        const DictionaryLevel::Slot& parent = level.slots[nodes[id].slot];
        for (std::uint32_t c = nodes[id].firstChild; c != 0; c = nodes[c].nextSibling)
            level.slots[nodes[c].slot].fallback =
                id == 0 ? 0 : level.step(parent.fallback, nodes[c].symbol);
    }
    level.patterns = std::move(b.changing);
    return level;
}

// The line of `text` that starts at `at`, without its line end; `at` moves
// to the next one.
std::string_view nextLine(std::string_view text, std::size_t& at) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = text.substr(at, end - at);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    at = end + 1;
    return l;
}

// A text's lines, without their line ends.
std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) lines.push_back(nextLine(bytes, at));
    return lines;
}

}  // namespace

Dictionary readDictionary(std::string_view bytes) {
    auto rep = std::make_shared<detail::DictionaryRep>();
    const std::size_t firstEnd = std::min(bytes.find('\n'), bytes.size());
    std::string_view first = bytes.substr(0, firstEnd);
    if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
    if (bytes.empty()) failAt(1, "no charset");
    if (first.substr(0, 3) == "\xEF\xBB\xBF") first.remove_prefix(3);
    first = detail::trimMarkupSpace(first);
    if (first.empty()) failAt(1, "no charset");
    rep->charset = std::string(first);
    LineDecoder decode(rep->charset);
    rep->utf8 = decode.utf8();

    // The lines after the charset, in UTF-8 for a legacy charset; where
    // some bytes are not text in the charset, the first line that holds
    // them is named.
    const std::string_view rest = bytes.substr(std::min(firstEnd + 1, bytes.size()));
    // A charset of one byte per character is read through a table of its
    // bytes; any other through iconv, the whole text at once.
    const std::optional<std::array<char32_t, 256>> table = decode.singleByteTable();
    std::optional<std::string> converted;
    if (table) {
        // One pass over every byte; lines are counted only when some byte
        // is not text.
        const auto noText = [&](char b) {
            return (*table)[static_cast<unsigned char>(b)] == LineDecoder::kNoText;
        };
        bool clean = true;
        for (const char b : rest) clean &= !noText(b);
        if (!clean) {
            const auto bad = std::find_if(rest.begin(), rest.end(), noText);
            failAt(2 + std::size_t(std::count(rest.begin(), bad, '\n')),
                   "bytes that are not " + rep->charset + " text");
        }
    } else {
        converted = decode(rest);
        if (!converted) {
            const std::vector<std::string_view> raw = linesOf(rest);
            for (std::size_t n = 0; n < raw.size(); ++n)
                if (!decode(raw[n])) failAt(n + 2, "bytes that are not " + rep->charset + " text");
            failAt(raw.size() + 1, "bytes that are not " + rep->charset + " text");
        }
    }
    const std::string_view source = converted && !rep->utf8 ? *converted : rest;
    // Lines from `from` on: at most as many as line ends, plus one.
    const auto linesFrom = [&](std::size_t from) {
        const std::string_view after = source.substr(std::min(from, source.size()));
        return std::size_t(std::count(after.begin(), after.end(), '\n')) + 1;
    };

    std::vector<LevelBuilder> levels(1);
    levels[0].reserve(linesFrom(0), rest.size());
    PatternLetters letters;
    bool leftSet = false, rightSet = false, compoundLeftSet = false, compoundRightSet = false;
    // libhyphen reads a file in pieces of at most kPiece bytes: the rest of a
    // longer line (a long comment too) is read as a line of its own.
    constexpr std::size_t kPiece = 99;
    std::u32string text;
    for (std::size_t next = 0, lineNumber = 2; next < source.size(); ++lineNumber) {
        const std::string_view line = nextLine(source, next);
        // A UTF-8 dictionary is read as bytes, as libhyphen reads it (a piece
        // may cut a character); a legacy charset as its characters, one byte
        // each in the charsets of the dictionaries.
        if (rep->utf8 || table) {
            text.resize(line.size());  // written over, so only growth is filled
            for (std::size_t k = 0; k < line.size(); ++k) {
                const auto b = static_cast<unsigned char>(line[k]);
                text[k] = table ? (*table)[b] : char32_t(b);
            }
        } else {
            text.clear();
            const auto* u = reinterpret_cast<const unsigned char*>(line.data());
            for (std::size_t at = 0; at < line.size();) {
                char32_t c;
                at += detail::decodeOne(u, line.size(), at, c);
                text += c;
            }
        }
        for (std::size_t at = 0; at < text.size(); at += kPiece) {
            std::u32string_view t = std::u32string_view(text).substr(at, kPiece);
            while (!t.empty() && (t.front() == U' ' || t.front() == U'\t')) t.remove_prefix(1);
            if (t.empty() || t.front() == U'%') continue;
            const bool upper = t.front() >= U'A' && t.front() <= U'Z';
            // The keywords' lengths are known when compiled ("sv"), not
            // counted at every line.
            using namespace std::string_view_literals;
            auto keyword = [&](std::u32string_view k) {
                return upper && t.substr(0, k.size()) == k;
            };
            if (keyword(U"COMPOUNDLEFTHYPHENMIN"sv)) {
                rep->compoundLeftMin = minimum(t.substr(21), lineNumber);
                compoundLeftSet = true;
            } else if (keyword(U"COMPOUNDRIGHTHYPHENMIN"sv)) {
                rep->compoundRightMin = minimum(t.substr(22), lineNumber);
                compoundRightSet = true;
            } else if (keyword(U"LEFTHYPHENMIN"sv)) {
                rep->leftMin = minimum(t.substr(13), lineNumber);
                leftSet = true;
            } else if (keyword(U"RIGHTHYPHENMIN"sv)) {
                rep->rightMin = minimum(t.substr(14), lineNumber);
                rightSet = true;
            } else if (keyword(U"NOHYPHEN"sv)) {
                // Comma-separated entries, kept in characters.
                std::u32string_view list = t.substr(8);
                while (!list.empty() && (list.front() == U' ' || list.front() == U'\t'))
                    list.remove_prefix(1);
                list = list.substr(0, list.find_first_of(U" \t"));
                auto& entries = levels.back().level.noHyphen;
                entries.clear();
                for (std::size_t from = 0; from <= list.size();) {
                    std::size_t end = list.find(U',', from);
                    if (end == std::u32string_view::npos) end = list.size();
                    if (end > from) {
                        const std::u32string_view entry = list.substr(from, end - from);
                        entries.push_back(rep->utf8 ? decodeUtf8(textOf(entry, true))
                                                    : std::u32string(entry));
                    }
                    from = end + 1;
                }
            } else if (keyword(U"NEXTLEVEL"sv)) {
                levels.emplace_back().reserve(linesFrom(next), rest.size());
            } else {
                addPattern(levels.back(), rep->alphabet, t, lineNumber, rep->utf8, &letters);
            }
        }
    }
    if (!compoundLeftSet) rep->compoundLeftMin = leftSet && rep->leftMin > 0 ? rep->leftMin : 3;
    if (!compoundRightSet)
        rep->compoundRightMin = rightSet && rep->rightMin > 0 ? rep->rightMin : 3;
    if (levels.size() == 1) {
        // The first level that libhyphen makes for a file without one.
        rep->defaultFirstLevel = true;
        LevelBuilder compound;
        const auto symbols = [&](std::u32string_view t) {
            if (!rep->utf8) return std::u32string(t);
            std::u32string out;
            for (char c : encodeUtf8(t)) out += char32_t(static_cast<unsigned char>(c));
            return out;
        };
        for (std::u32string_view p : {U"1-1", U"1'1", U"1\u20131", U"1\u20191"})
            addPattern(compound, rep->alphabet, symbols(p), 0, rep->utf8, nullptr);
        compound.level.noHyphen = {U"'", U"\u2013", U"\u2019"};
        levels.insert(levels.begin(), std::move(compound));
    }
    for (std::size_t w = 0; w < letters.bits.size(); ++w)
        for (std::uint64_t m = letters.bits[w]; m != 0; m &= m - 1)
            rep->letters += char32_t(w * 64 + std::size_t(std::countr_zero(m)));
    std::u32string& others = letters.others;
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    rep->letters += others;
    rep->dot = rep->alphabet(U'.');
    // A third level and more are not read.
    rep->first = buildLevel(levels[0], rep->alphabet.size());
    rep->second = buildLevel(levels[1], rep->alphabet.size());
    for (const detail::DictionaryLevel* level : {&rep->first, &rep->second})
        rep->changes = rep->changes || level->changes;
    const auto mark = [&](char32_t c, std::uint8_t bits) {
        if (c < 0x80) {
            rep->marks[c] |= bits;
            return;
        }
        for (auto& [wide, its] : rep->wideMarks)
            if (wide == c) {
                its |= bits;
                return;
            }
        rep->wideMarks.emplace_back(c, bits);
    };
    for (const char32_t c : {U'-', U'\'', U'\u2013', U'\u2019'})
        mark(c, detail::DictionaryRep::kSeparator);
    // Only the first level's NOHYPHEN counts.
    for (const std::u32string& entry : rep->first.noHyphen)
        if (!entry.empty()) mark(entry[0], detail::DictionaryRep::kNoHyphen);
    return DictionaryAccess::make(std::move(rep));
}

Dictionary readDictionaryFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot read " + path);
    // A file of known size is read in one piece; what cannot tell its size
    // (a pipe, where seeking fails) is read to its end.
    std::filebuf& file = *in.rdbuf();
    const std::streamoff size = file.pubseekoff(0, std::ios::end, std::ios::in);
    file.pubseekpos(0, std::ios::in);
    std::string bytes;
    if (size > 0) {
        bytes.resize(std::size_t(size));
        bytes.resize(std::size_t(file.sgetn(bytes.data(), size)));
    }
    std::ostringstream rest;
    rest << &file;
    bytes += rest.view();
    return readDictionary(bytes);
}

namespace {

// The state of one boundary: its score and the change that won it.
struct Boundary {
    const DictionaryPattern* change = nullptr;
    std::uint32_t changeStart = 0;  // in characters of the word
    std::uint8_t score = 0;
};

struct Cut {
    std::size_t position;  // characters in front
    const DictionaryPattern* change;
    std::size_t changeStart;
};

// What a word needs on its way through the levels, kept by the thread from
// word to word, so that nothing is allocated once it has grown.
struct Scratch {
    // The word: its characters, and per character and the end its first
    // byte in the caller's text.
    std::vector<char32_t> word;
    std::vector<std::uint32_t> byteAt;
    std::size_t n = 0;
    std::uint8_t marks = 0;  // the marks of its characters, together
    // The word as the levels read it: symbols (the characters, or for a
    // UTF-8 dictionary their bytes, as libhyphen reads them), from
    // symbols[1], with room for a dot on either side.
    std::vector<std::uint16_t> symbols;
    std::vector<std::uint32_t> start;   // per character and the end: its first symbol
    std::vector<std::uint32_t> charOf;  // per symbol and the end: its character
    std::uint64_t starts = 0;           // for fewer than 64 symbols: those that start a character
    // The last run of a level, per framed boundary (before framed symbol b:
    // 0 is the leading dot, then the symbols, then the closing dot): its
    // score, and the change that set it, which holds where no later
    // pattern raised it.
    struct Change {
        const DictionaryPattern* pattern;
        std::uint32_t start;
        std::uint8_t score;
    };
    std::vector<std::uint8_t> scores;
    std::vector<Change> changes;
    struct Hit {
        std::uint32_t at, head;
    };
    std::vector<Hit> hits;
    std::size_t runStart = 0;  // the first symbol of the run's part
    bool runChanges = false;   // whether the run's level has changes
    // The cutting.
    std::vector<Boundary> first;  // of the first level, where it divides the word
    std::vector<std::size_t> bounds, edges;
    std::vector<std::pair<std::size_t, std::size_t>> parts;
    std::vector<Cut> cuts;

    // Makes `v` hold at least `n` elements: a test in line, the growing
    // (rare, as the buffers are kept) out of it.
    template <class T>
    [[gnu::always_inline]] static void atLeast(std::vector<T>& v, std::size_t n) {
        if (v.size() < n) [[unlikely]]
            grow(v, n);
    }
    template <class T>
    [[gnu::noinline]] static void grow(std::vector<T>& v, std::size_t n) {
        v.resize(std::max(n, 2 * v.size()));
    }

    // Reads the UTF-8 `text`.
    void read(const detail::DictionaryRep& d, std::string_view text) {
        const std::size_t size = text.size();
        atLeast(word, size);
        atLeast(byteAt, size + 1);
        atLeast(start, size + 1);
        // A byte gives at most two symbols: one that is no UTF-8 reads as
        // the character of its value, two bytes in UTF-8. And a dot on
        // either side.
        atLeast(symbols, 2 * size + 2);
        atLeast(charOf, 2 * size + 1);
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        // Through pointers of its own, which the stores do not reload.
        char32_t* characters = word.data();
        std::uint32_t* byteOf = byteAt.data();
        std::uint32_t* startOf = start.data();
        std::uint16_t* symbolOf = symbols.data() + 1;
        std::uint32_t* characterOf = charOf.data();
        const std::uint8_t* markOf = d.marks.data();
        std::uint8_t marked = 0;
        bool wide = false;
        std::size_t k = 0, m = 0;
        for (std::size_t b = 0; b < size; ++k) {
            // A run of ASCII: a symbol per character.
            for (; b < size && bytes[b] < 0x80; ++b, ++k, ++m) {
                const unsigned char c = bytes[b];
                marked |= markOf[c];
                characters[k] = c;
                byteOf[k] = std::uint32_t(b);
                startOf[k] = std::uint32_t(m);
                symbolOf[m] = d.alphabet.low(c);
                characterOf[m] = std::uint32_t(k);
            }
            if (b == size) break;
            byteOf[k] = std::uint32_t(b);
            startOf[k] = std::uint32_t(m);
            char32_t c;
            b += detail::decodeOne(bytes, size, b, c);
            wide = true;
            for (const auto& [character, its] : d.wideMarks) marked |= c == character ? its : 0;
            if (d.utf8) {
                const std::size_t length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
                std::uint32_t v = c;
                for (std::size_t i = length; i-- > 1;) {
                    symbolOf[m + i] = d.alphabet.low(0x80 | (v & 0x3F));
                    characterOf[m + i] = std::uint32_t(k);
                    v >>= 6;
                }
                symbolOf[m] = d.alphabet.low((length == 2 ? 0xC0 : length == 3 ? 0xE0 : 0xF0) | v);
                characterOf[m] = std::uint32_t(k);
                m += length;
            } else {
                symbolOf[m] = d.alphabet(c);
                characterOf[m++] = std::uint32_t(k);
            }
            characters[k] = c;
        }
        n = k;
        marks = marked;
        byteOf[n] = std::uint32_t(size);
        startOf[n] = std::uint32_t(m);
        characterOf[m] = std::uint32_t(n);
        starts = 0;
        if (m < 64) {
            if (!wide)
                starts = (std::uint64_t(1) << m) - 1;
            else
                for (std::size_t j = 0; j < n; ++j) starts |= std::uint64_t(1) << startOf[j];
        }
    }

    [[nodiscard]] std::u32string_view characters() const noexcept { return {word.data(), n}; }

    // The boundary before character j of the last run's part.
    [[nodiscard]] Boundary at(std::size_t j) const noexcept {
        const std::size_t b = start[j] - runStart + 1;
        Boundary o;
        o.score = scores[b];
        if (runChanges && changes[b].score == o.score && o.score != 0) {
            o.change = changes[b].pattern;
            o.changeStart = changes[b].start;
        }
        return o;
    }
    // Its score alone.
    [[nodiscard]] std::uint8_t scoreAt(std::size_t j) const noexcept {
        return scores[start[j] - runStart + 1];
    }
    // Calls f(j) for each character j in (from, to) of the last run's part
    // whose boundary is odd, ascending. A word of fewer than 64 symbols has
    // them as bits, without a branch per character.
    template <class F>
    void forEachOdd(std::size_t from, std::size_t to, F&& f) const {
        if (start[n] < 64) {
            // Bit p: the boundary before symbol p of the part, framed
            // boundary p + 1.
            const std::size_t s0 = start[from], m = start[to] - s0;
            const std::uint8_t* v = scores.data() + 1;
            std::uint64_t bits = 0;
#if defined(__SSE2__)
            for (std::size_t k = 0; k < m; k += 16) {
                const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + k));
                bits |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_slli_epi16(x, 7)))) << k;
            }
#else
            for (std::size_t k = 0; k < m; ++k) bits |= std::uint64_t(v[k] & 1U) << k;
#endif
            // A character's boundary is the one before its first symbol.
            bits &= (starts >> s0) & ((std::uint64_t(1) << m) - 1) & ~std::uint64_t(1);
            for (; bits != 0; bits &= bits - 1)
                f(std::size_t(charOf[s0 + std::size_t(std::countr_zero(bits))]));
            return;
        }
        for (std::size_t j = from + 1; j < to; ++j)
            if (scoreAt(j) % 2 != 0) f(j);
    }
};

// Runs the patterns of `level` over the characters [from, to) of the word
// in `w`, framed with dots, as libhyphen's automaton applies them; `w.at`
// and `w.scoreAt` then give the boundaries.
void runLevel(const detail::DictionaryRep& d, const DictionaryLevel& level, Scratch& w,
              std::size_t from, std::size_t to) {
    const std::size_t s0 = w.start[from];
    const std::size_t m = w.start[to] - s0;
    const std::uint32_t* charOf = w.charOf.data() + s0;
    w.runStart = s0;
    // The part's symbols framed by dots, written over its neighbours (put
    // back at the end).
    std::uint16_t* framed = w.symbols.data() + s0;
    const std::uint16_t before = framed[0], after = framed[m + 1];
    framed[0] = framed[m + 1] = d.dot;
    w.runChanges = level.changes;
    // Room for a pattern's padded scores past the closing dot, and cleared
    // a block at a time.
    constexpr std::size_t kPad = DictionaryLevel::kPad;
    Scratch::atLeast(w.scores, std::max<std::size_t>(m + 3, 64) + 2 * kPad);
    Scratch::atLeast(w.hits, m + 2);
    std::uint8_t* scores = w.scores.data();
    for (std::size_t k = 0; k < m + 3; k += kPad) std::memset(scores + k, 0, kPad);
    Scratch::Change* changes = nullptr;
    if (level.changes) {
        Scratch::atLeast(w.changes, m + 3);
        changes = w.changes.data();
        std::fill(changes, changes + m + 3, Scratch::Change{nullptr, 0, 0});
    }
    // Through pointers of their own, which the stores of scores do not
    // reload.
    const std::uint8_t* pool = level.scores.data();
    const DictionaryLevel::Head* heads = level.heads.data();
    const DictionaryPattern* patterns = level.patterns.data();
    // The walk first, noting where a state with a pattern is reached
    // (without a branch: most states have none, and which do is hard to
    // guess); then the patterns, in the same order.
    Scratch::Hit* hits = w.hits.data();
    std::size_t count = 0;
    std::uint32_t s = 0;
    for (std::size_t i = 0; i <= m + 1; ++i) {
        s = level.step(s, framed[i]);
        const std::uint32_t h = level.slots[s].head;
        hits[count] = {std::uint32_t(i), h};
        count += h != 0 ? 1 : 0;
    }
    framed[0] = before;
    framed[m + 1] = after;
    for (const Scratch::Hit* hit = hits; hit != hits + count; ++hit) {
        const std::size_t i = hit->at;
        const DictionaryLevel::Head& head = heads[hit->head];
        // The pattern's letters end at framed index i.
        const std::size_t firstFramed = i + 1 - head.letters;
        const std::uint8_t* ps = pool + head.scores;
        if (head.change == DictionaryLevel::Head::kStandard) {
            // Most patterns have fewer than 16 letters: one block.
            if (head.letters < kPad)
                detail::raiseBytes16(scores + firstFramed, ps, kPad);
            else
                detail::raiseBytes16(scores + firstFramed, ps, head.letters + 1);
            continue;
        }
        const DictionaryPattern& p = patterns[head.change];
        for (std::size_t k = 0; k <= head.letters; ++k) {
            const std::size_t b = firstFramed + k;
            const std::uint8_t score = ps[k];
            if (b == 0 || b > m + 1 || score <= scores[b]) continue;
            scores[b] = score;
            if (score % 2 == 0) continue;
            // The change belongs to the break in its region (at its edges
            // too), counted in characters; the pattern's other breaks are
            // standard ones.
            const std::size_t firstLetter = firstFramed + (p.leadingDot ? 1 : 0);
            if (firstLetter >= 1 && firstLetter - 1 < m) {
                const std::size_t changeStart = charOf[firstLetter - 1] + p.start;
                const std::size_t j = charOf[b - 1];
                if (w.start[j] - s0 == b - 1 && j >= changeStart && j <= changeStart + p.cut)
                    changes[b] = {&p, std::uint32_t(changeStart), score};
            }
        }
    }
}

// The breaks of the word in `w`, in characters, into `w.cuts`.
void cutsOf(const detail::DictionaryRep& d, Scratch& w, const DictionaryMinimums& m) {
    const std::u32string_view word = w.characters();
    const std::size_t n = word.size();
    std::vector<Cut>& cuts = w.cuts;
    cuts.clear();
    if (n == 0) return;
    const auto pick = [](int given, int own, int fallback) {
        return given > 0 ? given : own > 0 ? own : fallback;
    };
    const std::size_t lh = std::size_t(pick(m.left, d.leftMin, 2));
    const std::size_t rh = std::size_t(pick(m.right, d.rightMin, 2));
    // Compound minimums given in the call only tighten the dictionary's.
    const std::size_t clh = std::size_t(std::max(pick(d.compoundLeftMin, 0, 2), m.compoundLeft));
    const std::size_t crh = std::size_t(std::max(pick(d.compoundRightMin, 0, 2), m.compoundRight));
    const std::size_t dlh = std::size_t(pick(0, d.leftMin, 2));
    const std::size_t drh = std::size_t(pick(0, d.rightMin, 2));
    const std::size_t dclh = std::size_t(pick(d.compoundLeftMin, 0, 2));
    const std::size_t dcrh = std::size_t(pick(d.compoundRightMin, 0, 2));

    // The first level: the compound boundaries. Each part between them is
    // read by the first level again, as a word of its own, until no part
    // divides further. `first` holds its boundaries where they divide the
    // word.
    Scratch::atLeast(w.first, n + 1);
    std::vector<Boundary>& first = w.first;
    std::vector<std::size_t>& bounds = w.bounds;
    std::vector<std::pair<std::size_t, std::size_t>>& parts = w.parts;
    bounds.clear();
    parts.assign(1, {0, n});
    // The first level that libhyphen makes for a file without one breaks
    // only next to its separators.
    if (d.defaultFirstLevel && (w.marks & detail::DictionaryRep::kSeparator) == 0) parts.clear();
    while (!parts.empty()) {
        const std::size_t from = parts.back().first, to = parts.back().second;
        parts.pop_back();
        // A part too short for the compound minimums on both sides divides
        // no further.
        const bool whole = from == 0 && to == n;
        const std::size_t left = from == 0 ? dlh : dclh;
        const std::size_t right = to == n ? drh : dcrh;
        if (!whole && to - from < left + right) continue;
        runLevel(d, d.first, w, from, to);
        std::size_t start = from;
        w.forEachOdd(from, to, [&](std::size_t j) {
            // Inside a part, the compound minimums hold.
            if (!whole && (j - from < left || to - j < right)) return;
            first[j] = w.at(j);
            bounds.push_back(j);
            parts.emplace_back(start, j);
            start = j;
        });
        if (start != from) parts.emplace_back(start, to);
    }
    std::sort(bounds.begin(), bounds.end());

    // Digits that start the word do not count for the left minimum.
    std::size_t leadingDigits = 0;
    while (leadingDigits < n && isDigit(word[leadingDigits])) ++leadingDigits;
    const auto leftOf = [&](std::size_t from, std::size_t count) {
        return from == 0 ? (count > leadingDigits ? count - leadingDigits : 0) : count;
    };
    // Nor do digits that end it for the right minimum.
    std::size_t trailingDigits = 0;
    while (trailingDigits < n && isDigit(word[n - 1 - trailingDigits])) ++trailingDigits;
    const auto rightOf = [&](std::size_t to, std::size_t count) {
        return to == n ? (count > trailingDigits ? count - trailingDigits : 0) : count;
    };
    auto minimumsAllow = [&](std::size_t j, const Boundary& b, std::size_t from, std::size_t to,
                             std::size_t left, std::size_t right, bool firstByteRule) {
        std::size_t before = leftOf(from, j - from), afterCount = rightOf(to, to - j);
        if (b.change != nullptr) {
            before = leftOf(from, b.changeStart - from) + b.change->before.size();
            const std::size_t end = b.changeStart + b.change->cut;
            afterCount = rightOf(to, to > end ? to - end : 0) + b.change->after.size();
        }
        if (before < left) return false;
        if (afterCount < right && !(firstByteRule && j == from + 1)) return false;
        return true;
    };
    const bool oneByteFirst = !d.utf8 || word[0] < 0x80;
    // The symbols of the characters [from, to): their bytes in the
    // dictionary's charset.
    const auto bytesBetween = [&](std::size_t from, std::size_t to) {
        return std::size_t(w.start[to] - w.start[from]);
    };
    bool changed = false;  // whether a cut changes the spelling
    if (bounds.empty()) {
        runLevel(d, d.second, w, 0, n);
        w.forEachOdd(0, n, [&](std::size_t j) {
            const Boundary b = w.at(j);
            if (!minimumsAllow(j, b, 0, n, lh, rh, oneByteFirst)) return;
            cuts.push_back({j, b.change, b.changeStart});
            changed |= b.change != nullptr;
        });
    } else {
        // Each part between compound boundaries on its own; a part's right
        // end keeps two characters at least.
        std::vector<std::size_t>& edges = w.edges;
        edges.assign(1, 0);
        edges.insert(edges.end(), bounds.begin(), bounds.end());
        edges.push_back(n);
        for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
            const std::size_t from = edges[k], to = edges[k + 1];
            runLevel(d, d.second, w, from, to);
            const std::size_t left = from == 0 ? lh : clh;
            const std::size_t right = to == n ? rh : crh;
            const bool firstByteRule = !d.utf8 || word[from] < 0x80;
            w.forEachOdd(from, to, [&](std::size_t j) {
                const Boundary b = w.at(j);
                if (!minimumsAllow(j, b, from, to, left, right, firstByteRule)) return;
                // And the word's own minimums hold at its ends.
                if (!minimumsAllow(j, b, 0, n, lh, rh, oneByteFirst)) return;
                // A part also keeps two bytes (of the dictionary's charset)
                // at its right end.
                if (bytesBetween(j, to) < 2) return;
                cuts.push_back({j, b.change, b.changeStart});
                changed |= b.change != nullptr;
            });
            // The compound boundary itself, within the word's minimums.
            if (to < n && !d.defaultFirstLevel && first[to].score % 2 == 1 &&
                minimumsAllow(to, first[to], 0, n, lh, rh, false)) {
                cuts.push_back({to, first[to].change, first[to].changeStart});
                changed |= first[to].change != nullptr;
            }
        }
    }
    // The cuts are in order. No break next to an entry of the first
    // level's NOHYPHEN (of those in the word: most words have none).
    if ((w.marks & detail::DictionaryRep::kNoHyphen) != 0) {
        for (std::u32string_view s : d.first.noHyphen) {
            if (s.empty() || word.find(s) == std::u32string_view::npos) continue;
            std::erase_if(cuts, [&](const Cut& c) {
                return (c.position >= s.size() &&
                        word.substr(c.position - s.size(), s.size()) == s) ||
                       word.substr(c.position, s.size()) == s;
            });
        }
    }
    // A change covers its characters: no other break inside them.
    if (changed) {
        std::size_t covered = 0;
        std::erase_if(cuts, [&](const Cut& c) {
            if (c.position < covered) return true;
            if (c.change != nullptr) covered = c.changeStart + c.change->cut;
            return false;
        });
    }
}

}  // namespace

void dictionaryBreaks(const Dictionary& d, std::string_view word, std::vector<DictionaryBreak>& out,
                      const DictionaryMinimums& minimums) {
    thread_local Scratch w;
    w.read(d.rep(), word);
    cutsOf(d.rep(), w, minimums);
    // Elements already there are written over, so that their strings keep
    // their room.
    out.resize(w.cuts.size());
    for (std::size_t k = 0; k < w.cuts.size(); ++k) {
        const Cut& c = w.cuts[k];
        DictionaryBreak& b = out[k];
        b.position = w.byteAt[c.position];
        if (c.change != nullptr) {
            const std::size_t end = std::min(c.changeStart + c.change->cut, w.n);
            b.changeStart = w.byteAt[c.changeStart];
            b.changeLength = w.byteAt[end] - w.byteAt[c.changeStart];
            b.before = textOf(c.change->before, d.rep().utf8);
            b.after = textOf(c.change->after, d.rep().utf8);
        } else {
            b.changeStart = b.position;
            b.changeLength = 0;
            b.before.clear();
            b.after.clear();
        }
    }
}

std::vector<DictionaryBreak> dictionaryBreaks(const Dictionary& d, std::string_view word,
                                              const DictionaryMinimums& minimums) {
    std::vector<DictionaryBreak> out;
    dictionaryBreaks(d, word, out, minimums);
    return out;
}

namespace {

// `word` in lower case, as UTF-8 into `lowered`, with the offset there of
// each character and of the end into `at`, for the breaks' byte positions.
void lowerCased(std::u32string_view word, std::string& lowered, std::vector<std::size_t>& at) {
    lowered.clear();
    at.clear();
    for (char32_t c : word) {
        at.push_back(lowered.size());
        appendUtf8(lowered, detail::simpleLowerCase(c));
    }
    at.push_back(lowered.size());
}

// The character at byte `byte` of a word that `lowerCased` wrote.
std::size_t characterAt(const std::vector<std::size_t>& at, std::size_t byte) {
    return std::size_t(std::lower_bound(at.begin(), at.end(), byte) - at.begin());
}

// A change's text (in lower case) in the case of the letters of `word`
// that it replaces, [from, to): each letter as the word's nearest equal one.
std::string casedChange(std::u32string_view word, const std::string& change, std::size_t from,
                        std::size_t to) {
    std::u32string out = decodeUtf8(change);
    for (char32_t& c : out) {
        std::size_t best = word.size();
        for (std::size_t k = 0; k < word.size(); ++k) {
            if (detail::simpleLowerCase(word[k]) != c) continue;
            const auto distance = [&](std::size_t x) {
                return x < from ? from - x : x >= to ? x - to + 1 : 0;
            };
            if (best == word.size() || distance(k) < distance(best)) best = k;
        }
        if (best < word.size()) c = word[best];
    }
    return encodeUtf8(out);
}

}  // namespace

TextRules dictionaryTextRules(const Dictionary& d, const DictionaryMinimums& minimums,
                              ChangingBreaks changing) {
    // The letters of the patterns and every capital that lowers to one.
    std::u32string letters = d.rep().letters;
    for (const auto& capital : detail::capitalsOf(d.rep().letters)) letters += capital.first;
    Hyphenator lowerCase([](char32_t c) { return detail::simpleLowerCase(c); }, Patterns(),
                         Exceptions(), 1, 1);
    auto rep = std::make_shared<detail::TextRulesRep>(*detail::makeRules(lowerCase, letters));
    const bool skip = changing == ChangingBreaks::Skipped;
    rep->breaks = [d, minimums, skip](std::u32string_view word, std::vector<std::size_t>& out) {
        out.clear();
        thread_local std::string lowered;  // reused from word to word
        thread_local std::vector<std::size_t> at;
        lowerCased(word, lowered, at);
        for (const DictionaryBreak& b : dictionaryBreaks(d, lowered, minimums))
            if (!skip || !b.changes()) out.push_back(characterAt(at, b.position));
    };
    if (!skip) {
        rep->change = [d, minimums](std::u32string_view word, std::size_t position,
                                    detail::BreakChange& out) {
            thread_local std::string lowered;
            thread_local std::vector<std::size_t> at;
            lowerCased(word, lowered, at);
            for (const DictionaryBreak& b : dictionaryBreaks(d, lowered, minimums)) {
                if (characterAt(at, b.position) != position) continue;
                if (!b.changes()) return false;
                out.start = characterAt(at, b.changeStart);
                out.end = characterAt(at, b.changeStart + b.changeLength);
                out.before = casedChange(word, b.before, out.start, out.end);
                out.after = casedChange(word, b.after, out.start, out.end);
                return true;
            }
            return false;
        };
    }
    return detail::TextRulesAccess::make(std::move(rep));
}

std::vector<std::string> dictionaryPieces(const Dictionary& d, std::string_view word,
                                          const DictionaryMinimums& minimums) {
    // Looked up in lower case; cut in the word's own characters; a change
    // takes the case of the letters it replaces.
    const std::u32string original = decodeUtf8(word);
    std::string lowered;
    std::vector<std::size_t> at;
    lowerCased(original, lowered, at);
    auto charAt = [&](std::size_t byte) { return characterAt(at, byte); };
    auto cased = [&](const std::string& change, std::size_t from, std::size_t to) {
        return casedChange(original, change, from, to);
    };
    std::vector<std::string> pieces;
    std::size_t from = 0;  // the character where the current piece's source starts
    std::string carried;   // the start of the current piece that a change gave it
    for (const DictionaryBreak& b : dictionaryBreaks(d, lowered, minimums)) {
        const std::size_t cut = charAt(b.changes() ? b.changeStart : b.position);
        std::string piece = carried;
        if (cut > from) piece += encodeUtf8(std::u32string_view(original).substr(from, cut - from));
        if (b.changes()) {
            const std::size_t end = charAt(b.changeStart + b.changeLength);
            piece += cased(b.before, cut, end);
            carried = cased(b.after, cut, end);
            from = end;
        } else {
            carried.clear();
            from = cut;
        }
        pieces.push_back(std::move(piece));
    }
    std::string last = carried;
    if (from < original.size()) last += encodeUtf8(std::u32string_view(original).substr(from));
    pieces.push_back(std::move(last));
    return pieces;
}

std::string dictionaryHyphenated(const Dictionary& d, std::string_view word,
                                 std::string_view separator, const DictionaryMinimums& minimums) {
    std::string out;
    const std::vector<std::string> pieces = dictionaryPieces(d, word, minimums);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += separator;
        out += pieces[i];
    }
    return out;
}

}  // namespace Text::Hyphenation
