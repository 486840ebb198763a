#include "Text/Hyphenation/RunningText.hpp"

#include <algorithm>
#include <utility>

#include "Text/Hyphenation/Unicode.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

namespace Text::Hyphenation {

namespace detail {

std::uint8_t TextRulesRep::flags(char32_t c) const noexcept {
    if (c < kDirect) return direct[c];
    auto it = std::lower_bound(others.begin(), others.end(), c,
                               [](const auto& e, char32_t key) { return e.first < key; });
    return it != others.end() && it->first == c ? it->second : 0;
}

bool isWhiteSpace(char32_t c) noexcept {
    if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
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
    for (std::string_view scheme : {"mailto:", "tel:", "urn:", "news:", "data:", "sms:", "xmpp:"})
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

bool TokenBreaker::leftWhole(std::span<const RunChar> t) const {
    std::size_t from = 0;
    while (from < t.size() && isOpening(t[from].cp)) ++from;
    if (from == t.size()) return false;
    if (options_.skipUrls && isUrl(t, from)) return true;
    if (options_.skipEmails && isEmail(t)) return true;
    if (options_.skipPaths && isPath(t, from)) return true;
    if (options_.skipIdentifiers) {
        std::uint8_t previous = 0;  // flags of the previous character if it was a letter
        for (std::size_t k = 0; k < t.size(); ++k) {
            const std::uint8_t f = t[k].rules != nullptr ? t[k].rules->flags(t[k].cp) : 0;
            const bool joiner = isAsciiDigit(t[k].cp) || t[k].cp == U'_';
            if ((f & kLetter) != 0) {
                if ((previous & kLower) != 0 && (f & kCapital) != 0) return true;  // camelCase
                if (k > 0 && (isAsciiDigit(t[k - 1].cp) || t[k - 1].cp == U'_')) return true;
            } else if (joiner && (previous & kLetter) != 0) {
                return true;  // a letter followed by a digit or "_"
            }
            previous = f;
        }
    }
    return false;
}

void TokenBreaker::breaks(std::span<const RunChar> token, std::vector<std::size_t>& out) {
    if (token.size() > kLongestToken || leftWhole(token)) return;
    // Compounds: maximal runs of letters, soft hyphens and explicit hyphens.
    std::size_t k = 0;
    while (k < token.size()) {
        auto wordish = [&](const RunChar& c) {
            return c.cp == 0xAD || isExplicitHyphen(c.cp) ||
                   (c.rules != nullptr && (c.rules->flags(c.cp) & kLetter) != 0);
        };
        if (!wordish(token[k])) {
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        while (end < token.size() && wordish(token[end])) ++end;
        compound(token.subspan(k, end - k), out);
        k = end;
    }
}

void TokenBreaker::compound(std::span<const RunChar> chars, std::vector<std::size_t>& out) {
    // Left as its author marked it, or across markup, languages or locked text.
    for (const RunChar& c : chars)
        if (c.cp == 0xAD || c.cp == 0x2011 || c.locked || c.rules != chars.front().rules ||
            c.segment != chars.front().segment)
            return;
    const TextRulesRep* rules = chars.front().rules;
    if (rules == nullptr) return;
    std::size_t k = 0;
    while (k < chars.size()) {
        if (isExplicitHyphen(chars[k].cp)) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < chars.size() && !isExplicitHyphen(chars[end].cp)) ++end;
        const std::span<const RunChar> part = chars.subspan(k, end - k);
        k = end;
        if (part.size() > kLongestWord || part.size() < options_.minWordLength) continue;
        if (options_.casePolicy != CasePolicy::HyphenateAll) {
            std::size_t capitals = 0;
            for (const RunChar& c : part) capitals += (rules->flags(c.cp) & kCapital) != 0;
            if (options_.casePolicy == CasePolicy::SkipCapitalised && capitals != 0) continue;
            if (options_.casePolicy == CasePolicy::SkipAllCaps && capitals == part.size()) continue;
        }
        word_.resize(part.size());
        for (std::size_t i = 0; i < part.size(); ++i) word_[i] = part[i].cp;
        hyphenationPoints(rules->hyphenator, word_, points_);
        for (std::size_t j : points_)
            if (j > 0 && j < part.size()) out.push_back(part[j].begin);  // never at an edge
    }
}

std::size_t decodeMarkupChar(const unsigned char* bytes, std::size_t size, std::size_t at,
                             char32_t& cp) noexcept {
    if (bytes[at] != '&') return bytes[at] < 0x80 ? (cp = bytes[at], 1) : decodeOne(bytes, size, at, cp);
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
        cp = value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) ? 0xFFFD : value;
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
    static constexpr Named kNamed[] = {{"shy", 0xAD},  {"nbsp", 0xA0}, {"amp", U'&'}, {"lt", U'<'},
                                       {"gt", U'>'},    {"quot", U'"'}, {"apos", U'\''}};
    cp = 0xFFFC;
    for (const Named& n : kNamed)
        if (n.name == name) cp = n.cp;
    return end + 1 - at;
}

/// The rules' letter table, with the case of each letter.
std::shared_ptr<const TextRulesRep> makeRules(Hyphenator h, std::u32string_view letters) {
    auto rep = std::make_shared<TextRulesRep>(TextRulesRep{std::move(h), {}, {}});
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

TextRules::TextRules(Language language)
    : rep_(detail::makeRules(languageHyphenator(language), languageCharacters(language))) {}

TextRules::TextRules(Hyphenator hyphenator, std::u32string_view letters)
    : rep_(detail::makeRules(std::move(hyphenator), letters)) {}

const Hyphenator& TextRules::hyphenator() const noexcept { return rep_->hyphenator; }

bool TextRules::isLetter(char32_t c) const noexcept { return (rep_->flags(c) & detail::kLetter) != 0; }

// The stream: the input bytes from the start of the token being held, and
// the breaks that token gives.
struct TextStream::State {
    State(const TextRules& r, const TextOptions& o, std::function<void(std::string_view)> s)
        : rules(r), tokenizer(o), separator(o.separator), sink(std::move(s)) {}

    TextRules rules;
    detail::Tokenizer tokenizer;
    std::string separator;
    std::function<void(std::string_view)> sink;
    std::string held;          // input bytes from source offset `base` on
    std::size_t base = 0;      // source offset of held[0]
    std::size_t written = 0;   // source offset up to which output is made
    std::size_t decoded = 0;   // source offset up to which characters are decoded
    std::vector<std::size_t> breaks;
    std::string out;           // output gathered for the sink

    // Writes the input up to source offset `upTo`, separators at the breaks.
    void writeUpTo(std::size_t upTo) {
        for (std::size_t b : breaks) {
            out.append(held, written - base, b - written);
            out.append(separator);
            written = b;
        }
        breaks.clear();
        out.append(held, written - base, upTo - written);
        written = upTo;
    }
    void flush() {
        if (!out.empty()) sink(out);
        out.clear();
    }
    // Decodes what is complete; with `last`, everything.
    void decode(bool last) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(held.data());
        const std::size_t size = held.size();
        const detail::TextRulesRep* rep = &rules.rep();
        std::size_t at = decoded - base;
        while (at < size) {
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
                    for (std::size_t k = at + 1; k < size; ++k) partial &= (bytes[k] & 0xC0) == 0x80;
                    if (partial) break;
                }
                length = detail::decodeOne(bytes, size, at, cp);
            }
            tokenizer.push({cp, base + at, rep, 0, false}, breaks);
            at += length;
            // A token ended, or one grew too long to hold: write what is done.
            if (!tokenizer.holding() || tokenizer.heldFrom() == detail::Tokenizer::kNowhere)
                writeUpTo(base + at);
        }
        decoded = base + at;
        // Keep only what is not written yet.
        held.erase(0, written - base);
        base = written;
        if (out.size() >= (1U << 16) || last) flush();
    }
};

TextStream::TextStream(const TextRules& rules, const TextOptions& options,
                       std::function<void(std::string_view)> sink)
    : state_(std::make_unique<State>(rules, options, std::move(sink))) {}

TextStream::~TextStream() = default;

void TextStream::write(std::string_view chunk) {
    state_->held.append(chunk);
    state_->decode(false);
}

void TextStream::finish() {
    State& s = *state_;
    s.decode(true);
    s.tokenizer.end(s.breaks);
    s.writeUpTo(s.base + s.held.size());
    s.flush();
    s.held.clear();
    s.base = s.written = s.decoded = 0;
}

std::string hyphenateText(const TextRules& rules, std::string_view utf8, const TextOptions& options) {
    std::string result;
    result.reserve(utf8.size() + utf8.size() / 8);
    TextStream stream(rules, options, [&](std::string_view part) { result.append(part); });
    stream.write(utf8);
    stream.finish();
    return result;
}

}  // namespace Text::Hyphenation
