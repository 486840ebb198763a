/* The C interface of the hyphenation library, for C programs and bindings.
 *
 *     int en = th_find_language("en-US");
 *     size_t offsets[64], count;
 *     th_hyphenation_points(en, "hyphenation", 11, offsets, 64, &count, NULL, 0);
 *     // count == 2, offsets == {2, 6}: "hy-phen-ation"
 *
 * No C++ exception crosses this interface: every function returns a status
 * code and, on failure, writes a message into the caller's buffer when one is
 * given. All functions are safe to call from several threads at once. */
#ifndef TEXT_HYPHENATION_HYPHENATION_H
#define TEXT_HYPHENATION_HYPHENATION_H

#include <stddef.h>

#if defined(__GNUC__)
#define TH_API __attribute__((visibility("default")))
#else
#define TH_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Status codes. */
enum {
    TH_OK = 0,               /**< success */
    TH_UNKNOWN_LANGUAGE = 1, /**< the language index is not 0 to 72, or not in this build */
    TH_BUFFER_TOO_SMALL = 2, /**< the output did not fit; the size needed is reported */
    TH_FAILED = 3,           /**< the library raised an error; see the message */
    TH_INVALID_ARGUMENT =
        4 /**< a NULL pointer where data is needed (a NULL word of non-zero length) */
};

/** The library's version, e.g. "1.0.0". */
TH_API const char* th_version(void);

/** The number of languages (73). */
TH_API int th_language_count(void);

/** The index (0 to 72) of the language named `name` (enumerator, affix,
 *  BCP 47 tag, ISO 639 code or English name, NUL-terminated), or -1 when
 *  there is none or the name is malformed (an empty subtag, as in "en--us"). */
TH_API int th_find_language(const char* name);

/** The enumerator name of a language, e.g. "English_US", or NULL. */
TH_API const char* th_language_name(int language);

/** The break positions of the UTF-8 word `word` (`length` bytes; `word` may
 *  be NULL only when `length` is 0, else TH_INVALID_ARGUMENT) as byte
 *  offsets into `offsets`, which holds `capacity` entries. `*count` receives
 *  the number of positions (also when they do not fit, with
 *  TH_BUFFER_TOO_SMALL). `message` (may be NULL) receives a NUL-terminated
 *  message of at most `message_size` bytes on failure. */
TH_API int th_hyphenation_points(int language, const char* word, size_t length, size_t* offsets,
                                 size_t capacity, size_t* count, char* message,
                                 size_t message_size);

/** The UTF-8 word (`length` bytes; NULL only when `length` is 0) with
 *  `separator` (NUL-terminated UTF-8; NULL for U+00AD) inserted at every
 *  break, written NUL-terminated into `out` (`capacity` bytes). `*needed`
 *  receives the size that the result needs, its NUL included (also when it
 *  does not fit, with TH_BUFFER_TOO_SMALL). */
TH_API int th_hyphenate(int language, const char* word, size_t length, const char* separator,
                        char* out, size_t capacity, size_t* needed, char* message,
                        size_t message_size);

/* Hyphenators with minimums of the caller's choice. */

/** A hyphenator: a language's rules with the minimums it was made with.
 *  Immutable; share it between threads freely, free it once. */
typedef struct th_hyphenator th_hyphenator;

/** Passed as a minimum: the language's own. */
#define TH_LANGUAGE_MINIMUM (-1)

/** Makes a hyphenator of `language` (0 to 72) with the given minimums (the
 *  least number of characters before the first break and after the last;
 *  0 or more, or TH_LANGUAGE_MINIMUM) into `*out`, to be released with
 *  th_hyphenator_free. A negative minimum other than TH_LANGUAGE_MINIMUM is
 *  TH_INVALID_ARGUMENT. */
TH_API int th_hyphenator_new(int language, long long left_min, long long right_min,
                             th_hyphenator** out, char* message, size_t message_size);

/** Releases a hyphenator (NULL is ignored). */
TH_API void th_hyphenator_free(th_hyphenator* h);

/** th_hyphenation_points with a hyphenator's rules and minimums. */
TH_API int th_hyphenator_points(const th_hyphenator* h, const char* word, size_t length,
                                size_t* offsets, size_t capacity, size_t* count, char* message,
                                size_t message_size);

/** th_hyphenate with a hyphenator's rules and minimums. */
TH_API int th_hyphenator_hyphenate(const th_hyphenator* h, const char* word, size_t length,
                                   const char* separator, char* out, size_t capacity,
                                   size_t* needed, char* message, size_t message_size);

/* The office suites' hyphenation dictionaries (libhyphen's .dic files). */

/** A dictionary, read and ready. Immutable; share it freely, free it once. */
typedef struct th_dictionary th_dictionary;

/** Reads the dictionary in the file at `path` into `*out`, to be released
 *  with th_dictionary_free. A damaged file is TH_FAILED, its line named in
 *  the message. */
TH_API int th_dictionary_load(const char* path, th_dictionary** out, char* message,
                              size_t message_size);

/** th_dictionary_load from the `length` bytes of a .dic file. */
TH_API int th_dictionary_read(const char* bytes, size_t length, th_dictionary** out, char* message,
                              size_t message_size);

/** Releases a dictionary (NULL is ignored). */
TH_API void th_dictionary_free(th_dictionary* d);

/** The UTF-8 word (`length` bytes, any case) with `separator` (NUL-terminated
 *  UTF-8; NULL for "-") at every break, each change of spelling applied
 *  ("asszonnyal" gives "asz-szony-nyal"), written as th_hyphenate writes.
 *  `left_min` and `right_min` of 0 take the dictionary's. */
TH_API int th_dictionary_hyphenate(const th_dictionary* d, const char* word, size_t length,
                                   const char* separator, int left_min, int right_min, char* out,
                                   size_t capacity, size_t* needed, char* message,
                                   size_t message_size);

/* Running text and HTML. */

/** Which words the case of their letters keeps from being hyphenated. */
enum {
    TH_HYPHENATE_ALL = 0,   /**< every word (the default) */
    TH_SKIP_ALL_CAPS = 1,   /**< words whose letters are all capitals ("NASA") */
    TH_SKIP_CAPITALISED = 2 /**< every word that holds a capital */
};

/** The controls of running-text hyphenation. Fill with th_text_options_init,
 *  then change what you need. */
typedef struct th_text_options {
    const char* separator;  /**< NUL-terminated UTF-8 written at each break; NULL: U+00AD */
    size_t min_word_length; /**< words of fewer characters are left alone (0) */
    int case_policy;        /**< TH_HYPHENATE_ALL, TH_SKIP_ALL_CAPS or TH_SKIP_CAPITALISED */
    int skip_urls;          /**< non-zero: leave URLs alone (1) */
    int skip_emails;        /**< non-zero: leave e-mail addresses alone (1) */
    int skip_paths;         /**< non-zero: leave file paths alone (1) */
    int skip_identifiers;   /**< non-zero: leave digits, underscores, camelCase alone (1) */
} th_text_options;

/** The defaults: they hyphenate plain prose exactly as each word alone. */
TH_API void th_text_options_init(th_text_options* options);

/** The UTF-8 text (`length` bytes) with separators at the breaks of its
 *  words, by the running-text rules (URLs, e-mail addresses, paths and
 *  identifiers left alone, compounds part by part, marked words as marked),
 *  written NUL-terminated into `out` (`capacity` bytes); `*needed` receives
 *  the size it needs, its NUL included. The result never needs more than
 *  `length` x (1 + the separator's length) + 1 bytes. `options` may be NULL
 *  for the defaults. */
TH_API int th_hyphenate_text(const th_hyphenator* h, const char* text, size_t length,
                             const th_text_options* options, char* out, size_t capacity,
                             size_t* needed, char* message, size_t message_size);

/** The controls of HTML hyphenation. Fill with th_html_options_init. */
typedef struct th_html_options {
    th_text_options text;            /**< the running-text controls */
    int default_language;            /**< the language of text outside every lang attribute;
                                          -1 (the default): such text is left alone */
    const char* const* skip_classes; /**< elements of these classes are left alone */
    size_t skip_class_count;         /**< how many; with NULL classes and 0 (the default):
                                          the class "donthyphenate" */
    long long left_min;              /**< TH_LANGUAGE_MINIMUM (the default) or a minimum for
                                          every language */
    long long right_min;             /**< likewise */
    int code_classes;                /**< non-zero (the default): also leave alone the
                                          code-like classes of documentation generators */
    int markup;                      /**< TH_MARKUP_DETECT (the default), TH_MARKUP_HTML or
                                          TH_MARKUP_XHTML: how the document is read */
    const char* encoding;            /**< the document's encoding over what it declares;
                                          NULL (the default): found as browsers find it */
} th_html_options;

/** How a document is read (th_html_options.markup). */
enum {
    TH_MARKUP_DETECT = 0, /**< as XML where it is (an XML declaration, or the XHTML
                               namespace on its root), else as HTML */
    TH_MARKUP_HTML = 1,   /**< by the HTML5 parsing rules */
    TH_MARKUP_XHTML = 2   /**< as XML */
};

/** The defaults. */
TH_API void th_html_options_init(th_html_options* options);

/** What th_hyphenate_html gives: the document and what it left alone. */
typedef struct th_html_result th_html_result;

/** The HTML or XHTML document (UTF-8, `length` bytes) with separators in its
 *  text content only, into `*out` (release it with th_html_result_free).
 *  `options` may be NULL for the defaults. */
TH_API int th_hyphenate_html(const char* document, size_t length, const th_html_options* options,
                             th_html_result** out, char* message, size_t message_size);

/** The hyphenated document (not NUL-terminated) and its length. */
TH_API const char* th_html_result_document(const th_html_result* r, size_t* length);

/** How many lang values named no rules. */
TH_API size_t th_html_result_unknown_language_count(const th_html_result* r);

/** The i-th lang value that named no rules (NUL-terminated), in order of
 *  appearance, or NULL past the end. */
TH_API const char* th_html_result_unknown_language(const th_html_result* r, size_t i);

/** Non-zero when some text had no language (no attribute and no default). */
TH_API int th_html_result_text_without_language(const th_html_result* r);

/** The encoding the document was read in ("UTF-8", "windows-1252", ...). */
TH_API const char* th_html_result_encoding(const th_html_result* r);

/** How the document was read: TH_MARKUP_HTML or TH_MARKUP_XHTML. */
TH_API int th_html_result_markup(const th_html_result* r);

/** Why a document to be read as XML was not well-formed, so that it was read
 *  as HTML ("line 3, column 7: mismatched tag"); NULL where it was not so. */
TH_API const char* th_html_result_xml_error(const th_html_result* r);

/** Releases a result (NULL is ignored). */
TH_API void th_html_result_free(th_html_result* r);

/** What th_hyphenate_epub gives: the new book and what it could not do. */
typedef struct th_epub_result th_epub_result;

/** The EPUB book (`length` bytes) with separators in the text of its XHTML
 *  content documents, each in its own language, else the package's, else
 *  `options->default_language`; every other entry copied as stored. The
 *  markup and encoding of `options` are not used. A damaged, encrypted or
 *  unsafe book fails with its reason in `message`. */
TH_API int th_hyphenate_epub(const char* book, size_t length, const th_html_options* options,
                             th_epub_result** out, char* message, size_t message_size);

/** As th_hyphenate_epub, from the file `input` to the file `output`, which
 *  is replaced whole once all is written; only one content document is in
 *  memory at a time. The result holds no book. */
TH_API int th_hyphenate_epub_file(const char* input, const char* output,
                                  const th_html_options* options, th_epub_result** out,
                                  char* message, size_t message_size);

/** The new book (th_hyphenate_epub) and its length. */
TH_API const char* th_epub_result_book(const th_epub_result* r, size_t* length);

/** How many content documents were hyphenated, and the i-th one's name (NULL
 *  past the end). */
TH_API size_t th_epub_result_document_count(const th_epub_result* r);
TH_API const char* th_epub_result_document(const th_epub_result* r, size_t i);

/** How many warnings there are, and the i-th one (NULL past the end). */
TH_API size_t th_epub_result_warning_count(const th_epub_result* r);
TH_API const char* th_epub_result_warning(const th_epub_result* r, size_t i);

/** How many lang or dc:language values named no rules, and the i-th one. */
TH_API size_t th_epub_result_unknown_language_count(const th_epub_result* r);
TH_API const char* th_epub_result_unknown_language(const th_epub_result* r, size_t i);

/** Releases a result (NULL is ignored). */
TH_API void th_epub_result_free(th_epub_result* r);

#ifdef __cplusplus
}
#endif

#endif
