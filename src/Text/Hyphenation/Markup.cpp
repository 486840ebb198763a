// What the HTML and the XML reading of a document share: the element kinds,
// the skip classes, the walk that gives each character its language, the
// reading of a text node against its source, and the guard against deep
// nesting. Needs no parser, so it also serves readers outside the library
// (the JavaScript package feeds it parse5's tree).
#include "Text/Hyphenation/detail/Markup.hpp"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>

#include "Text/Hyphenation/Html.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Ascii.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

namespace Text::Hyphenation {

namespace {

// The elements that HTML knows, as the HTML5 parser names them.
constexpr std::string_view kKnownTags[] = {
    "a",
    "abbr",
    "acronym",
    "address",
    "annotation-xml",
    "applet",
    "area",
    "article",
    "aside",
    "audio",
    "b",
    "base",
    "basefont",
    "bdi",
    "bdo",
    "bgsound",
    "big",
    "blink",
    "blockquote",
    "body",
    "br",
    "button",
    "canvas",
    "caption",
    "center",
    "cite",
    "code",
    "col",
    "colgroup",
    "data",
    "datalist",
    "dd",
    "del",
    "desc",
    "details",
    "dfn",
    "dir",
    "div",
    "dl",
    "dt",
    "em",
    "embed",
    "fieldset",
    "figcaption",
    "figure",
    "font",
    "footer",
    "foreignobject",
    "form",
    "frame",
    "frameset",
    "h1",
    "h2",
    "h3",
    "h4",
    "h5",
    "h6",
    "head",
    "header",
    "hgroup",
    "hr",
    "html",
    "i",
    "iframe",
    "image",
    "img",
    "input",
    "ins",
    "isindex",
    "kbd",
    "keygen",
    "label",
    "legend",
    "li",
    "link",
    "listing",
    "main",
    "malignmark",
    "map",
    "mark",
    "marquee",
    "math",
    "menu",
    "menuitem",
    "meta",
    "meter",
    "mglyph",
    "mi",
    "mn",
    "mo",
    "ms",
    "mtext",
    "multicol",
    "nav",
    "nextid",
    "nobr",
    "noembed",
    "noframes",
    "noscript",
    "object",
    "ol",
    "optgroup",
    "option",
    "output",
    "p",
    "param",
    "plaintext",
    "pre",
    "progress",
    "q",
    "rb",
    "rp",
    "rt",
    "rtc",
    "ruby",
    "s",
    "samp",
    "script",
    "section",
    "select",
    "small",
    "source",
    "spacer",
    "span",
    "strike",
    "strong",
    "style",
    "sub",
    "summary",
    "sup",
    "svg",
    "table",
    "tbody",
    "td",
    "template",
    "textarea",
    "tfoot",
    "th",
    "thead",
    "time",
    "title",
    "tr",
    "track",
    "tt",
    "u",
    "ul",
    "var",
    "video",
    "wbr",
    "xmp",
};

// Elements whose content is never hyphenated.
constexpr std::string_view kLockedTags[] = {
    "code", "iframe", "kbd",   "listing", "math",     "noembed",  "noframes", "plaintext", "pre",
    "samp", "script", "style", "svg",     "template", "textarea", "title",    "var",       "xmp",
};

// Elements inside which a word may go on: text on both sides of their tags
// is one run. Every other element ends the words around it, sup and sub too
// ("documentation<sup>1</sup>" is a word and a note mark); an element that
// HTML does not know counts as inline.
constexpr std::string_view kInlineTags[] = {
    "a",      "abbr",   "acronym", "b",    "bdi", "bdo",  "big", "cite",  "code",  "data",
    "del",    "dfn",    "em",      "font", "i",   "ins",  "kbd", "label", "mark",  "nobr",
    "q",      "rb",     "rp",      "rt",   "rtc", "ruby", "s",   "samp",  "small", "span",
    "strike", "strong", "time",    "tt",   "u",   "var",  "wbr",
};

template <std::size_t N>
bool sortedHas(const std::string_view (&names)[N], std::string_view name) noexcept {
    return std::binary_search(std::begin(names), std::end(names), name);
}

bool isCodeClass(std::string_view name) {
    const std::span<const std::string_view> all = codeClasses();
    return std::binary_search(all.begin(), all.end(), name);
}

// Whether the class attribute `value` names a skip class, or a code class
// when `code` is set.
bool hasSkipClass(std::string_view value, const HtmlOptions& options) {
    const std::vector<std::string>& classes = options.skipClasses;
    for (std::size_t at = 0; at < value.size();) {
        while (at < value.size() && detail::isMarkupSpace(value[at])) ++at;
        std::size_t end = at;
        while (end < value.size() && !detail::isMarkupSpace(value[end])) ++end;
        const std::string_view name = value.substr(at, end - at);
        if (end > at && ((options.codeClasses && isCodeClass(name)) ||
                         std::find(classes.begin(), classes.end(), name) != classes.end()))
            return true;
        at = end;
    }
    return false;
}

// Nesting: the parser's work grows with the depth of its tree at every tag,
// so a hostile document of nothing but start tags takes quadratic time. The
// markup is scanned first, as its start and end tags nest (void elements,
// raw text and the usual implied ends counted as a parser counts them), and
// every element nested deeper than kMaxNesting is blanked, with its
// content, before the parser sees it: left alone, and no time spent.
constexpr std::size_t kMaxNesting = 1024;

bool isAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The end of the raw text that starts at `from`: the "<" of its "</name".
std::size_t rawTextEnd(std::string_view doc, std::size_t from, std::string_view name) {
    for (std::size_t at = doc.find("</", from); at != std::string_view::npos;
         at = doc.find("</", at + 2)) {
        if (doc.size() - at - 2 < name.size()) break;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = detail::asciiLower(doc[at + 2 + k]) == name[k];
        if (same) return at;
    }
    return doc.size();
}

// The document with the elements nested past kMaxNesting blanked (each byte
// a space, so every offset stays), or nothing where none is.
std::optional<std::string> flattenDeep(std::string_view doc) {
    std::vector<std::string> open;
    std::optional<std::string> flat;
    std::size_t regionStart = 0;
    bool inRegion = false;
    std::size_t foreign = 0;  // open svg and math elements
    auto blank = [&](std::size_t from, std::size_t to) {
        if (!flat) flat.emplace(doc);
        std::fill(flat->begin() + std::ptrdiff_t(from), flat->begin() + std::ptrdiff_t(to), ' ');
    };
    auto popTo = [&](std::size_t size) {
        for (std::size_t k = size; k < open.size(); ++k)
            foreign -= open[k] == "svg" || open[k] == "math";
        open.resize(size);
    };
    std::size_t i = 0;
    const std::size_t n = doc.size();
    while (i < n) {
        const std::size_t lt = doc.find('<', i);
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        if (doc.substr(i, 3) == "!--") {
            const std::size_t end = doc.find("-->", i + 3);
            i = end == std::string_view::npos ? n : end + 3;
            continue;
        }
        if (i < n && (doc[i] == '!' || doc[i] == '?')) {
            const std::size_t end = doc.find('>', i);
            i = end == std::string_view::npos ? n : end + 1;
            continue;
        }
        const bool endTag = i < n && doc[i] == '/';
        if (endTag) ++i;
        if (i >= n || !isAsciiAlpha(doc[i])) continue;
        std::string name;
        while (i < n && !detail::isMarkupSpace(doc[i]) && doc[i] != '/' && doc[i] != '>')
            name.push_back(detail::asciiLower(doc[i++]));
        // The attributes, to the ">" that ends the tag.
        bool selfClosing = false, afterEquals = false;
        while (i < n && doc[i] != '>') {
            const char c = doc[i];
            if (afterEquals && (c == '"' || c == '\'')) {
                const std::size_t close = doc.find(c, i + 1);
                i = close == std::string_view::npos ? n : close + 1;
                afterEquals = false;
                continue;
            }
            if (c == '=')
                afterEquals = true;
            else if (!detail::isMarkupSpace(c))
                afterEquals = false;
            selfClosing = c == '/';
            ++i;
        }
        if (i < n) ++i;  // past ">"
        if (endTag) {
            for (std::size_t k = open.size(); k-- > 0;)
                if (open[k] == name) {
                    popTo(k);
                    break;
                }
            if (inRegion && open.size() <= kMaxNesting) {
                blank(regionStart, i);
                inRegion = false;
            }
            continue;
        }
        if (oneOf(name,
                  {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                   "param", "source", "track", "wbr", "keygen", "frame", "basefont", "bgsound"}))
            continue;
        if (oneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed",
                         "noframes", "noscript", "plaintext"})) {
            if (foreign == 0) i = name == "plaintext" ? n : rawTextEnd(doc, i, name);
            continue;
        }
        if (selfClosing && foreign != 0) continue;
        // Implied ends: a second item closes the first, a block closes a p.
        if (oneOf(name, {"p", "li", "dt", "dd", "option", "optgroup", "tr", "td", "th", "rb", "rt",
                         "rp", "rtc", "thead", "tbody", "tfoot"}))
            for (std::size_t k = open.size(); k-- > 0 && k + 3 >= open.size();)
                if (open[k] == name) {
                    popTo(k);
                    break;
                }
        if (!open.empty() && open.back() == "p" &&
            oneOf(name,
                  {"div",    "ul",      "ol",      "dl",         "table",   "h1",      "h2",
                   "h3",     "h4",      "h5",      "h6",         "section", "article", "aside",
                   "header", "footer",  "nav",     "blockquote", "pre",     "form",    "figure",
                   "main",   "address", "details", "fieldset"}))
            popTo(open.size() - 1);
        foreign += name == "svg" || name == "math";
        open.push_back(std::move(name));
        if (!inRegion && open.size() > kMaxNesting) {
            inRegion = true;
            regionStart = lt;
        }
    }
    if (inRegion) blank(regionStart, n);
    return flat;
}

// A text node's source read beside the text the parser decoded from it, so
// that each character reference counts as the character the parser made of
// it (all of HTML5's named references, with or without their semicolon) and
// spans its whole source: no separator ever goes inside one. Should the two
// ever disagree, the rest of the node is read from its source alone.
class SourceReader {
  public:
    SourceReader(const unsigned char* source, std::size_t end, std::string_view decoded)
        : src_(source), end_(end), dec_(decoded) {}

    /// The character at `at` (its code point into `cp`) and its length in
    /// the source.
    std::size_t next(std::size_t at, char32_t& cp) {
        if (!lost_) {
            if (const std::size_t n = synced(at, cp); n != 0) return n;
            lost_ = true;
        }
        return detail::decodeMarkupChar(src_, end_, at, cp);
    }

  private:
    static constexpr std::size_t kNameLongest = 32;  // HTML5's longest name has 31 letters
    static constexpr std::size_t kLookahead = 64;    // characters checked after a reference

    static bool isAlnum(unsigned char c) {
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    }
    // The decoded character at `j` into `cp`; its length (0 at the end).
    std::size_t decodedAt(std::size_t j, char32_t& cp) const {
        if (j >= dec_.size()) return 0;
        return detail::decodeOne(reinterpret_cast<const unsigned char*>(dec_.data()), dec_.size(),
                                 j, cp);
    }
    // One literal source character at `i` against the decoded text at `*j`:
    // its source length, `*j` moved past what the parser made of it; 0 where
    // they disagree.
    std::size_t literal(std::size_t i, std::size_t* j, char32_t& cp) const {
        const unsigned char c = src_[i];
        char32_t d = 0;
        const std::size_t dn = decodedAt(*j, d);
        if (c == '\r') {  // CR LF is LF, a lone CR is LF
            cp = U'\r';
            if (i + 1 < end_ && src_[i + 1] == '\n') return 1;
            if (d != U'\n') return 0;
            *j += dn;
            return 1;
        }
        const std::size_t n = detail::decodeOne(src_, end_, i, cp);
        if (cp == 0 || (n == 1 && c >= 0x80)) {  // NUL or an invalid byte: U+FFFD, or dropped
            if (dn != 0 && d == 0xFFFD) *j += dn;
            return n;
        }
        if (dn != n || std::memcmp(src_ + i, dec_.data() + *j, n) != 0) return 0;
        *j += dn;
        return n;
    }
    // Whether the source from `i` and the decoded text from `j` agree up to
    // the next reference, the end, or a few dozen characters.
    bool agree(std::size_t i, std::size_t j) const {
        for (std::size_t count = 0; count < kLookahead; ++count) {
            if (i >= end_) return j >= dec_.size();
            if (src_[i] == '&') {
                // What a reference or a plain "&" gives is never an ASCII
                // letter or digit.
                char32_t d = 0;
                return decodedAt(j, d) != 0 &&
                       !(d < 0x80 && isAlnum(static_cast<unsigned char>(d)));
            }
            char32_t cp = 0;
            const std::size_t n = literal(i, &j, cp);
            if (n == 0) return false;
            i += n;
        }
        return true;
    }
    std::size_t synced(std::size_t i, char32_t& cp) {
        if (src_[i] != '&') return literal(i, &j_, cp);
        if (i + 1 < end_ && src_[i + 1] == '#') {
            // A numeric reference, as HTML5 reads it; its value as the parser
            // decoded it (windows-1252 for 128 to 159).
            const std::size_t n = detail::decodeMarkupChar(src_, end_, i, cp);
            if (n == 1) return literal(i, &j_, cp);
            char32_t d = 0;
            const std::size_t dn = decodedAt(j_, d);
            if (dn == 0 || !agree(i + n, j_ + dn)) return 0;
            j_ += dn;
            cp = d;
            return n;
        }
        // A named reference: the longest span, of "&", letters and digits
        // and perhaps ";", after which source and decoded text agree again;
        // it stands for one character or two that are no ASCII letter or
        // digit (two count as one character that is no letter).
        std::size_t nameEnd = i + 1;
        while (nameEnd < end_ && nameEnd - i <= kNameLongest && isAlnum(src_[nameEnd])) ++nameEnd;
        const bool semicolon = nameEnd < end_ && src_[nameEnd] == ';';
        for (std::size_t e = nameEnd + (semicolon ? 1 : 0); e >= i + 2; --e) {
            std::size_t j = j_;
            char32_t first = 0;
            for (int m = 1; m <= 2; ++m) {
                char32_t d = 0;
                const std::size_t dn = decodedAt(j, d);
                if (dn == 0 || (d < 0x80 && isAlnum(static_cast<unsigned char>(d)))) break;
                if (m == 1) first = d;
                j += dn;
                if (agree(e, j)) {
                    j_ = j;
                    cp = m == 1 ? first : char32_t(0xFFFC);
                    return e - i;
                }
            }
        }
        return literal(i, &j_, cp);  // a plain "&"
    }

    const unsigned char* src_;
    std::size_t end_;
    std::string_view dec_;
    std::size_t j_ = 0;  // where the decoded text stands
    bool lost_ = false;
};

}  // namespace

std::span<const std::string_view> codeClasses() noexcept {
    // Sorted, for the binary search.
    static constexpr std::string_view kClasses[] = {"attr",
                                                    "citerefentry",
                                                    "classname",
                                                    "code-header",
                                                    "command",
                                                    "computeroutput",
                                                    "constant",
                                                    "derive",
                                                    "descclassname",
                                                    "descname",
                                                    "element-name",
                                                    "enum",
                                                    "envar",
                                                    "errorcode",
                                                    "errorname",
                                                    "exceptionname",
                                                    "externcrate",
                                                    "file",
                                                    "filename",
                                                    "fn",
                                                    "foreigntype",
                                                    "function",
                                                    "interfacename",
                                                    "kbd",
                                                    "keyword",
                                                    "literal",
                                                    "macro",
                                                    "manpage",
                                                    "manvolnum",
                                                    "math",
                                                    "member-name-link",
                                                    "member-signature",
                                                    "memberNameLink",
                                                    "methodname",
                                                    "mod",
                                                    "option",
                                                    "parameter",
                                                    "pre",
                                                    "primitive",
                                                    "program",
                                                    "prompt",
                                                    "property",
                                                    "refentrytitle",
                                                    "replaceable",
                                                    "samp",
                                                    "sig-name",
                                                    "sig-param",
                                                    "sig-prename",
                                                    "sourceCode",
                                                    "static",
                                                    "struct",
                                                    "structfield",
                                                    "structname",
                                                    "symbol",
                                                    "systemitem",
                                                    "token",
                                                    "trait",
                                                    "traitalias",
                                                    "type",
                                                    "type-name-link",
                                                    "type-signature",
                                                    "typeNameLink",
                                                    "union",
                                                    "uri",
                                                    "userinput",
                                                    "varname"};
    static_assert(std::is_sorted(std::begin(kClasses), std::end(kClasses)));
    return kClasses;
}

namespace detail {

ElementKind htmlElementKind(std::string_view name) noexcept {
    char lower[16];
    if (name.size() > sizeof lower) return {true, false};  // no known name is that long
    for (std::size_t k = 0; k < name.size(); ++k) lower[k] = asciiLower(name[k]);
    const std::string_view n(lower, name.size());
    // An element that HTML does not know (a custom element) is inline.
    return {sortedHas(kInlineTags, n) || !sortedHas(kKnownTags, n), sortedHas(kLockedTags, n)};
}

MarkupWalker::MarkupWalker(const HtmlOptions& options, HtmlResult& result, RulesSource source)
    : options_(options), result_(result), source_(std::move(source)), tokenizer_(options.text) {
    if (!source_)
        source_ = [](Language x) -> std::optional<TextRules> {
            if (!languageIncluded(x)) return std::nullopt;
            return TextRules(x);  // shared, built once per process
        };
    const TextRulesRep* top = options_.rules             ? &options_.rules->rep()
                              : options_.defaultLanguage ? rulesFor(*options_.defaultLanguage)
                                                         : nullptr;
    stack_.push_back({top, false, false, false});
}

void MarkupWalker::open(ElementKind kind, const std::string_view* lang, std::string_view classes) {
    if (!kind.inlineTag) tokenizer_.end(breaks_);
    const Frame& outer = stack_.back();
    const bool locked = outer.locked || kind.locked ||
                        ((!options_.skipClasses.empty() || options_.codeClasses) &&
                         !classes.empty() && hasSkipClass(classes, options_));
    const TextRulesRep* rules = lang != nullptr ? languageOf(*lang) : outer.rules;
    stack_.push_back({rules, locked, outer.declared || lang != nullptr, kind.inlineTag});
    segment();
}

void MarkupWalker::close() {
    if (stack_.size() == 1) return;
    if (!stack_.back().inlineTag) tokenizer_.end(breaks_);
    stack_.pop_back();
    segment();
}

void MarkupWalker::character(char32_t cp, std::size_t at) {
    const Frame& f = stack_.back();
    // A byte-order mark is not text.
    if (f.rules == nullptr && !f.locked && !f.declared && !isWhiteSpace(cp) && cp != 0xFEFF)
        result_.textWithoutLanguage = true;
    tokenizer_.push({cp, at, f.rules, segment_, f.locked}, breaks_);
}

std::vector<std::size_t> MarkupWalker::finish() {
    tokenizer_.end(breaks_);
    std::sort(breaks_.begin(), breaks_.end());
    breaks_.erase(std::unique(breaks_.begin(), breaks_.end()), breaks_.end());
    return std::move(breaks_);
}

const TextRulesRep* MarkupWalker::rulesFor(Language x) {
    if (options_.rules && options_.defaultLanguage == x) return &options_.rules->rep();
    auto it = rules_.find(x);
    if (it == rules_.end()) {
        std::optional<TextRules> rules = source_(x);
        if (!rules) return nullptr;
        if (options_.leftMin || options_.rightMin) {
            const Hyphenator& ready = rules->hyphenator();
            rules = TextRules(Hyphenator(ready.hyphenatorChars(), ready.hyphenatorPatterns(),
                                         ready.hyphenatorExceptions(),
                                         options_.leftMin.value_or(ready.hyphenatorLeftMin()),
                                         options_.rightMin.value_or(ready.hyphenatorRightMin())),
                              *rules);
        }
        it = rules_.emplace(x, std::move(*rules)).first;
    }
    return &it->second.rep();
}

const TextRulesRep* MarkupWalker::languageOf(std::string_view value) {
    const std::string_view tag = detail::trimMarkupSpace(value);
    if (tag.empty()) return nullptr;  // declared unknown
    // A language without rules here (one left out of this build) names none.
    if (auto x = findLanguage(tag))
        if (const TextRulesRep* rules = rulesFor(*x)) return rules;
    if (std::find(result_.unknownLanguages.begin(), result_.unknownLanguages.end(), tag) ==
        result_.unknownLanguages.end())
        result_.unknownLanguages.emplace_back(tag);
    return nullptr;
}

std::optional<std::string> flattenDeepNesting(std::string_view document) {
    return flattenDeep(document);
}

void walkText(MarkupWalker& walker, std::string_view document, std::size_t start, std::size_t end,
              std::string_view decoded) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(document.data());
    walker.segment();
    SourceReader reader(bytes, end, decoded);
    for (std::size_t at = start; at < end;) {
        char32_t cp;
        const std::size_t n = reader.next(at, cp);
        walker.character(cp, at);
        at += n;
    }
}

bool looksLikeXml(std::string_view document) noexcept {
    if (document.starts_with("\xEF\xBB\xBF")) document.remove_prefix(3);
    if (document.starts_with("<?xml") && document.size() > 5 && detail::isMarkupSpace(document[5]))
        return true;
    // The root element: past white space, comments, processing instructions
    // and the doctype.
    std::size_t at = 0;
    for (;;) {
        while (at < document.size() && detail::isMarkupSpace(document[at])) ++at;
        if (document.substr(at, 4) == "<!--") {
            const std::size_t end = document.find("-->", at + 4);
            if (end == std::string_view::npos) return false;
            at = end + 3;
        } else if (document.substr(at, 2) == "<?" || document.substr(at, 2) == "<!") {
            const std::size_t end = document.find('>', at);
            if (end == std::string_view::npos) return false;
            at = end + 1;
        } else {
            break;
        }
    }
    if (at >= document.size() || document[at] != '<') return false;
    const std::size_t close = document.find('>', at);
    const std::string_view tag = document.substr(at, close - at);
    constexpr std::string_view kXhtml = kXhtmlNamespace;
    for (std::size_t x = tag.find("xmlns"); x != std::string_view::npos;
         x = tag.find("xmlns", x + 5)) {
        std::size_t k = x + 5;
        if (!detail::isMarkupSpace(tag[x - 1])) continue;
        while (k < tag.size() && detail::isMarkupSpace(tag[k])) ++k;
        if (k >= tag.size() || tag[k] != '=') continue;
        ++k;
        while (k < tag.size() && detail::isMarkupSpace(tag[k])) ++k;
        if (k >= tag.size() || (tag[k] != '"' && tag[k] != '\'')) continue;
        if (tag.substr(k + 1, kXhtml.size()) == kXhtml && k + 1 + kXhtml.size() < tag.size() &&
            tag[k + 1 + kXhtml.size()] == tag[k])
            return true;
    }
    return false;
}

}  // namespace detail

}  // namespace Text::Hyphenation
