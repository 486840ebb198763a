// The functions the JavaScript package calls. Strings cross as UTF-16 code
// units (JavaScript's own), the language files as their UTF-8 bytes. A call
// that fails returns 0 (or -1) and leaves its message in `error_message`.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "Text/Hyphenation/Html.hpp"
#include "Text/Hyphenation/Hyphenation.hpp"
#include "Text/Hyphenation/detail/Language.hpp"
#include "Text/Hyphenation/detail/Markup.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

using namespace Text::Hyphenation;

namespace {

std::string lastError;
std::u16string lastResult;
std::uint32_t lastLength = 0;  // of the last result, in its units
std::string lastLicence;
std::vector<std::uint32_t> lastBreaks;
std::string lastFlat;
std::string lastJson;
std::string lastText8;
std::unique_ptr<char16_t[]> textUnits;  // the last result of text8_units
std::size_t textUnitsRoom = 0;
std::map<int, TextRules> htmlRules;
std::string lastUnknown;
bool lastWithoutLanguage = false;  // the languages a document's walk may use

template <class R, class F>
R guarded(F&& f, R failed) noexcept {
    try {
        return f();
    } catch (const std::exception& e) {
        lastError = e.what();
    } catch (...) {
        lastError = "unknown failure";
    }
    return failed;
}

std::u16string_view units(const char16_t* text, std::uint32_t length) { return {text, length}; }

/// The running-text options that the calls pass as numbers: `casePolicy`
/// 0, 1, 2: hyphenate all, skip all-capital words, skip words with a
/// capital; `skips` bits 1, 2, 4, 8: leave URLs, e-mail addresses, paths,
/// identifiers alone.
TextOptions textOptions(const char* separator, std::uint32_t separatorLength,
                        std::uint32_t minWordLength, std::uint32_t casePolicy,
                        std::uint32_t skips) {
    TextOptions o;
    o.separator.assign(separator, separatorLength);
    o.minWordLength = minWordLength;
    o.casePolicy = casePolicy == 1   ? CasePolicy::SkipAllCaps
                   : casePolicy == 2 ? CasePolicy::SkipCapitalised
                                     : CasePolicy::HyphenateAll;
    o.skipUrls = (skips & 1U) != 0;
    o.skipEmails = (skips & 2U) != 0;
    o.skipPaths = (skips & 4U) != 0;
    o.skipIdentifiers = (skips & 8U) != 0;
    return o;
}

// JSON: a string, with the escapes JSON needs.
void putJson(std::string& out, std::u32string_view text) {
    out += '"';
    for (char32_t c : text) {
        if (c == U'"' || c == U'\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15U];
        } else {
            appendUtf8(out, c);
        }
    }
    out += '"';
}
void putJson(std::string& out, std::int64_t n) { out += std::to_string(n); }
void putJson(std::string& out, std::size_t n) { out += std::to_string(n); }
void putJson(std::string& out, bool b) { out += b ? "true" : "false"; }
void putJson(std::string& out, const PatternMatch& m);
void putJson(std::string& out, const BoundaryExplanation& b);
template <class T>
void putJson(std::string& out, const std::optional<T>& v) {
    if (v)
        putJson(out, *v);
    else
        out += "null";
}
template <class T>
void putJson(std::string& out, const std::vector<T>& items) {
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ',';
        putJson(out, items[i]);
    }
    out += ']';
}

// One JSON object, written member by member.
class JsonObject {
  public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;
    ~JsonObject() { out_ += '}'; }
    template <class T>
    JsonObject& operator()(std::string_view name, const T& value) {
        out_ += first_ ? "\"" : ",\"";
        first_ = false;
        out_ += name;
        out_ += "\":";
        putJson(out_, value);
        return *this;
    }

  private:
    std::string& out_;
    bool first_ = true;
};

void putJson(std::string& out, const PatternMatch& m) {
    JsonObject(out)("pattern", m.pattern)("start", m.start)("scores", m.scores)("everyPosition",
                                                                                m.everyPosition);
}
void putJson(std::string& out, const BoundaryExplanation& b) {
    JsonObject(out)("position", b.position)("score", b.score)("matches", b.matches)(
        "masked", b.masked)("breaks", b.breaks);
}

// The explanation as JSON, with its report.
std::string explanationJson(const Explanation& e) {
    std::string out;
    JsonObject(out)("word", e.word)("key", e.key)("leftMin", e.leftMin)("rightMin", e.rightMin)(
        "shortWord", e.shortWord)("fromException", e.fromException)(
        "exceptionEntry", e.exceptionEntry)("raw", e.raw)("matches", e.matches)(
        "boundaries", e.boundaries)("pieces", e.pieces)("report", decodeUtf8(describe(e)));
    return out;
}

}  // namespace

#define EXPORT(name) extern "C" __attribute__((export_name(#name)))

/// Memory for the caller's strings.
EXPORT(alloc) void* engine_alloc(std::uint32_t bytes) {
    return std::malloc(bytes == 0 ? 1 : bytes);
}
EXPORT(release) void engine_release(void* p) { std::free(p); }

/// The last failure's message (UTF-8, NUL-terminated).
EXPORT(error_message) const char* engine_error_message() { return lastError.c_str(); }

/// The language that `name` (UTF-8) names, or -1.
EXPORT(find_language) int engine_find_language(const char* name, std::uint32_t length) {
    const auto x = findLanguage(std::string_view(name, length));
    return x ? int(*x) : -1;
}
/// A language's affix (the stem of its files' names), NUL-terminated.
EXPORT(language_affix) const char* engine_language_affix(int x) {
    return languageAffix(Language(x)).data();
}
EXPORT(language_left_min) int engine_language_left_min(int x) {
    return int(languageMinimums(Language(x)).first);
}
EXPORT(language_right_min) int engine_language_right_min(int x) {
    return int(languageMinimums(Language(x)).second);
}

/// Rules from a language's character, pattern and exception files (UTF-8),
/// with the given minimums; 0 on a failure.
EXPORT(rules_new)
TextRules* engine_rules_new(const char* chars, std::uint32_t charsLength, const char* patterns,
                            std::uint32_t patternsLength, const char* exceptions,
                            std::uint32_t exceptionsLength, std::int32_t leftMin,
                            std::int32_t rightMin) {
    return guarded(
        [&] {
            const std::u32string characterText = decodeUtf8({chars, charsLength});
            Hyphenator h(detail::parseChars(characterText),
                         parsePatterns(decodeUtf8({patterns, patternsLength})),
                         parseExceptions(decodeUtf8({exceptions, exceptionsLength})), leftMin,
                         rightMin);
            return static_cast<TextRules*>(
                new TextRules(std::move(h), detail::fileLetters(characterText)));
        },
        static_cast<TextRules*>(nullptr));
}
/// Rules from a packed rules file; 0 on a failure. `licence` then gives its
/// licence text until the next call.
EXPORT(rules_unpack)
TextRules* engine_rules_unpack(const char* bytes, std::uint32_t length) {
    return guarded(
        [&] {
            PackedRules packed = unpackRules({bytes, length});
            lastLicence = std::move(packed.licence);
            return static_cast<TextRules*>(new TextRules(
                packedHyphenator(packed), detail::fileLetters(decodeUtf8(packed.characters))));
        },
        static_cast<TextRules*>(nullptr));
}
/// `rules` whose exception table also holds the words of `exceptions` (an
/// exception file's text, UTF-8), each replacing the table's entry for the
/// same word; 0 on a failure.
EXPORT(rules_with_exceptions)
TextRules* engine_rules_with_exceptions(const TextRules* rules, const char* exceptions,
                                        std::uint32_t length) {
    return guarded(
        [&] {
            const Hyphenator& h = rules->hyphenator();
            Exceptions table = parseExceptions(decodeUtf8({exceptions, length}));
            for (const auto& [word, scores] : h.hyphenatorExceptions().entries()) {
                if (table.find(word) != nullptr) continue;
                std::u32string marked;
                for (std::size_t k = 0; k <= word.size(); ++k) {
                    if (k < scores.size() && scores[k] % 2 != 0) marked += U'-';
                    if (k < word.size()) marked += word[k];
                }
                table = addException(marked, table);
            }
            return new TextRules(Hyphenator(h.hyphenatorChars(), h.hyphenatorPatterns(), table,
                                            h.hyphenatorLeftMin(), h.hyphenatorRightMin()),
                                 *rules);
        },
        static_cast<TextRules*>(nullptr));
}
/// The licence of the rules unpacked last (UTF-8, NUL-terminated).
EXPORT(licence) const char* engine_licence() { return lastLicence.c_str(); }
EXPORT(rules_free) void engine_rules_free(TextRules* rules) { delete rules; }

/// The break positions of a word (code-unit offsets) into `out` (room for
/// `capacity`); their number, or -1 on a failure.
EXPORT(points)
std::int32_t engine_points(const TextRules* rules, const char16_t* word, std::uint32_t length,
                           std::uint32_t* out, std::uint32_t capacity) {
    return guarded(
        [&] {
            return std::int32_t(
                detail::writeUnitBreaks(rules->hyphenator(), units(word, length), out, capacity));
        },
        std::int32_t(-1));
}

// Keeps what `make` gives as the last result, its length in `lastLength`:
// its first unit, or 0 on a failure.
template <class Result, class Make>
const typename Result::value_type* keepResult(Result& last, Make&& make) {
    using Unit = typename Result::value_type;
    return guarded(
        [&] {
            last = make();
            lastLength = std::uint32_t(last.size());
            return static_cast<const Unit*>(last.data());
        },
        static_cast<const Unit*>(nullptr));
}

/// Running text with separators: the result's code units, `result_length`
/// of them, until the next call; 0 on a failure. `casePolicy` 0, 1, 2:
/// hyphenate all, skip all-capital words, skip words with a capital; `skips`
/// bits 1, 2, 4, 8: leave URLs, e-mail addresses, paths, identifiers alone.
EXPORT(text)
const char16_t* engine_text(const TextRules* rules, const char16_t* text, std::uint32_t length,
                            const char* separator, std::uint32_t separatorLength,
                            std::uint32_t minWordLength, std::uint32_t casePolicy,
                            std::uint32_t skips) {
    return keepResult(lastResult, [&] {
        return hyphenateText(
            *rules, units(text, length),
            textOptions(separator, separatorLength, minWordLength, casePolicy, skips));
    });
}

namespace {

// Running text in UTF-8 with separators, for text8 and text8_units.
std::string utf8Text(const TextRules* rules, const char* text, std::uint32_t length,
                     const char* separator, std::uint32_t separatorLength,
                     std::uint32_t minWordLength, std::uint32_t casePolicy, std::uint32_t skips) {
    return hyphenateText(*rules, std::string_view(text, length),
                         textOptions(separator, separatorLength, minWordLength, casePolicy, skips));
}

}  // namespace

/// `text` for UTF-8: the result's bytes, `result_length` of them, until the
/// next call; 0 on a failure.
EXPORT(text8)
const char* engine_text8(const TextRules* rules, const char* text, std::uint32_t length,
                         const char* separator, std::uint32_t separatorLength,
                         std::uint32_t minWordLength, std::uint32_t casePolicy,
                         std::uint32_t skips) {
    return keepResult(lastText8, [&] {
        return utf8Text(rules, text, length, separator, separatorLength, minWordLength, casePolicy,
                        skips);
    });
}
/// `text8` with the result in UTF-16: its code units, `result_length` of
/// them, until the next call; 0 on a failure. A string is made from UTF-16
/// far faster than from UTF-8 where the host has a copy for it (Node).
EXPORT(text8_units)
const char16_t* engine_text8_units(const TextRules* rules, const char* text, std::uint32_t length,
                                   const char* separator, std::uint32_t separatorLength,
                                   std::uint32_t minWordLength, std::uint32_t casePolicy,
                                   std::uint32_t skips) {
    return guarded(
        [&] {
            const std::string out = utf8Text(rules, text, length, separator, separatorLength,
                                             minWordLength, casePolicy, skips);
            // Kept from call to call, and written without being cleared first.
            if (textUnitsRoom < out.size()) {
                textUnits.reset(new char16_t[out.size()]);
                textUnitsRoom = out.size();
            }
            lastLength = std::uint32_t(detail::writeUtf16(out, textUnits.get()) - textUnits.get());
            return static_cast<const char16_t*>(textUnits.get());
        },
        static_cast<const char16_t*>(nullptr));
}

/// The length of the last call's result, in its units.
EXPORT(result_length) std::uint32_t engine_result_length() { return lastLength; }

/// `document` (UTF-8) with its elements nested past 1,024 blanked, as the
/// HTML reading sees it: the bytes (`result_length` of them, the same number
/// as the document's), or 0 where nothing is blanked.
EXPORT(html_flatten) const char* engine_html_flatten(const char* document, std::uint32_t length) {
    std::optional<std::string> flat = detail::flattenDeepNesting({document, length});
    if (!flat) return nullptr;
    lastFlat = std::move(*flat);
    lastLength = std::uint32_t(lastFlat.size());
    return lastFlat.data();
}

/// Makes `rules` the rules of language `x` in the walks of documents.
EXPORT(html_rules) void engine_html_rules(int x, const TextRules* rules) {
    htmlRules.insert_or_assign(x, *rules);
}

/// Walks a document (UTF-8) that a parser outside has read: `events` is its
/// tree in document order, as 32-bit words, and `strings` holds the texts
/// they point at (UTF-8):
///     1 name-offset name-length foreign lang-offset lang-length class-offset class-length
///         an element starts (lang-length 0xFFFFFFFF: no lang attribute);
///     2   the innermost element ends;
///     3 start end text-offset text-length
///         a text node spanning bytes start to end, whose decoded text is given;
///     4   text that is not handed on (a word ends).
/// `language` is the language of text outside every lang attribute (-1:
/// none); `skipClasses` the skip classes, each followed by a 0 byte. Returns
/// the break offsets (`result_length` of them), or 0 on a failure. Bit 1 of
/// `flags`: leave the code classes alone; bits 2 and 4: leftMin and rightMin
/// are given. `html_unknown` then gives the unknown languages.
EXPORT(html_walk)
const std::uint32_t* engine_html_walk(
    const char* document, std::uint32_t length, const std::uint32_t* events,
    std::uint32_t eventCount, const char* strings, std::uint32_t stringsLength, int language,
    const char* skipClasses, std::uint32_t skipLength, const char* separator,
    std::uint32_t separatorLength, std::uint32_t minWordLength, std::uint32_t casePolicy,
    std::uint32_t skips, std::uint32_t flags, std::int32_t leftMin, std::int32_t rightMin) {
    return guarded(
        [&]() -> const std::uint32_t* {
            HtmlOptions o;
            o.text = textOptions(separator, separatorLength, minWordLength, casePolicy, skips);
            o.skipClasses.clear();
            for (std::string_view rest(skipClasses, skipLength); !rest.empty();) {
                const std::size_t end = rest.find('\0');
                o.skipClasses.emplace_back(rest.substr(0, end));
                rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            }
            o.codeClasses = (flags & 1U) != 0;
            if ((flags & 2U) != 0) o.leftMin = leftMin;
            if ((flags & 4U) != 0) o.rightMin = rightMin;
            if (language >= 0) o.defaultLanguage = Language(language);
            HtmlResult result;
            detail::MarkupWalker walker(o, result, [](Language x) -> std::optional<TextRules> {
                const auto it = htmlRules.find(int(x));
                if (it == htmlRules.end()) return std::nullopt;
                return it->second;
            });
            const std::string_view doc(document, length), text(strings, stringsLength);
            auto str = [&](std::uint32_t at, std::uint32_t n) {
                if (at > text.size() || n > text.size() - at) throw Error("bad event strings");
                return text.substr(at, n);
            };
            for (std::uint32_t i = 0; i < eventCount;) {
                const std::uint32_t* e = events + i;
                auto need = [&](std::uint32_t n) {
                    if (eventCount - i < n) throw Error("bad events");
                    i += n;
                };
                switch (e[0]) {
                    case 1: {
                        need(8);
                        detail::ElementKind kind = detail::htmlElementKind(str(e[1], e[2]));
                        kind.locked = kind.locked || e[3] != 0;
                        const std::string_view lang = e[5] == 0xFFFFFFFF ? "" : str(e[4], e[5]);
                        walker.open(kind, e[5] == 0xFFFFFFFF ? nullptr : &lang, str(e[6], e[7]));
                        break;
                    }
                    case 2:
                        need(1);
                        walker.close();
                        break;
                    case 3:
                        need(5);
                        if (e[1] > e[2] || e[2] > length) throw Error("bad text event");
                        detail::walkText(walker, doc, e[1], e[2], str(e[3], e[4]));
                        break;
                    case 4:
                        need(1);
                        walker.boundary();
                        break;
                    default:
                        throw Error("bad events");
                }
            }
            const std::vector<std::size_t> breaks = walker.finish();
            lastBreaks.assign(breaks.begin(), breaks.end());
            lastUnknown.clear();
            for (const std::string& u : result.unknownLanguages) {
                lastUnknown += u;
                lastUnknown += '\0';
            }
            lastLength = std::uint32_t(lastBreaks.size());
            lastWithoutLanguage = result.textWithoutLanguage;
            return lastBreaks.data();
        },
        static_cast<const std::uint32_t*>(nullptr));
}

/// The unknown language tags of the last walk, each followed by a 0 byte
/// (`result_length` bytes after this call).
EXPORT(html_unknown) const char* engine_html_unknown() {
    lastLength = std::uint32_t(lastUnknown.size());
    return lastUnknown.data();
}
/// Whether the last walk met text without a language.
EXPORT(html_without_language) int engine_html_without_language() { return lastWithoutLanguage; }

/// Why `word` breaks where it does, as JSON (UTF-8, `result_length` bytes),
/// or 0 on a failure.
EXPORT(explain)
const char* engine_explain(const TextRules* rules, const char16_t* word, std::uint32_t length) {
    return guarded(
        [&] {
            std::u32string w;
            const std::u16string_view units16(word, length);
            for (std::size_t i = 0; i < units16.size(); ++i) {
                char32_t c = units16[i];
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < units16.size() &&
                    units16[i + 1] >= 0xDC00 && units16[i + 1] < 0xE000)
                    c = 0x10000 + ((c - 0xD800) << 10) + (units16[++i] - 0xDC00);
                w += c;
            }
            lastJson = explanationJson(explain(rules->hyphenator(), w));
            lastLength = std::uint32_t(lastJson.size());
            return lastJson.c_str();
        },
        static_cast<const char*>(nullptr));
}

/// The UTF-8 `text` set in lines of `width` columns, paragraph by paragraph,
/// as `wrapText` sets it: JSON, {"lines": [...], "breaks": [...]}, the
/// breaks as offsets in UTF-16 code units of the text, `result_length`
/// bytes, until the next call; 0 on a failure. `fields[0]` has bit k set
/// where `fields[k + 1]` is given (else the default stands): hyphenate,
/// justify, tolerance, pretolerance, hyphen penalty, explicit hyphen
/// penalty, line penalty, adjacent demerits, double hyphen demerits, final
/// hyphen demerits, looseness, emergency stretch, space, stretch, shrink,
/// right skip's stretch (lengths in scaled points), cutting words wider
/// than the line, breaking after hyphens; then, always, the running-text
/// options: minimum word length, case policy and skips (as `text`).
EXPORT(wrap_text)
const char* engine_wrap_text(const TextRules* rules, const char* text, std::uint32_t length,
                             std::uint32_t width, const std::int32_t* fields,
                             std::uint32_t fieldCount) {
    return keepResult(lastJson, [&] {
        constexpr std::uint32_t kGiven = 18;
        if (fieldCount < 1 + kGiven + 3) throw Error("too few options of the text wrapper");
        if (width < 1 || width > 16383) throw Error("the width must be 1 to 16383 columns");
        const auto given = std::uint32_t(fields[0]);
        const std::int32_t* f = fields + 1;
        WrapOptions o;
        BreakOptions& b = o.breaking;
        auto set = [&](std::uint32_t k, auto& target) {
            if ((given >> k & 1U) != 0) target = std::remove_reference_t<decltype(target)>(f[k]);
        };
        set(0, o.hyphenate);
        set(1, o.justify);
        set(2, b.tolerance);
        set(3, b.pretolerance);
        set(4, b.hyphenPenalty);
        set(5, b.exHyphenPenalty);
        set(6, b.linePenalty);
        set(7, b.adjDemerits);
        set(8, b.doubleHyphenDemerits);
        set(9, b.finalHyphenDemerits);
        set(10, b.looseness);
        set(11, b.emergencyStretch);
        set(12, o.space);
        set(13, o.stretch);
        set(14, o.shrink);
        set(15, o.rightSkipStretch);
        set(16, o.breakLongWords);
        set(17, o.breakOnHyphens);
        const std::int32_t* t = f + kGiven;
        o.text = textOptions("", 0, std::uint32_t(t[0]), std::uint32_t(t[1]), std::uint32_t(t[2]));
        const std::string_view utf8(text, length);
        const WrapResult r = wrapText(*rules, utf8, int(width), o);
        std::string json = "{\"lines\":[";
        for (std::size_t k = 0; k < r.lines.size(); ++k) {
            if (k != 0) json += ',';
            putJson(json, decodeUtf8(r.lines[k]));
        }
        json += "],\"breaks\":[";
        // Bytes to code units, the breaks being ascending.
        std::size_t byte = 0, unit = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(text);
        for (std::size_t k = 0; k < r.breaks.size(); ++k) {
            for (; byte < r.breaks[k] && byte < length; ++byte)
                if ((bytes[byte] & 0xC0U) != 0x80U) unit += bytes[byte] >= 0xF0 ? 2 : 1;
            if (k != 0) json += ',';
            json += std::to_string(unit);
        }
        json += "]}";
        return json;
    });
}

/// TeX's line breaks for `count` items of 8 numbers each (kind: 0 box, 1
/// glue, 2 penalty; width; stretch; shrink; stretch order; shrink order;
/// penalty value; 1 flagged + 2 automatic) and the parameters in `options`
/// (see lib/paragraph.mjs for their order); the result as JSON, or 0 on a
/// failure.
EXPORT(break_lines)
const char* engine_break_lines(const std::int32_t* items, std::uint32_t count,
                               const std::int32_t* options, std::uint32_t optionCount) {
    return guarded(
        [&] {
            std::vector<Item> list;
            list.reserve(count);
            for (std::uint32_t k = 0; k < count; ++k) {
                const std::int32_t* f = items + 8 * k;
                if (f[0] < 0 || f[0] > 2 || f[4] < 0 || f[4] > 3 || f[5] < 0 || f[5] > 3)
                    throw Error("item " + std::to_string(k) + " is not a box, glue or penalty");
                Item it;
                it.kind = Item::Kind(f[0]);
                it.width = f[1];
                it.stretch = f[2];
                it.shrink = f[3];
                it.stretchOrder = GlueOrder(f[4]);
                it.shrinkOrder = GlueOrder(f[5]);
                it.value = f[6];
                it.flagged = (f[7] & 1) != 0;
                it.automatic = (f[7] & 2) != 0;
                list.push_back(it);
            }
            BreakOptions o;
            const std::int32_t* v = options;
            if (optionCount < 27) throw Error("too few parameters of the line breaker");
            o.hsize = v[0];
            o.tolerance = v[1];
            o.pretolerance = v[2];
            o.linePenalty = v[3];
            o.adjDemerits = v[4];
            o.doubleHyphenDemerits = v[5];
            o.finalHyphenDemerits = v[6];
            o.emergencyStretch = v[7];
            o.looseness = v[8];
            o.hangIndent = v[9];
            o.hangAfter = v[10];
            auto glue = [&](std::size_t at) {
                if (v[at + 3] < 0 || v[at + 3] > 3 || v[at + 4] < 0 || v[at + 4] > 3)
                    throw Error("a glue order is 0 (normal) to 3 (filll)");
                return Glue{v[at], v[at + 1], v[at + 2], GlueOrder(v[at + 3]),
                            GlueOrder(v[at + 4])};
            };
            o.leftSkip = glue(11);
            o.rightSkip = glue(16);
            o.parFillSkip = glue(21);
            const std::uint32_t shapes = std::uint32_t(v[26]);
            if (optionCount < 27 + 2 * std::uint64_t(shapes))
                throw Error("the line shapes are cut short");
            for (std::uint32_t k = 0; k < shapes; ++k)
                o.parShape.push_back({v[27 + 2 * k], v[28 + 2 * k]});
            const BreakResult r = breakLines(list, o);
            lastJson = "{\"pass\":" + std::to_string(r.pass) +
                       ",\"demerits\":" + std::to_string(r.demerits) +
                       ",\"looseness\":" + std::to_string(r.looseness) + ",\"lines\":[";
            for (std::size_t k = 0; k < r.lines.size(); ++k) {
                const Line& l = r.lines[k];
                lastJson += (k ? ",{" : "{") + std::string("\"start\":") + std::to_string(l.start) +
                            ",\"end\":" + std::to_string(l.end) +
                            ",\"indent\":" + std::to_string(l.indent) +
                            ",\"width\":" + std::to_string(l.width) +
                            ",\"hyphenated\":" + (l.hyphenated ? "true" : "false") + "}";
            }
            lastJson += "]}";
            return lastJson.c_str();
        },
        static_cast<const char*>(nullptr));
}
