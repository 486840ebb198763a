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
    TH_UNKNOWN_LANGUAGE = 1, /**< the language index is not 0 to 72 */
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

#ifdef __cplusplus
}
#endif

#endif
