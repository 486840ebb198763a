// The functions the JavaScript package calls. Strings cross as UTF-16 code
// units (JavaScript's own), the language files as their UTF-8 bytes. A call
// that fails returns 0 (or -1) and leaves its message in `error_message`.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "Text/Hyphenation/Hyphenation.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

using namespace Text::Hyphenation;

namespace {

std::string lastError;
std::u16string lastResult;
std::string lastLicence;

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
            thread_local std::vector<std::size_t> at;
            hyphenationPoints(rules->hyphenator(), units(word, length), at);
            for (std::size_t i = 0; i < at.size() && i < capacity; ++i)
                out[i] = std::uint32_t(at[i]);
            return std::int32_t(at.size());
        },
        std::int32_t(-1));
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
    return guarded(
        [&] {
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
            lastResult = hyphenateText(*rules, units(text, length), o);
            return static_cast<const char16_t*>(lastResult.data());
        },
        static_cast<const char16_t*>(nullptr));
}
EXPORT(result_length) std::uint32_t engine_result_length() {
    return std::uint32_t(lastResult.size());
}
