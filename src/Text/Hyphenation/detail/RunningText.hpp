// The one word finder and skip policy of running text, shared by the plain
// text stream and the HTML mode: characters come in with the byte offset
// where they stand in the source, tokens are cut at white space, and each
// token's breaks come out as source byte offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Text/Hyphenation/RunningText.hpp"

namespace Text::Hyphenation::detail {

/// The longest word (in characters) that is hyphenated; longer runs of
/// letters are copied unchanged. No language has a word this long.
inline constexpr std::size_t kLongestWord = 4096;
/// The longest token (in characters) that is held; longer tokens are copied
/// unchanged, which bounds a stream's memory.
inline constexpr std::size_t kLongestToken = 65536;

/// What the letter table knows of one character.
enum CharFlags : std::uint8_t {
    kLetter = 1,   // one of the rules' letters
    kCapital = 2,  // a letter that the normalisation maps to another one
    kLower = 4,    // a letter that some capital maps to
};

/// How a break changes the spelling of its word: the characters [start, end)
/// give way to `before` at the end of the line and `after` at the start of
/// the next, in the word's case.
struct BreakChange {
    std::size_t start = 0, end = 0;
    std::string before, after;
};

struct TextRulesRep {
    Hyphenator hyphenator;
    /// Where set, the breaks of a word (its positions, into `out`) in place
    /// of the hyphenator's: rules over a dictionary of the office suites.
    std::function<void(std::u32string_view, std::vector<std::size_t>&)> breaks;
    /// Where set, whether the break of `word` at `position` changes its
    /// spelling, and how (into the change given).
    std::function<bool(std::u32string_view word, std::size_t position, BreakChange&)> change;
    static constexpr char32_t kDirect = 0x3000;  // Latin, Greek, Cyrillic, Indic scripts: one load
    std::vector<std::uint8_t> direct = std::vector<std::uint8_t>(kDirect, 0);
    std::vector<std::pair<char32_t, std::uint8_t>> others;  // sorted by code point

    [[nodiscard]] std::uint8_t flags(char32_t c) const noexcept;
};

/// Makes text rules around a prepared representation.
struct TextRulesAccess {
    [[nodiscard]] static TextRules make(std::shared_ptr<const TextRulesRep> rep) {
        TextRules rules;
        rules.rep_ = std::move(rep);
        return rules;
    }
};

/// The rules of `h` whose words are the runs of `letters`.
[[nodiscard]] std::shared_ptr<const TextRulesRep> makeRules(Hyphenator h,
                                                            std::u32string_view letters);

/// One character of running text.
struct RunChar {
    char32_t cp;                ///< the code point (a character reference stands as one)
    std::size_t begin;          ///< where its bytes start in the source
    const TextRulesRep* rules;  ///< its language's rules; null where no rules apply
    std::uint32_t segment;      ///< a word is hyphenated only within one segment
    bool locked;                ///< inside content that is never hyphenated
};

/// Unicode White_Space: the characters that separate tokens.
[[nodiscard]] inline bool isWhiteSpace(char32_t c) noexcept {
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

/// Decides the breaks of whole tokens. Reuses its buffers: no allocation per
/// token once they have grown.
class TokenBreaker {
  public:
    explicit TokenBreaker(const TextOptions& options) : options_(options) {}

    /// Appends the source offsets of the breaks of `token` (a run of
    /// characters without white space), ascending, to `out`. True when the
    /// token is to be left whole (a URL, an address, a path, an identifier,
    /// or too long).
    bool breaks(std::span<const RunChar> token, std::vector<std::size_t>& out);

    /// Whether `breaks` would leave `token` whole, without its breaks.
    bool staysWhole(std::span<const RunChar> token);

    /// Appends the breaks of the token of `size` UTF-8 bytes at `bytes`,
    /// whose first byte is at source offset `from`, read with `rules`, as
    /// `breaks` gives them. A short token that the text showed before comes
    /// from a cache of recent tokens by their bytes.
    void utf8Breaks(const TextRulesRep* rules, const unsigned char* bytes, std::size_t size,
                    std::size_t from, std::vector<std::size_t>& out);

  private:
    // What one pass over a token saw: which skip rules can apply at all.
    struct Seen {
        bool colon = false, at = false, slash = false, joiner = false, capital = false;
    };
    [[nodiscard]] bool leftWhole(std::span<const RunChar> token, const Seen& seen) const;
    // Sets flags_ and seen_ for `token`; gives the union of its flags.
    std::uint8_t scan(std::span<const RunChar> token);
    Seen seen_;
    void compound(std::span<const RunChar> chars, const std::uint8_t* flags,
                  std::vector<std::size_t>& out);
    // The break positions of `word_` by `rules`, as a mask (bit j: a break
    // after j letters), from the cache of recent words when it is there.
    std::uint32_t cachedBreaks(const TextRulesRep* rules);

    // Running text repeats its words: a direct-mapped cache of recent short
    // words and their breaks saves most lookups. Words of up to kCachedLength
    // characters, whose breaks fit in a 32-bit mask.
    static constexpr std::size_t kCachedLength = 24;
    static constexpr std::size_t kCacheSlots = 8192;
    struct CacheSlot {
        const TextRulesRep* rules = nullptr;
        std::uint32_t length = 0;
        std::uint32_t breaks = 0;
        char32_t letters[kCachedLength];
    };
    std::vector<CacheSlot> cache_;
    std::size_t uncached_ = 0;  // words looked up before the cache was made
    static constexpr std::size_t kUncachedWords = 512;

    // Recent tokens and their breaks (bit k: a break before byte k), in two
    // direct-mapped tables: tokens of up to kShortBytes bytes, most of any
    // text's, in slots of 16 bytes that stay in a core's cache, and longer
    // ones up to kCachedBytes. None for the first kUncachedTokens tokens;
    // then the smaller sizes, and the larger ones once the smaller sizes'
    // number of tokens have been seen, since a long text has more distinct
    // tokens than a short one.
    static constexpr std::size_t kShortBytes = 8, kCachedBytes = 32;
    static constexpr std::size_t kShortSlots = 4096, kMostShortSlots = 32768;
    static constexpr std::size_t kTokenSlots = 4096, kMostTokenSlots = 32768;
    struct ShortSlot {
        std::uint64_t word = 0;  // the bytes, zero-padded
        std::uint8_t length = 0;
        std::uint8_t tag = 0;  // of the rules (see tagOf); 0: an empty slot
        std::uint8_t breaks = 0;
    };
    struct TokenSlot {
        const TextRulesRep* rules = nullptr;
        std::uint8_t length = 0xFF;
        std::uint32_t breaks = 0;
        std::uint64_t words[kCachedBytes / 8];  // the bytes, zero-padded
    };
    std::vector<ShortSlot> shortTokens_;
    std::vector<TokenSlot> tokens_;
    std::size_t seenTokens_ = 0, tokenGrowth_ = kUncachedTokens;
    static constexpr std::size_t kUncachedTokens = 512;
    void growTokens();
    // The rules that the short tokens' slots name by a tag of a byte: tag k
    // stands for tags_[k - 1].
    std::vector<const TextRulesRep*> tags_;
    const TextRulesRep* lastRules_ = nullptr;
    std::uint8_t lastTag_ = 0;
    std::uint8_t tagOf(const TextRulesRep* rules) {
        return rules == lastRules_ && lastTag_ != 0 ? lastTag_ : newTag(rules);
    }
    std::uint8_t newTag(const TextRulesRep* rules);
    std::vector<RunChar> chars_;  // the characters of a token not in the cache

    TextOptions options_;
    std::vector<std::uint8_t> flags_;  // the letter flags of the token's characters
    std::u32string word_;
    std::vector<std::size_t> points_;
};

/// Cuts characters into tokens at white space and hands each token to a
/// `TokenBreaker`. The HTML mode uses it, since its characters come from
/// several text nodes; a plain text stream finds its tokens in the bytes. A
/// token that grows past `kLongestToken` is dropped (its characters are left
/// as they are) until the next white space.
class Tokenizer {
  public:
    explicit Tokenizer(const TextOptions& options) : breaker_(options) {}

    /// Takes the next character; the breaks of a token that it ends go to `out`.
    void push(const RunChar& c, std::vector<std::size_t>& out) {
        if (isWhiteSpace(c.cp)) {
            end(out);
            return;
        }
        if (overlong_) return;
        if (token_.size() == kLongestToken) {
            token_.clear();
            overlong_ = true;
            return;
        }
        token_.push_back(c);
    }
    /// Ends the current token (at white space, a block boundary or the end).
    void end(std::vector<std::size_t>& out) {
        if (!token_.empty()) breaker_.breaks(token_, out);
        token_.clear();
        overlong_ = false;
    }

  private:
    TokenBreaker breaker_;
    std::vector<RunChar> token_;
    bool overlong_ = false;
};

/// The result of decoding one character of markup text at `bytes[at]`: a
/// character reference ("&amp;", "&#233;", "&#xAD;", "&shy;") counts as one
/// character; other named references stand as U+FFFC (a non-letter).
[[nodiscard]] std::size_t decodeMarkupChar(const unsigned char* bytes, std::size_t size,
                                           std::size_t at, char32_t& cp) noexcept;

}  // namespace Text::Hyphenation::detail
