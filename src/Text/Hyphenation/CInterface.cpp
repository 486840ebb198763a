/*
 * Wraps the C++ hyphenation library in a C interface of status codes, caller-owned buffers and
 * heap-allocated handles. A call checks its pointers and option values first, then runs the
 * library inside a guard that turns exceptions into TH_FAILED plus a message. Words and running
 * text come back through a buffer whose needed size is reported. HTML and EPUB results come back
 * as handles that accessors read until the matching free call. Builds without the HTML mode keep
 * the same functions, with fixed answers.
 */
#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Text/Hyphenation/Version.hpp"
// After the version header, which says whether the HTML mode is built.
#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/RunningText.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"
#if TEXT_HYPHENATION_HAS_HTML
#include "Text/Hyphenation/Epub.hpp"
#include "Text/Hyphenation/Html.hpp"
#endif
#include "Text/Hyphenation/Dictionary.hpp"
#include "Text/Hyphenation/hyphenation.h"

namespace {

using namespace Text::Hyphenation;

// Writes an error text into the caller's buffer, cut to fit and NUL-terminated. With size 4 and
// the text "abcdef", n drops to 3 and the buffer holds "abc" plus the terminator. A NULL or
// zero-sized buffer means the caller wants no message, so nothing is written. Successful calls
// don't come here, so they leave the buffer as it was.
void report(char* message, std::size_t size, const char* text) {
    if (message == nullptr || size == 0) return;
    std::size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(message, text, n);
    message[n] = '\0';
}

// Runs `f`, turning every C++ exception into a status code and a message.
template <class F>
int guardedCall(char* message, std::size_t size, F&& f) {
    // The order of the handlers matters: std::bad_alloc derives from std::exception, so it has to
    // be caught first to get its own text. The final catch-all keeps foreign exception types from
    // unwinding into C callers.
    try {
        return f();
    } catch (const std::bad_alloc&) {
        report(message, size, "out of memory");
    } catch (const std::exception& e) {
        report(message, size, e.what());
    } catch (...) {
        report(message, size, "unknown error");
    }
    // Reached only after a caught exception; a status returned by `f` itself, such as
    // TH_BUFFER_TOO_SMALL, passes through unchanged.
    return TH_FAILED;
}

// Must come before a caller's integer is relied on as a Language. The range test runs first, so
// languageIncluded is asked only about values below languageCount. Both failures lead to
// TH_UNKNOWN_LANGUAGE in the callers, and the message alone tells a bad index from a language left
// out of the build.
bool knownLanguage(int language, char* message, std::size_t size) {
    if (language < 0 || language >= int(languageCount)) {
        report(message, size, "unknown language index");
        return false;
    }
    if (!languageIncluded(Language(language))) {
        report(message, size, "the language is not in this build of the library");
        return false;
    }
    return true;
}

// Runs `f` with the language's hyphenator.
template <class F>
int guarded(int language, char* message, std::size_t size, F&& f) {
    if (!knownLanguage(language, message, size)) return TH_UNKNOWN_LANGUAGE;
    // The hyphenator is fetched inside the lambda, not before it, so an exception thrown while
    // obtaining it also becomes a status code.
    return guardedCall(message, size, [&] { return f(languageHyphenator(Language(language))); });
}

// Hands `result` out as the functions that write into a caller's buffer do.
int deliver(const std::string& result, char* out, std::size_t capacity, std::size_t* needed,
            char* message, std::size_t size) {
    // The needed size is stored before the capacity test, so a caller can pass a NULL `out` to
    // learn the size, allocate, and call again. It counts the terminator: a result of 5 bytes
    // reports 6, and a capacity of 5 is refused. When refused, `out` is left untouched rather than
    // filled in part.
    if (needed != nullptr) *needed = result.size() + 1;
    if (out == nullptr || capacity < result.size() + 1) {
        report(message, size, "the output buffer is too small");
        return TH_BUFFER_TOO_SMALL;
    }
    std::memcpy(out, result.data(), result.size());
    out[result.size()] = '\0';
    return TH_OK;
}

// Translates the C options. NULL options, or a NULL separator within them, keep whatever
// TextOptions starts with. The separator is tested because assigning a NULL char pointer to a
// string type is not allowed.
TextOptions textOptions(const th_text_options* o) {
    TextOptions t;
    if (o == nullptr) return t;
    if (o->separator != nullptr) t.separator = o->separator;
    t.minWordLength = o->min_word_length;
    // A case policy that matches neither skip constant falls through to HyphenateAll, so an
    // unexpected number is accepted, not reported.
    t.casePolicy = o->case_policy == TH_SKIP_ALL_CAPS      ? CasePolicy::SkipAllCaps
                   : o->case_policy == TH_SKIP_CAPITALISED ? CasePolicy::SkipCapitalised
                                                           : CasePolicy::HyphenateAll;
    t.skipUrls = o->skip_urls != 0;
    t.skipEmails = o->skip_emails != 0;
    t.skipPaths = o->skip_paths != 0;
    t.skipIdentifiers = o->skip_identifiers != 0;
    return t;
}

// TH_LANGUAGE_MINIMUM is the marker for "use the language's own value", so it is let through by
// name, whatever its sign; other negative numbers are refused.
bool validMinimum(long long m) { return m >= 0 || m == TH_LANGUAGE_MINIMUM; }

// Turns a C pointer and length into a view that has a non-null data pointer even for NULL input. A
// NULL pointer forces the length to 0, so the view can't claim bytes that don't exist.
std::string_view bytes(const char* data, std::size_t length) {
    return {data == nullptr ? "" : data, data == nullptr ? 0 : length};
}

}  // namespace

// The handle behind th_hyphenator_new. It holds complete TextRules because the same handle serves
// single words, through rules.hyphenator(), and running text, through hyphenateText.
struct th_hyphenator {
    TextRules rules;
};

#if TEXT_HYPHENATION_HAS_HTML
// Owns everything the th_html_result accessors return. Their pointers lead into this object, so
// they are valid until th_html_result_free.
struct th_html_result {
    HtmlResult result;
};
struct th_epub_result {
    EpubResult result;
};
#endif

namespace {

// Callers come here only when the pointer is NULL and the length is not 0. NULL with length 0 is
// accepted as empty input and goes on through bytes().
int invalidWord(char* message, std::size_t size) {
    report(message, size, "the word is NULL but its length is not 0");
    return TH_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

const char* th_version(void) { return TEXT_HYPHENATION_VERSION; }

int th_language_count(void) { return int(languageCount); }

// Gives -1 for a NULL name, an unknown name or an exception during the lookup. There is no message
// parameter, so these cases look alike to the caller. The index is what the `language` parameters
// of the other functions expect.
int th_find_language(const char* name) {
    if (name == nullptr) return -1;
    try {
        const auto x = findLanguage(name);
        return x ? int(fromEnum(*x)) : -1;
    } catch (...) {
        return -1;
    }
}

// Checks the range only, not whether the language is in this build. A caller can therefore list
// names from 0 to th_language_count() - 1 and still get TH_UNKNOWN_LANGUAGE when using one of
// them.
const char* th_language_name(int language) {
    if (language < 0 || language >= int(languageCount)) return nullptr;
    return languageName(Language(language)).data();  // the names are NUL-terminated literals
}

}  // extern "C"

namespace {

int points(const Hyphenator& h, const char* word, size_t length, size_t* offsets, size_t capacity,
           size_t* count, char* message, size_t message_size) {
    // One vector per thread, kept between calls so its storage can be reused without a lock. The
    // offsets are copied out before returning, so no caller holds a reference into it.
    thread_local std::vector<std::size_t> at;
    hyphenationPoints(h, bytes(word, length), at);
    // The count is stored before the size test, so a refused call still tells how much room is
    // needed. With 3 points and a capacity of 2, the caller gets count 3 and TH_BUFFER_TOO_SMALL,
    // and no offsets are written. A NULL `offsets` is fine when there are no points, since the
    // copy below then moves nothing.
    if (count != nullptr) *count = at.size();
    if (at.size() > capacity || (offsets == nullptr && !at.empty())) {
        report(message, message_size, "the offsets buffer is too small");
        return int(TH_BUFFER_TOO_SMALL);
    }
    std::copy(at.begin(), at.end(), offsets);
    return int(TH_OK);
}

int withSeparator(const Hyphenator& h, const char* word, size_t length, const char* separator,
                  char* out, size_t capacity, size_t* needed, char* message, size_t message_size) {
    // A NULL separator means the soft hyphen U+00AD. An empty string is not the same as NULL and
    // is passed on as given. The separator's bytes become part of the result, so they count
    // towards `needed`.
    return deliver(hyphenated(h, bytes(word, length), separator == nullptr ? "\u00AD" : separator),
                   out, capacity, needed, message, message_size);
}

int nullHyphenator(char* message, std::size_t size) {
    report(message, size, "the hyphenator is NULL");
    return TH_INVALID_ARGUMENT;
}

}  // namespace

extern "C" {

// Uses the language's ready hyphenator with its own minimums; other minimums need a handle from
// th_hyphenator_new. The word is checked before the language, so a call with both wrong reports
// the word.
int th_hyphenation_points(int language, const char* word, size_t length, size_t* offsets,
                          size_t capacity, size_t* count, char* message, size_t message_size) {
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guarded(language, message, message_size, [&](const Hyphenator& h) {
        return points(h, word, length, offsets, capacity, count, message, message_size);
    });
}

int th_hyphenate(int language, const char* word, size_t length, const char* separator, char* out,
                 size_t capacity, size_t* needed, char* message, size_t message_size) {
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guarded(language, message, message_size, [&](const Hyphenator& h) {
        return withSeparator(h, word, length, separator, out, capacity, needed, message,
                             message_size);
    });
}

// Creates a handle that the caller releases with th_hyphenator_free. `*out` is cleared before the
// other checks, so after a later failure it is NULL, which the free function accepts. Each minimum
// is chosen separately: a left_min of 3 with a right_min of TH_LANGUAGE_MINIMUM gives 3 on the
// left and the language's value on the right.
int th_hyphenator_new(int language, long long left_min, long long right_min, th_hyphenator** out,
                      char* message, size_t message_size) {
    if (out == nullptr) {
        report(message, message_size, "the place for the hyphenator is NULL");
        return TH_INVALID_ARGUMENT;
    }
    *out = nullptr;
    if (!validMinimum(left_min) || !validMinimum(right_min)) {
        report(message, message_size, "a minimum is negative");
        return TH_INVALID_ARGUMENT;
    }
    return guarded(language, message, message_size, [&](const Hyphenator& ready) {
        const Language x = Language(language);
        // With both minimums left to the language, the rules can be made from the language alone,
        // and no separate Hyphenator has to be built.
        if (left_min == TH_LANGUAGE_MINIMUM && right_min == TH_LANGUAGE_MINIMUM) {
            *out = new th_hyphenator{TextRules(x)};
            return int(TH_OK);
        }
        // Reuses the characters, patterns and exceptions of the ready hyphenator and changes only
        // the minimums. `ready` itself is const, so calls that use the language directly are not
        // affected.
        Hyphenator h(ready.hyphenatorChars(), ready.hyphenatorPatterns(),
                     ready.hyphenatorExceptions(),
                     left_min == TH_LANGUAGE_MINIMUM ? ready.hyphenatorLeftMin() : left_min,
                     right_min == TH_LANGUAGE_MINIMUM ? ready.hyphenatorRightMin() : right_min);
        *out = new th_hyphenator{TextRules(std::move(h), languageCharacters(x))};
        return int(TH_OK);
    });
}

void th_hyphenator_free(th_hyphenator* h) { delete h; }

// The handle already settles the language, so this goes through guardedCall directly, and
// TH_UNKNOWN_LANGUAGE is not among its results. Buffer rules are those of points(), shared with
// th_hyphenation_points.
int th_hyphenator_points(const th_hyphenator* h, const char* word, size_t length, size_t* offsets,
                         size_t capacity, size_t* count, char* message, size_t message_size) {
    if (h == nullptr) return nullHyphenator(message, message_size);
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guardedCall(message, message_size, [&] {
        return points(h->rules.hyphenator(), word, length, offsets, capacity, count, message,
                      message_size);
    });
}

int th_hyphenator_hyphenate(const th_hyphenator* h, const char* word, size_t length,
                            const char* separator, char* out, size_t capacity, size_t* needed,
                            char* message, size_t message_size) {
    if (h == nullptr) return nullHyphenator(message, message_size);
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guardedCall(message, message_size, [&] {
        return withSeparator(h->rules.hyphenator(), word, length, separator, out, capacity, needed,
                             message, message_size);
    });
}

struct th_dictionary {
    Dictionary dictionary;
};

int th_dictionary_load(const char* path, th_dictionary** out, char* message, size_t message_size) {
    if (path == nullptr || out == nullptr) {
        report(message, message_size, "a NULL path or result");
        return TH_INVALID_ARGUMENT;
    }
    return guardedCall(message, message_size, [&] {
        *out = new th_dictionary{readDictionaryFile(path)};
        return TH_OK;
    });
}

int th_dictionary_read(const char* bytes, size_t length, th_dictionary** out, char* message,
                       size_t message_size) {
    // NULL with length 0 is accepted as an empty dictionary file. The parameter `bytes` hides the
    // helper function of that name here, which is why the view is constructed directly below.
    if ((bytes == nullptr && length != 0) || out == nullptr) {
        report(message, message_size, "a NULL file or result");
        return TH_INVALID_ARGUMENT;
    }
    return guardedCall(message, message_size, [&] {
        *out = new th_dictionary{readDictionary(std::string_view(bytes, length))};
        return TH_OK;
    });
}

void th_dictionary_free(th_dictionary* d) { delete d; }

int th_dictionary_hyphenate(const th_dictionary* d, const char* word, size_t length,
                            const char* separator, int left_min, int right_min, char* out,
                            size_t capacity, size_t* needed, char* message, size_t message_size) {
    if (d == nullptr) {
        report(message, message_size, "the dictionary is NULL");
        return TH_INVALID_ARGUMENT;
    }
    if (word == nullptr && length != 0) return invalidWord(message, message_size);
    return guardedCall(message, message_size, [&] {
        DictionaryMinimums m;
        m.left = left_min;
        m.right = right_min;
        // The default separator is a plain "-", unlike the soft hyphen that the pattern-based
        // calls use, so a caller who switches between them with a NULL separator gets different
        // output.
        return deliver(dictionaryHyphenated(d->dictionary, bytes(word, length),
                                            separator == nullptr ? "-" : separator, m),
                       out, capacity, needed, message, message_size);
    });
}

// The values are given by position, so they must follow the order of the members in
// th_text_options: separator, minimum word length, case policy, then the four skip flags, which
// all start switched on. The NULL separator leaves the choice to textOptions().
void th_text_options_init(th_text_options* options) {
    if (options == nullptr) return;
    *options = th_text_options{nullptr, 0, TH_HYPHENATE_ALL, 1, 1, 1, 1};
}

int th_hyphenate_text(const th_hyphenator* h, const char* text, size_t length,
                      const th_text_options* options, char* out, size_t capacity, size_t* needed,
                      char* message, size_t message_size) {
    if (h == nullptr) return nullHyphenator(message, message_size);
    if (text == nullptr && length != 0) return invalidWord(message, message_size);
    // The options are converted inside the guard because copying the separator may allocate and
    // throw.
    return guardedCall(message, message_size, [&] {
        return deliver(hyphenateText(h->rules, bytes(text, length), textOptions(options)), out,
                       capacity, needed, message, message_size);
    });
}

// Clears the whole structure before setting single members, so a member not named here starts at
// zero. Callers should run this before changing members: a merely zeroed structure would have
// default_language 0, which is a language index, while -1 stands for none.
void th_html_options_init(th_html_options* options) {
    if (options == nullptr) return;
    *options = th_html_options{};
    th_text_options_init(&options->text);
    options->default_language = -1;
    options->skip_classes = nullptr;
    options->skip_class_count = 0;
    options->left_min = TH_LANGUAGE_MINIMUM;
    options->right_min = TH_LANGUAGE_MINIMUM;
    options->code_classes = 1;
    options->markup = TH_MARKUP_DETECT;
    options->encoding = nullptr;
}

#if TEXT_HYPHENATION_HAS_HTML
namespace {

// The C options as the library's; TH_OK, or the failure reported.
int htmlOptionsFrom(const th_html_options* options, HtmlOptions& html, char* message,
                    size_t message_size) {
    // NULL options are replaced by a freshly initialised local set, so the checks and conversions
    // below have one path for both cases.
    th_html_options defaults;
    th_html_options_init(&defaults);
    const th_html_options& o = options != nullptr ? *options : defaults;
    if (!validMinimum(o.left_min) || !validMinimum(o.right_min)) {
        report(message, message_size, "a minimum is negative");
        return TH_INVALID_ARGUMENT;
    }
    if (o.skip_classes == nullptr && o.skip_class_count != 0) {
        report(message, message_size, "the skip classes are NULL but their count is not 0");
        return TH_INVALID_ARGUMENT;
    }
    // Only -1 means "no default language". Other negative values go to knownLanguage and are
    // refused there, which also writes the message.
    if (o.default_language != -1 && !knownLanguage(o.default_language, message, message_size))
        return TH_UNKNOWN_LANGUAGE;
    if (o.markup != TH_MARKUP_DETECT && o.markup != TH_MARKUP_HTML && o.markup != TH_MARKUP_XHTML) {
        report(message, message_size, "the markup is not TH_MARKUP_DETECT, _HTML or _XHTML");
        return TH_INVALID_ARGUMENT;
    }
    // All checks have passed before `html` is first changed. If copying a string fails part of the
    // way through, the status is not TH_OK and the callers return without using the half-filled
    // options.
    return guardedCall(message, message_size, [&] {
        html.text = textOptions(&o.text);
        if (o.default_language != -1) html.defaultLanguage = Language(o.default_language);
        // A non-NULL list replaces the library's own skip classes instead of adding to them, so a
        // non-NULL pointer with count 0 empties the list, while NULL keeps it. NULL entries inside
        // the list are passed over.
        if (o.skip_classes != nullptr) {
            html.skipClasses.clear();
            for (std::size_t i = 0; i < o.skip_class_count; ++i)
                if (o.skip_classes[i] != nullptr) html.skipClasses.emplace_back(o.skip_classes[i]);
        }
        html.codeClasses = o.code_classes != 0;
        // The markup was limited to three constants above, so the last branch stands for
        // TH_MARKUP_DETECT alone.
        html.markup = o.markup == TH_MARKUP_HTML    ? Markup::Html
                      : o.markup == TH_MARKUP_XHTML ? Markup::Xhtml
                                                    : Markup::Detect;
        if (o.encoding != nullptr) html.encoding = o.encoding;
        if (o.left_min != TH_LANGUAGE_MINIMUM) html.leftMin = o.left_min;
        if (o.right_min != TH_LANGUAGE_MINIMUM) html.rightMin = o.right_min;
        return int(TH_OK);
    });
}

}  // namespace
#endif

int th_hyphenate_html(const char* document, size_t length, const th_html_options* options,
                      th_html_result** out, char* message, size_t message_size) {
    if (out == nullptr) {
        report(message, message_size, "the place for the result is NULL");
        return TH_INVALID_ARGUMENT;
    }
    *out = nullptr;
    if (document == nullptr && length != 0) return invalidWord(message, message_size);
#if TEXT_HYPHENATION_HAS_HTML
    HtmlOptions html;
    // The status is passed on as it is, so bad options keep their own code and message, for
    // example TH_UNKNOWN_LANGUAGE for a bad default language.
    if (const int status = htmlOptionsFrom(options, html, message, message_size); status != TH_OK)
        return status;
    return guardedCall(message, message_size, [&] {
        *out = new th_html_result{hyphenateHtml(bytes(document, length), html)};
        return int(TH_OK);
    });
#else
    (void)options;
    // `*out` is already NULL here, so the caller can hand it to the accessors and the free
    // function as after other failures.
    report(message, message_size, "this build has no HTML mode (TEXT_HYPHENATION_HTML=OFF)");
    return TH_FAILED;
#endif
}

extern "C++" {
namespace {

// An EPUB call: the options checked, then `run(epubOptions)` into `*out`.
template <class F>
int epubCall(const th_html_options* options, th_epub_result** out, char* message,
             size_t message_size, F&& run) {
#if TEXT_HYPHENATION_HAS_HTML
    EpubOptions epub;
    // EPUB calls take the same C options as HTML calls; they fill the `html` part of EpubOptions,
    // and the rest keeps its defaults.
    if (const int status = htmlOptionsFrom(options, epub.html, message, message_size);
        status != TH_OK)
        return status;
    // `*out` is assigned only once `run` has finished, so an exception leaves it at the NULL set
    // by the callers.
    return guardedCall(message, message_size, [&] {
        *out = new th_epub_result{run(epub)};
        return int(TH_OK);
    });
#else
    (void)options;
    (void)out;
    (void)run;
    report(message, message_size, "this build has no EPUB mode (TEXT_HYPHENATION_HTML=OFF)");
    return TH_FAILED;
#endif
}

}  // namespace
}  // extern "C++"

int th_hyphenate_epub(const char* book, size_t length, const th_html_options* options,
                      th_epub_result** out, char* message, size_t message_size) {
    if (out == nullptr) {
        report(message, message_size, "the place for the result is NULL");
        return TH_INVALID_ARGUMENT;
    }
    *out = nullptr;
    if (book == nullptr && length != 0) {
        report(message, message_size, "the book is NULL but its length is not 0");
        return TH_INVALID_ARGUMENT;
    }
    // The lambda takes `const auto&` because EpubOptions is declared only when the HTML mode is
    // built. Without that mode epubCall never calls it, so its body is not instantiated and
    // hyphenateEpub needs no declaration.
    return epubCall(options, out, message, message_size,
                    [&](const auto& epub) { return hyphenateEpub(bytes(book, length), epub); });
}

int th_hyphenate_epub_file(const char* input, const char* output, const th_html_options* options,
                           th_epub_result** out, char* message, size_t message_size) {
    // All three pointers are required, and their check comes before the options are looked at. The
    // book is read and written by file name here, so no buffer length is involved.
    if (out == nullptr || input == nullptr || output == nullptr) {
        report(message, message_size, "a file name or the place for the result is NULL");
        return TH_INVALID_ARGUMENT;
    }
    *out = nullptr;
    return epubCall(options, out, message, message_size,
                    [&](const auto& epub) { return hyphenateEpubFile(input, output, epub); });
}

#if TEXT_HYPHENATION_HAS_HTML
// The returned pointer belongs to the result and must not be used after th_html_result_free. A
// NULL result sets the length to 0, so a caller who reads only the length sees an empty document.
const char* th_html_result_document(const th_html_result* r, size_t* length) {
    if (r == nullptr) {
        if (length != nullptr) *length = 0;
        return nullptr;
    }
    if (length != nullptr) *length = r->result.document.size();
    return r->result.document.data();
}

size_t th_html_result_unknown_language_count(const th_html_result* r) {
    return r == nullptr ? 0 : r->result.unknownLanguages.size();
}

const char* th_html_result_unknown_language(const th_html_result* r, size_t i) {
    // An index at or past the count gives NULL, so a loop may also run until the first NULL
    // instead of asking for the count.
    if (r == nullptr || i >= r->result.unknownLanguages.size()) return nullptr;
    return r->result.unknownLanguages[i].c_str();
}

int th_html_result_text_without_language(const th_html_result* r) {
    return r != nullptr && r->result.textWithoutLanguage ? 1 : 0;
}

const char* th_html_result_encoding(const th_html_result* r) {
    return r == nullptr ? nullptr : r->result.encoding.c_str();
}

// Anything other than Xhtml is reported as TH_MARKUP_HTML, and so is a NULL result; the answer
// can't be used to tell whether a result exists.
int th_html_result_markup(const th_html_result* r) {
    return r != nullptr && r->result.markup == Markup::Xhtml ? TH_MARKUP_XHTML : TH_MARKUP_HTML;
}

// An empty error text is turned into NULL, so callers can test the pointer alone to see whether
// there was an XML error.
const char* th_html_result_xml_error(const th_html_result* r) {
    return r == nullptr || r->result.xmlError.empty() ? nullptr : r->result.xmlError.c_str();
}

void th_html_result_free(th_html_result* r) { delete r; }

namespace {
// Bounds-checked access shared by the EPUB lists. The string stays owned by the list, and so by
// the result handle.
const char* nth(const std::vector<std::string>& list, size_t i) {
    return i < list.size() ? list[i].c_str() : nullptr;
}
}  // namespace

const char* th_epub_result_book(const th_epub_result* r, size_t* length) {
    if (length != nullptr) *length = r == nullptr ? 0 : r->result.book.size();
    return r == nullptr ? nullptr : r->result.book.data();
}
size_t th_epub_result_document_count(const th_epub_result* r) {
    return r == nullptr ? 0 : r->result.documents.size();
}
const char* th_epub_result_document(const th_epub_result* r, size_t i) {
    return r == nullptr ? nullptr : nth(r->result.documents, i);
}
size_t th_epub_result_warning_count(const th_epub_result* r) {
    return r == nullptr ? 0 : r->result.warnings.size();
}
const char* th_epub_result_warning(const th_epub_result* r, size_t i) {
    return r == nullptr ? nullptr : nth(r->result.warnings, i);
}
size_t th_epub_result_unknown_language_count(const th_epub_result* r) {
    return r == nullptr ? 0 : r->result.unknownLanguages.size();
}
const char* th_epub_result_unknown_language(const th_epub_result* r, size_t i) {
    return r == nullptr ? nullptr : nth(r->result.unknownLanguages, i);
}
void th_epub_result_free(th_epub_result* r) { delete r; }
#else
// Without the HTML mode no result object can be created, so these versions ignore the handle and
// give the same answers as the real accessors give for NULL. Keep the two sets in step: a function
// added above needs a counterpart here, or programs calling it won't link against such a build.
const char* th_html_result_document(const th_html_result*, size_t* length) {
    if (length != nullptr) *length = 0;
    return nullptr;
}
size_t th_html_result_unknown_language_count(const th_html_result*) { return 0; }
const char* th_html_result_unknown_language(const th_html_result*, size_t) { return nullptr; }
int th_html_result_text_without_language(const th_html_result*) { return 0; }
const char* th_html_result_encoding(const th_html_result*) { return nullptr; }
int th_html_result_markup(const th_html_result*) { return TH_MARKUP_HTML; }
const char* th_html_result_xml_error(const th_html_result*) { return nullptr; }
// Empty because th_html_result has no definition in this build, so there is no complete type to
// delete and no object to release.
void th_html_result_free(th_html_result*) {}
const char* th_epub_result_book(const th_epub_result*, size_t* length) {
    if (length != nullptr) *length = 0;
    return nullptr;
}
size_t th_epub_result_document_count(const th_epub_result*) { return 0; }
const char* th_epub_result_document(const th_epub_result*, size_t) { return nullptr; }
size_t th_epub_result_warning_count(const th_epub_result*) { return 0; }
const char* th_epub_result_warning(const th_epub_result*, size_t) { return nullptr; }
size_t th_epub_result_unknown_language_count(const th_epub_result*) { return 0; }
const char* th_epub_result_unknown_language(const th_epub_result*, size_t) { return nullptr; }
void th_epub_result_free(th_epub_result*) {}
#endif

}  // extern "C"
