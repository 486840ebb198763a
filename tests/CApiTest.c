/* The C interface used from C. */
#include <stdio.h>
#include <string.h>

#include "Text/Hyphenation/Version.hpp"
#include "Text/Hyphenation/hyphenation.h"

static int failures = 0;
#define CHECK(c)                                                            \
    do {                                                                    \
        if (!(c)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #c); \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

int main(void) {
    size_t offsets[8], count = 0, needed = 0;
    char out[64], message[128];
    int en = th_find_language("en-US");
    CHECK(en == 13);
    CHECK(th_find_language("German_1996") == 24);
    CHECK(th_find_language("klingon") == -1);
    CHECK(th_find_language(NULL) == -1);
    CHECK(th_language_count() == 73);
    CHECK(strcmp(th_language_name(en), "English_US") == 0);
    CHECK(th_language_name(99) == NULL);
    CHECK(strcmp(th_version(), TEXT_HYPHENATION_VERSION) == 0);
    CHECK(th_find_language("en--us") == -1);
    CHECK(th_find_language("en-") == -1);
    CHECK(th_find_language("deu") == 24);

    CHECK(th_hyphenation_points(en, "hyphenation", 11, offsets, 8, &count, message,
                                sizeof message) == TH_OK);
    CHECK(count == 2 && offsets[0] == 2 && offsets[1] == 6);
    CHECK(th_hyphenation_points(en, "hyphenation", 11, offsets, 1, &count, message,
                                sizeof message) == TH_BUFFER_TOO_SMALL);
    CHECK(count == 2);
    CHECK(th_hyphenation_points(99, "x", 1, offsets, 8, &count, message, sizeof message) ==
          TH_UNKNOWN_LANGUAGE);

    CHECK(th_hyphenate(en, "hyphenation", 11, "-", out, sizeof out, &needed, message,
                       sizeof message) == TH_OK);
    CHECK(strcmp(out, "hy-phen-ation") == 0);
    CHECK(needed == 14);
    CHECK(th_hyphenate(en, "hyphenation", 11, "-", out, 5, &needed, NULL, 0) ==
          TH_BUFFER_TOO_SMALL);
    CHECK(needed == 14);
    CHECK(th_hyphenate(th_find_language("de"),
                       "Gr\xc3\xbc\xc3\x9f"
                       "e",
                       7, NULL, out, sizeof out, &needed, message, sizeof message) == TH_OK);
    CHECK(strcmp(out,
                 "Gr\xc3\xbc\xc2\xad\xc3\x9f"
                 "e") == 0);
    /* A NULL word is an error unless it is empty. */
    CHECK(th_hyphenation_points(en, NULL, 5, offsets, 8, &count, message, sizeof message) ==
          TH_INVALID_ARGUMENT);
    CHECK(strstr(message, "NULL") != NULL);
    CHECK(th_hyphenate(en, NULL, 3, "-", out, sizeof out, &needed, message, sizeof message) ==
          TH_INVALID_ARGUMENT);
    CHECK(th_hyphenation_points(en, NULL, 0, offsets, 8, &count, NULL, 0) == TH_OK && count == 0);
    CHECK(th_hyphenate(en, NULL, 0, "-", out, sizeof out, &needed, NULL, 0) == TH_OK &&
          out[0] == 0);
    if (failures == 0) printf("C interface: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
