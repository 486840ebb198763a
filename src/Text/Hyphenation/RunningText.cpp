#include "Text/Hyphenation/RunningText.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>
#include <utility>

#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text::Hyphenation {

namespace detail {

std::uint8_t TextRulesRep::flags(char32_t c) const noexcept {
    if (c < kDirect) return direct[c];
    auto it = std::lower_bound(others.begin(), others.end(), c,
                               [](const auto& e, char32_t key) { return e.first < key; });
    return it != others.end() && it->first == c ? it->second : 0;
}

namespace {

bool isAsciiLetter(char32_t c) { return (c | 0x20U) >= U'a' && (c | 0x20U) <= U'z'; }
bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isExplicitHyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x2011; }

// Punctuation that may open a token in front of a URL or a path.
bool isOpening(char32_t c) {
    return c == U'(' || c == U'[' || c == U'{' || c == U'<' || c == U'"' || c == U'\'' ||
           c == 0x201C || c == 0x2018 || c == 0xAB || c == 0x201E;
}

// Whether the characters of `t` from `at` on start with the ASCII `text`,
// without regard to case.
bool startsWith(std::span<const RunChar> t, std::size_t at, std::string_view text) {
    if (t.size() - at < text.size()) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        char32_t c = t[at + k].cp;
        if (c >= U'A' && c <= U'Z') c += 32;
        if (c != char32_t(text[k])) return false;
    }
    return true;
}

bool isUrl(std::span<const RunChar> t, std::size_t from) {
    if (startsWith(t, from, "www.")) return true;
    static constexpr std::string_view kSchemes[] = {
        "mailto:", "tel:", "urn:", "news:", "data:", "sms:", "xmpp:"};
    for (std::string_view scheme : kSchemes)
        if (startsWith(t, from, scheme)) return true;
    // scheme "://" anywhere: a letter, then letters, digits, "+", "-", "."
    for (std::size_t k = 1; k + 2 < t.size(); ++k) {
        if (t[k].cp != U':' || t[k + 1].cp != U'/' || t[k + 2].cp != U'/') continue;
        std::size_t s = k;
        while (s > 0 && (isAsciiLetter(t[s - 1].cp) || isAsciiDigit(t[s - 1].cp) ||
                         t[s - 1].cp == U'+' || t[s - 1].cp == U'-' || t[s - 1].cp == U'.'))
            --s;
        while (s < k && !isAsciiLetter(t[s].cp)) ++s;
        if (s < k) return true;
    }
    return false;
}

bool isEmail(std::span<const RunChar> t) {
    for (std::size_t k = 1; k + 1 < t.size(); ++k) {
        if (t[k].cp != U'@' || isWhiteSpace(t[k - 1].cp) || t[k - 1].cp == U'@') continue;
        for (std::size_t d = k + 2; d + 1 < t.size(); ++d)
            if (t[d].cp == U'.' && t[d - 1].cp != U'@' && !isWhiteSpace(t[d + 1].cp) &&
                t[d + 1].cp != U'.')
                return true;
    }
    return false;
}

bool isPath(std::span<const RunChar> t, std::size_t from) {
    if (startsWith(t, from, "/") || startsWith(t, from, "./") || startsWith(t, from, "../") ||
        startsWith(t, from, "~/"))
        return true;
    if (t.size() - from >= 3 && isAsciiLetter(t[from].cp) && t[from + 1].cp == U':' &&
        (t[from + 2].cp == U'\\' || t[from + 2].cp == U'/'))
        return true;
    // Slashes count outside a scheme's "://", which is the URL rule's.
    std::size_t slashes = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].cp == U'\\') return true;
        if (t[k].cp == U':' && k + 2 < t.size() && t[k + 1].cp == U'/' && t[k + 2].cp == U'/') {
            k += 2;
            continue;
        }
        slashes += t[k].cp == U'/';
    }
    return slashes >= 2;
}

}  // namespace

bool TokenBreaker::leftWhole(std::span<const RunChar> t, const Seen& seen) const {
    const auto [colon, at, slash, joiner, capital] = seen;
    std::size_t from = 0;
    while (from < t.size() && isOpening(t[from].cp)) ++from;
    if (from == t.size()) return false;
    const char32_t first = t[from].cp | 0x20U;
    // A URL is one kind: the e-mail and path rules do not look inside it.
    const bool url = (colon || first == U'w') && isUrl(t, from);
    if (url && options_.skipUrls) return true;
    if (!url && options_.skipEmails && at && isEmail(t)) return true;
    if (!url && options_.skipPaths && (slash || first == U'~' || first == U'.') && isPath(t, from))
        return true;
    if (options_.skipIdentifiers && (joiner || capital)) {
        for (std::size_t k = 0; k < t.size(); ++k) {
            if ((flags_[k] & kLetter) == 0) continue;
            const bool joinerBefore = k > 0 && (isAsciiDigit(t[k - 1].cp) || t[k - 1].cp == U'_');
            const bool joinerAfter =
                k + 1 < t.size() && (isAsciiDigit(t[k + 1].cp) || t[k + 1].cp == U'_');
            if (joinerBefore || joinerAfter) return true;  // a word with digits or "_"
            if (k > 0 && (flags_[k - 1] & kLower) != 0 && (flags_[k] & kCapital) != 0)
                return true;  // camelCase
        }
    }
    return false;
}

std::uint8_t TokenBreaker::scan(std::span<const RunChar> token) {
    // One pass: the letter flags, and which skip rules can apply at all.
    flags_.resize(token.size());
    std::uint8_t any = 0;
    Seen seen;
    for (std::size_t k = 0; k < token.size(); ++k) {
        const RunChar& c = token[k];
        const std::uint8_t f = c.rules != nullptr ? c.rules->flags(c.cp) : 0;
        flags_[k] = f;
        any |= f;
        if ((f & kLetter) == 0) {
            seen.colon |= c.cp == U':';
            seen.at |= c.cp == U'@';
            seen.slash |= c.cp == U'/' || c.cp == U'\\';
            seen.joiner |= isAsciiDigit(c.cp) || c.cp == U'_';
        }
    }
    seen.capital = (any & kCapital) != 0;
    seen_ = seen;
    return any;
}

bool TokenBreaker::staysWhole(std::span<const RunChar> token) {
    if (token.size() > kLongestToken) return true;
    return (scan(token) & kLetter) != 0 && leftWhole(token, seen_);
}

bool TokenBreaker::breaks(std::span<const RunChar> token, std::vector<std::size_t>& out) {
    if (token.size() > kLongestToken) return true;
    const std::uint8_t any = scan(token);
    if ((any & kLetter) == 0) return false;
    if (leftWhole(token, seen_)) return true;
    // Compounds: maximal runs of letters, soft hyphens and explicit hyphens.
    auto wordish = [&](std::size_t k) {
        return (flags_[k] & kLetter) != 0 || token[k].cp == 0xAD || isExplicitHyphen(token[k].cp);
    };
    std::size_t k = 0;
    while (k < token.size()) {
        if (!wordish(k)) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end < token.size() && wordish(end)) ++end;
        compound(token.subspan(k, end - k), flags_.data() + k, out);
        k = end;
    }
    return false;
}

namespace {

// A token of at most TokenBreaker::kCachedBytes bytes as four 8-byte words,
// zero-padded: loads of fixed sizes, where a copy of the token's own size
// would be a call.
void tokenWords(const unsigned char* bytes, std::size_t size, std::uint64_t (&w)[4]) {
    w[0] = w[1] = w[2] = w[3] = 0;
    std::size_t k = 0;
    for (; k + 8 <= size; k += 8) std::memcpy(&w[k / 8], bytes + k, 8);
    std::uint64_t rest = 0;
    unsigned shift = 0;
    if (size - k >= 4) {
        std::uint32_t v;
        std::memcpy(&v, bytes + k, 4);
        rest = v;
        shift = 32;
        k += 4;
    }
    if (size - k >= 2) {
        std::uint16_t v;
        std::memcpy(&v, bytes + k, 2);
        rest |= std::uint64_t(v) << shift;
        shift += 16;
        k += 2;
    }
    if (size - k >= 1) rest |= std::uint64_t(bytes[k]) << shift;
    if (size % 8 != 0) w[size / 8] = rest;
}

// Where a token's words go in a table of `slots` (a power of two): the
// words mixed independently, and the length.
std::size_t tokenSlot(const std::uint64_t (&w)[4], std::size_t size, std::size_t slots) {
    const std::uint64_t h = (w[0] * 0x9E3779B97F4A7C15ULL) ^ (w[1] * 0xC2B2AE3D27D4EB4FULL) ^
                            (w[2] * 0x165667B19E3779F9ULL) ^ (w[3] * 0xD6E8FEB86659FD93ULL) ^ size;
    return (h ^ (h >> 29) ^ (h >> 47)) & (slots - 1);
}

}  // namespace

void TokenBreaker::growTokens() {
    if (tokens_.empty()) {
        shortTokens_.resize(kShortSlots);
        tokens_.resize(kTokenSlots);
        tokenGrowth_ = kTokenSlots;
        return;
    }
    // What the smaller tables hold moves to the larger ones.
    std::vector<ShortSlot> shortGrown(kMostShortSlots);
    for (const ShortSlot& t : shortTokens_) {
        if (t.tag == 0) continue;
        const std::uint64_t w[4] = {t.word, 0, 0, 0};
        shortGrown[tokenSlot(w, t.length, shortGrown.size())] = t;
    }
    shortTokens_ = std::move(shortGrown);
    std::vector<TokenSlot> grown(kMostTokenSlots);
    for (const TokenSlot& t : tokens_)
        if (t.rules != nullptr) grown[tokenSlot(t.words, t.length, grown.size())] = t;
    tokens_ = std::move(grown);
    tokenGrowth_ = SIZE_MAX;
}

std::uint8_t TokenBreaker::newTag(const TextRulesRep* rules) {
    auto it = std::find(tags_.begin(), tags_.end(), rules);
    if (it == tags_.end()) {
        if (tags_.size() == 255) {  // every tag taken: the short tokens start anew
            tags_.clear();
            std::fill(shortTokens_.begin(), shortTokens_.end(), ShortSlot{});
        }
        tags_.push_back(rules);
        it = tags_.end() - 1;
    }
    lastRules_ = rules;
    lastTag_ = std::uint8_t(it - tags_.begin() + 1);
    return lastTag_;
}

void TokenBreaker::utf8Breaks(const TextRulesRep* rules, const unsigned char* bytes,
                              std::size_t size, std::size_t from, std::vector<std::size_t>& out) {
    ShortSlot* shortSlot = nullptr;
    TokenSlot* slot = nullptr;
    std::uint64_t w[4];
    if (++seenTokens_ >= tokenGrowth_) growTokens();
    if (size <= kCachedBytes && !tokens_.empty()) {
        // The token's slot, and whether it holds the token.
        tokenWords(bytes, size, w);
        bool hit;
        std::uint32_t breaks;
        if (size <= kShortBytes) {
            shortSlot = &shortTokens_[tokenSlot(w, size, shortTokens_.size())];
            hit = shortSlot->word == w[0] && shortSlot->length == size &&
                  shortSlot->tag == tagOf(rules);
            breaks = shortSlot->breaks;
        } else {
            slot = &tokens_[tokenSlot(w, size, tokens_.size())];
            hit = slot->rules == rules && slot->length == size && slot->words[0] == w[0] &&
                  slot->words[1] == w[1] && slot->words[2] == w[2] && slot->words[3] == w[3];
            breaks = slot->breaks;
        }
        if (hit) {
            for (std::uint32_t m = breaks; m != 0; m &= m - 1)
                out.push_back(from + std::size_t(std::countr_zero(m)));
            return;
        }
    }
    chars_.clear();
    for (std::size_t k = 0; k < size;) {
        char32_t cp;
        const std::size_t n = decodeOne(bytes, size, k, cp);
        chars_.push_back({cp, from + k, rules, 0, false});
        k += n;
    }
    const std::size_t first = out.size();
    breaks(chars_, out);
    if (shortSlot == nullptr && slot == nullptr) return;  // too long to keep
    std::uint32_t mask = 0;
    for (std::size_t i = first; i < out.size(); ++i) mask |= 1U << (out[i] - from);
    if (shortSlot != nullptr) {
        *shortSlot = {w[0], std::uint8_t(size), tagOf(rules), std::uint8_t(mask)};
    } else if (slot != nullptr) {
        slot->rules = rules;
        slot->length = std::uint8_t(size);
        std::copy(std::begin(w), std::end(w), slot->words);
        slot->breaks = mask;
    }
}

// The breaks of `word` by `rules`: their own function's, else their
// hyphenator's.
void wordBreaks(const TextRulesRep& rules, std::u32string_view word,
                std::vector<std::size_t>& out) {
    if (rules.breaks)
        rules.breaks(word, out);
    else
        hyphenationPoints(rules.hyphenator, word, out);
}

void TokenBreaker::compound(std::span<const RunChar> chars, const std::uint8_t* flags,
                            std::vector<std::size_t>& out) {
    // Left as its author marked it, or across markup, languages or locked text.
    for (const RunChar& c : chars)
        if (c.cp == 0xAD || c.cp == 0x2011 || c.locked || c.rules != chars.front().rules ||
            c.segment != chars.front().segment)
            return;
    const TextRulesRep* rules = chars.front().rules;
    if (rules == nullptr) return;
    const std::int64_t leftMin = rules->hyphenator.hyphenatorLeftMin(),
                       rightMin = rules->hyphenator.hyphenatorRightMin();
    // A hyphen that is one of the language's letters (af, pt, ru, tk, uk)
    // belongs to the word, whose patterns score it: the compound is one word.
    // Any other hyphen cuts the compound into parts hyphenated apart.
    auto cuts = [&](std::size_t k) {
        return isExplicitHyphen(chars[k].cp) && (flags[k] & kLetter) == 0;
    };
    std::size_t k = 0;
    while (k < chars.size()) {
        if (cuts(k)) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < chars.size() && !cuts(end)) ++end;
        const std::span<const RunChar> part = chars.subspan(k, end - k);
        const std::uint8_t* partFlags = flags + k;
        k = end;
        if (part.size() > kLongestWord || part.size() < options_.minWordLength) continue;
        // Too short for the minimums: no break can come of it.
        if (leftMin > 0 && rightMin > 0 &&
            part.size() < std::uint64_t(leftMin) + std::uint64_t(rightMin))
            continue;
        if (options_.casePolicy != CasePolicy::HyphenateAll) {
            std::size_t capitals = 0;
            for (std::size_t i = 0; i < part.size(); ++i)
                capitals += (partFlags[i] & kCapital) != 0;
            if (options_.casePolicy == CasePolicy::SkipCapitalised && capitals != 0) continue;
            if (options_.casePolicy == CasePolicy::SkipAllCaps && capitals == part.size()) continue;
        }
        word_.resize(part.size());
        for (std::size_t i = 0; i < part.size(); ++i) word_[i] = part[i].cp;
        // No break right after a hyphen: the line already breaks there, and a
        // separator would print a second hyphen.
        auto afterHyphen = [&](std::size_t j) { return isExplicitHyphen(part[j - 1].cp); };
        if (part.size() <= kCachedLength) {
            for (std::uint32_t mask = cachedBreaks(rules) & ~1U; mask != 0; mask &= mask - 1) {
                const auto j = std::size_t(std::countr_zero(mask));
                if (!afterHyphen(j)) out.push_back(part[j].begin);
            }
            continue;
        }
        wordBreaks(*rules, word_, points_);
        for (std::size_t j : points_)
            if (j > 0 && j < part.size() && !afterHyphen(j))  // never at an edge
                out.push_back(part[j].begin);
    }
}

std::uint32_t TokenBreaker::cachedBreaks(const TextRulesRep* rules) {
    // Short texts need no cache: it is made once a text has shown many words.
    if (cache_.empty()) {
        if (++uncached_ < kUncachedWords) {
            wordBreaks(*rules, word_, points_);
            std::uint32_t mask = 0;
            for (std::size_t j : points_)
                if (j < word_.size()) mask |= 1U << j;
            return mask;
        }
        cache_.resize(kCacheSlots);
    }
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ word_.size();
    for (char32_t c : word_) h = (h ^ c) * 0x100000001B3ULL;
    CacheSlot& slot = cache_[(h ^ (h >> 29)) & (kCacheSlots - 1)];
    if (slot.rules == rules && slot.length == word_.size() &&
        std::equal(word_.begin(), word_.end(), slot.letters))
        return slot.breaks;
    wordBreaks(*rules, word_, points_);
    std::uint32_t mask = 0;
    for (std::size_t j : points_)
        if (j < word_.size()) mask |= 1U << j;  // j == size (a break at the edge) is never written
    slot.rules = rules;
    slot.length = std::uint32_t(word_.size());
    slot.breaks = mask;
    std::copy(word_.begin(), word_.end(), slot.letters);
    return mask;
}

std::size_t decodeMarkupChar(const unsigned char* bytes, std::size_t size, std::size_t at,
                             char32_t& cp) noexcept {
    if (bytes[at] != '&') return decodeOne(bytes, size, at, cp);
    cp = U'&';
    std::size_t k = at + 1;
    if (k < size && bytes[k] == '#') {
        ++k;
        const bool hex = k < size && (bytes[k] | 0x20) == 'x';
        if (hex) ++k;
        const std::size_t digitsFrom = k;
        std::uint32_t value = 0;
        for (; k < size && k - digitsFrom < 8; ++k) {
            const unsigned char b = bytes[k];
            unsigned digit;
            if (b >= '0' && b <= '9')
                digit = b - '0';
            else if (hex && (b | 0x20) >= 'a' && (b | 0x20) <= 'f')
                digit = (b | 0x20) - 'a' + 10;
            else
                break;
            value = value * (hex ? 16 : 10) + digit;
        }
        if (k == digitsFrom) return 1;  // "&#" alone: a plain "&"
        if (k < size && bytes[k] == ';') ++k;
        cp =
            value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
        return k - at;
    }
    std::size_t end = k;
    while (end < size && end - k < 32 && ((bytes[end] | 0x20) >= 'a' && (bytes[end] | 0x20) <= 'z'))
        ++end;
    if (end == k || end >= size || bytes[end] != ';') return 1;  // a plain "&"
    const std::string_view name(reinterpret_cast<const char*>(bytes + k), end - k);
    struct Named {
        std::string_view name;
        char32_t cp;
    };
    // Only what the word finder must see: the soft hyphen, the no-break
    // space and the markup characters. Any other named reference is one
    // character that is no letter.
    static constexpr Named kNamed[] = {{"shy", 0xAD}, {"nbsp", 0xA0}, {"amp", U'&'},  {"lt", U'<'},
                                       {"gt", U'>'},  {"quot", U'"'}, {"apos", U'\''}};
    cp = 0xFFFC;
    for (const Named& n : kNamed)
        if (n.name == name) cp = n.cp;
    return end + 1 - at;
}

/// The rules' letter table, with the case of each letter.
std::shared_ptr<const TextRulesRep> makeRules(Hyphenator h, std::u32string_view letters) {
    auto rep = std::make_shared<TextRulesRep>(TextRulesRep{std::move(h), {}, {}, {}, {}});
    rep->direct.assign(TextRulesRep::kDirect, 0);
    std::vector<std::pair<char32_t, std::uint8_t>> others;
    auto mark = [&](char32_t c, std::uint8_t f) {
        if (c < TextRulesRep::kDirect) {
            rep->direct[c] |= f;
            return;
        }
        others.emplace_back(c, f);
    };
    const CharFunction& chars = rep->hyphenator.hyphenatorChars();
    for (char32_t c : letters) {
        mark(c, kLetter);
        const char32_t normal = chars(c);
        if (normal != c) {
            mark(c, kCapital);
            mark(normal, kLower);
        }
    }
    std::sort(others.begin(), others.end());
    for (const auto& [c, f] : others) {
        if (!rep->others.empty() && rep->others.back().first == c)
            rep->others.back().second |= f;
        else
            rep->others.emplace_back(c, f);
    }
    // A lower-case form is only a letter if the letters hold it.
    for (auto& f : rep->direct)
        if ((f & kLetter) == 0) f = 0;
    std::erase_if(rep->others, [](const auto& e) { return (e.second & kLetter) == 0; });
    return rep;
}

}  // namespace detail

namespace {

// The rules of each catalogued language, built once and shared, as the
// ready-made hyphenators are.
std::shared_ptr<const detail::TextRulesRep> readyRules(Language language) {
    struct Slot {
        std::once_flag once;
        std::shared_ptr<const detail::TextRulesRep> rules;
    };
    static Slot* const slots = new Slot[languageCount];  // never destroyed, as the hyphenators
    Slot& slot = slots[std::size_t(fromEnum(toEnum(fromEnum(language))))];
    std::call_once(slot.once, [&] {
        slot.rules = detail::makeRules(languageHyphenator(language), languageCharacters(language));
    });
    return slot.rules;
}

}  // namespace

TextRules::TextRules(Language language) : rep_(readyRules(language)) {}

TextRules::TextRules(Hyphenator hyphenator, std::u32string_view letters)
    : rep_(detail::makeRules(std::move(hyphenator), letters)) {}

TextRules::TextRules(Hyphenator hyphenator, const TextRules& letters) {
    auto rep = std::make_shared<detail::TextRulesRep>(*letters.rep_);
    rep->hyphenator = std::move(hyphenator);
    rep_ = std::move(rep);
}

const Hyphenator& TextRules::hyphenator() const noexcept { return rep_->hyphenator; }

bool TextRules::isLetter(char32_t c) const noexcept {
    return (rep_->flags(c) & detail::kLetter) != 0;
}

namespace {

// Copies `n` bytes from `from` to `o` and gives the end: a few bytes, as
// most pieces between breaks are, with loads and stores of fixed sizes
// (where a copy of a variable size is a call), overlapping where they must.
template <class Unit>
void putOverlapping(char* o, const char* from, std::size_t n) {  // sizeof(Unit) <= n
    Unit a, b;
    std::memcpy(&a, from, sizeof a);
    std::memcpy(&b, from + n - sizeof b, sizeof b);
    std::memcpy(o, &a, sizeof a);
    std::memcpy(o + n - sizeof b, &b, sizeof b);
}
char* putBytes(char* o, const char* from, std::size_t n) {
    if (n > 16) {
        std::memcpy(o, from, n);
    } else if (n >= 8) {
        putOverlapping<std::uint64_t>(o, from, n);
    } else if (n >= 4) {
        putOverlapping<std::uint32_t>(o, from, n);
    } else if (n > 0) {
        o[0] = from[0];
        o[n / 2] = from[n / 2];
        o[n - 1] = from[n - 1];
    }
    return o + n;
}

// Running text scanned and written with separators: `text` is the input
// from source offset `base` on, `out` where output goes. Plain text finds
// its tokens in the bytes; only a token's own characters are decoded, and
// only when the cache of recent tokens does not know it.
struct TextScan {
    TextScan(const TextRules& r, const TextOptions& o, std::string& output)
        : rules(r), breaker(o), separator(o.separator), out(output) {}

    TextRules rules;
    detail::TokenBreaker breaker;
    std::string separator;
    std::string& out;
    std::string_view text;              // input bytes from source offset `base` on
    std::size_t base = 0;               // source offset of text[0]
    std::size_t written = 0;            // source offset up to which output is made
    std::size_t scanned = 0;            // source offset up to which characters are scanned
    std::size_t tokenStart = kNoToken;  // where the token being held starts
    std::size_t tokenChars = 0;         // its characters so far
    bool overlong = false;              // the token outgrew kLongestToken: copied as it is
    std::vector<std::size_t> breaks;

    static constexpr std::size_t kNoToken = ~std::size_t(0);

    // Writes the input up to source offset `upTo`, separators at the breaks.
    void writeUpTo(std::size_t upTo) {
        // The output grows once; the pieces are copied into it.
        const std::size_t at = out.size();
        out.resize(at + (upTo - written) + breaks.size() * separator.size());
        char* o = out.data() + at;
        const char* t = text.data();
        for (std::size_t b : breaks) {
            o = putBytes(o, t + (written - base), b - written);
            o = putBytes(o, separator.data(), separator.size());
            written = b;
        }
        breaks.clear();
        putBytes(o, t + (written - base), upTo - written);
        written = upTo;
    }

    // The breaks of the token text[from, to) (source offsets), into `breaks`.
    void token(std::size_t from, std::size_t to) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + (from - base);
        breaker.utf8Breaks(&rules.rep(), bytes, to - from, from, breaks);
    }

    // The token being held ends at source offset `end`.
    void endToken(std::size_t end) {
        if (tokenStart != kNoToken && !overlong) token(tokenStart, end);
        tokenStart = kNoToken;
        tokenChars = 0;
        overlong = false;
        if (!breaks.empty()) writeUpTo(end);
    }

    // Scans what is complete; with `last`, everything. Gives the source
    // offset up to which output is made: the text before it is not needed
    // again.
    std::size_t scan(bool last) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t size = text.size();
        std::size_t at = scanned - base;
        while (at < size) {
            // The bytes of a token in ASCII, in one tight loop.
            if (tokenStart != kNoToken && !overlong) {
                const std::size_t from = at;
#if defined(__SSE2__)
                // Sixteen at a time: a byte below 0x21 or above 0x7F, as a
                // signed byte below 0x21, may end the token.
                const __m128i stopBelow = _mm_set1_epi8(0x21);
                while (size - at >= 16) {
                    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
                    const unsigned stops =
                        unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(stopBelow, v)));
                    if (stops != 0) {
                        at += std::size_t(std::countr_zero(stops));
                        break;
                    }
                    at += 16;
                }
#endif
                while (at < size && bytes[at] > 0x20 && bytes[at] < 0x80) ++at;
                tokenChars += at - from;
                if (tokenChars > detail::kLongestToken) overlong = true;
                if (at == size) break;
            }
            const unsigned char b = bytes[at];
            char32_t cp;
            std::size_t length;
            if (b < 0x80) {
                cp = b;
                length = 1;
            } else {
                // A sequence that the next chunk may complete waits for it.
                const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
                if (!last && size - at < need) {
                    bool partial = true;
                    for (std::size_t k = at + 1; k < size; ++k)
                        partial &= (bytes[k] & 0xC0) == 0x80;
                    if (partial) break;
                }
                length = detail::decodeOne(bytes, size, at, cp);
            }
            if (detail::isWhiteSpace(cp)) {
                endToken(base + at);
            } else if (tokenStart == kNoToken) {
                tokenStart = base + at;
                tokenChars = 1;
            } else if (!overlong && ++tokenChars > detail::kLongestToken) {
                overlong = true;  // copied through as it comes
            }
            at += length;
        }
        scanned = base + at;
        // Everything before the token being held (all of it when overlong) is done.
        const std::size_t done = tokenStart == kNoToken || overlong ? scanned : tokenStart;
        writeUpTo(done);
        return written;
    }

    // Ends the input: the token being held and what follows it.
    void finish() {
        scan(true);
        endToken(base + text.size());
        writeUpTo(base + text.size());
    }
};

}  // namespace

// The stream: the input bytes from the start of the token being held, and
// the output gathered for the sink.
struct TextStream::State {
    State(const TextRules& r, const TextOptions& o, std::function<void(std::string_view)> s)
        : scan(r, o, out), sink(std::move(s)) {}

    std::string out;
    TextScan scan;
    std::function<void(std::string_view)> sink;
    std::string held;  // input bytes from source offset scan.base on

    void flush() {
        if (!out.empty()) sink(out);
        out.clear();
    }
};

TextStream::TextStream(const TextRules& rules, const TextOptions& options,
                       std::function<void(std::string_view)> sink)
    : state_(std::make_unique<State>(rules, options, std::move(sink))) {}

TextStream::~TextStream() = default;

void TextStream::write(std::string_view chunk) {
    State& s = *state_;
    s.held.append(chunk);
    s.scan.text = s.held;
    const std::size_t done = s.scan.scan(false);
    s.held.erase(0, done - s.scan.base);
    s.scan.base = done;
    if (s.out.size() >= (1U << 16)) s.flush();
}

void TextStream::finish() {
    State& s = *state_;
    s.scan.text = s.held;
    s.scan.finish();
    s.flush();
    s.held.clear();
    s.scan.base = s.scan.written = s.scan.scanned = 0;
}

std::string hyphenateText(const TextRules& rules, std::string_view utf8,
                          const TextOptions& options) {
    // The text is scanned where it is, and written straight to the result.
    std::string result;
    result.reserve(utf8.size() + utf8.size() / 8);
    TextScan scan(rules, options, result);
    scan.text = utf8;
    scan.finish();
    return result;
}

}  // namespace Text::Hyphenation
