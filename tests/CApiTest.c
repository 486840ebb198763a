/* The C interface used from C. */
#include <stdio.h>
#include <string.h>

#include "Text/Hyphenation/Version.hpp"
#include "Text/Hyphenation/hyphenation.h"

/* Calls the C interface from a single main and counts failed checks, so one run reports them all
   and the exit status tells whether there were any. It goes from language lookup through single
   words, hyphenators, a dictionary and running text to HTML and e-books where the build has them.
   The stages share buffers, handles and option structs, so a check may rely on fields that an
   earlier one set. */
static int failures = 0;
/* Prints the condition's text with its place and carries on. The condition is evaluated once, so
   calls with side effects may stand in it; the do-while makes the macro a single statement. */
#define CHECK(c)                                                            \
    do {                                                                    \
        if (!(c)) {                                                         \
            fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #c); \
            ++failures;                                                     \
        }                                                                   \
    } while (0)

int main(void) {
    size_t offsets[8], count = 0, needed = 0;
    /* The running-text check below counts on 64 bytes being too few. */
    char out[64], message[128];
    int en = th_find_language("en-US");
    /* The literal indexes pin the order of the languages: one inserted before these would shift
       them. */
    CHECK(en == 13);
    CHECK(th_find_language("German_1996") == 24);
    CHECK(th_find_language("klingon") == -1);
    CHECK(th_find_language(NULL) == -1);
    CHECK(th_language_count() == 73);
    CHECK(strcmp(th_language_name(en), "English_US") == 0);
    CHECK(th_language_name(99) == NULL);
    CHECK(strcmp(th_version(), TEXT_HYPHENATION_VERSION) == 0);
    /* An empty subtag, in the middle or at the end, makes the name malformed; it does not fall
       back to plain English. */
    CHECK(th_find_language("en--us") == -1);
    CHECK(th_find_language("en-") == -1);
    /* An ISO 639 code reaches the same index as the enumerator name above. */
    CHECK(th_find_language("deu") == 24);

    CHECK(th_hyphenation_points(en, "hyphenation", 11, offsets, 8, &count, message,
                                sizeof message) == TH_OK);
    CHECK(count == 2 && offsets[0] == 2 && offsets[1] == 6);
    /* Room for one offset where two are due: count still gives 2, so a caller can enlarge the
       array and retry. */
    CHECK(th_hyphenation_points(en, "hyphenation", 11, offsets, 1, &count, message,
                                sizeof message) == TH_BUFFER_TOO_SMALL);
    CHECK(count == 2);
    CHECK(th_hyphenation_points(99, "x", 1, offsets, 8, &count, message, sizeof message) ==
          TH_UNKNOWN_LANGUAGE);

    CHECK(th_hyphenate(en, "hyphenation", 11, "-", out, sizeof out, &needed, message,
                       sizeof message) == TH_OK);
    CHECK(strcmp(out, "hy-phen-ation") == 0);
    /* 11 letters, 2 hyphens and the NUL make 14; the call with 5 bytes must report the same size. */
    CHECK(needed == 14);
    CHECK(th_hyphenate(en, "hyphenation", 11, "-", out, 5, &needed, NULL, 0) ==
          TH_BUFFER_TOO_SMALL);
    CHECK(needed == 14);
    /* The word is 7 bytes long, as two of its five letters take 2 bytes each. The break falls
       after byte 4, and the NULL separator becomes U+00AD, bytes C2 AD. The literals are split
       before the e because a hex escape would take it in as a digit. */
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
    /* An empty word still writes its outputs: a count of 0, or just the terminator. */
    CHECK(th_hyphenation_points(en, NULL, 0, offsets, 8, &count, NULL, 0) == TH_OK && count == 0);
    CHECK(th_hyphenate(en, NULL, 0, "-", out, sizeof out, &needed, NULL, 0) == TH_OK &&
          out[0] == 0);

    /* Hyphenators with minimums of the caller's choice. */
    th_hyphenator* wide = NULL;
    th_hyphenator* own = NULL;
    /* Both hyphenators have the same rules and differ in their minimums. The language's own accept
       the 2 characters of "hy" before a break, so it is the right minimum that keeps "abba" whole;
       with 1 and 1 it splits. */
    CHECK(th_hyphenator_new(en, 1, 1, &wide, message, sizeof message) == TH_OK && wide != NULL);
    CHECK(th_hyphenator_new(en, TH_LANGUAGE_MINIMUM, TH_LANGUAGE_MINIMUM, &own, NULL, 0) == TH_OK);
    CHECK(th_hyphenator_hyphenate(wide, "abba", 4, "-", out, sizeof out, &needed, NULL, 0) ==
              TH_OK &&
          strcmp(out, "ab-ba") == 0);
    CHECK(th_hyphenator_hyphenate(own, "abba", 4, "-", out, sizeof out, &needed, NULL, 0) ==
              TH_OK &&
          strcmp(out, "abba") == 0);
    CHECK(th_hyphenator_points(own, "hyphenation", 11, offsets, 8, &count, NULL, 0) == TH_OK &&
          count == 2 && offsets[1] == 6);
    /* Starting from a live handle shows that a failed call sets the output to NULL. bad is just a
       copy, so wide is still there to be freed at the end. */
    th_hyphenator* bad = wide;
    CHECK(th_hyphenator_new(en, -2, 1, &bad, message, sizeof message) == TH_INVALID_ARGUMENT &&
          bad == NULL);
    CHECK(th_hyphenator_new(99, 1, 1, &bad, message, sizeof message) == TH_UNKNOWN_LANGUAGE);
    CHECK(th_hyphenator_points(NULL, "x", 1, offsets, 8, &count, message, sizeof message) ==
          TH_INVALID_ARGUMENT);

    /* An office suite's dictionary, with a change of spelling. */
    const char* dic =
        "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n.as3szon/sz=sz,2,3\nn1nyal./ny=ny,1,3\n";
    th_dictionary* hu = NULL;
    CHECK(th_dictionary_read(dic, strlen(dic), &hu, message, sizeof message) == TH_OK &&
          hu != NULL);
    /* Each break restores a shortened double letter, ssz to sz-sz and nny to ny-ny, so 10 bytes
       grow to 14 and the NUL makes 15. The minimums of 0 take the dictionary's 2. */
    CHECK(th_dictionary_hyphenate(hu, "asszonnyal", 10, NULL, 0, 0, out, sizeof out, &needed, NULL,
                                  0) == TH_OK &&
          strcmp(out, "asz-szony-nyal") == 0 && needed == 15);
    /* A left minimum of 4 rules out the first break, after "asz", and its change of spelling goes
       with it; the second still applies. */
    CHECK(th_dictionary_hyphenate(hu, "asszonnyal", 10, "=", 4, 0, out, sizeof out, &needed, NULL,
                                  0) == TH_OK &&
          strcmp(out, "asszony=nyal") == 0);
    th_dictionary_free(hu);
    th_dictionary* broken = NULL;
    /* The change starts at 5, beyond the three letters of its pattern. Lines are counted from the
       character set line, which is 1. */
    CHECK(th_dictionary_read("UTF-8\nab1c/x=y,5,5\n", 20, &broken, message, sizeof message) ==
              TH_FAILED &&
          strcmp(message, "dictionary line 2: a change outside its pattern") == 0);
    CHECK(th_dictionary_load("/nonexistent.dic", &broken, message, sizeof message) == TH_FAILED);
    th_dictionary_free(NULL);

    /* Running text: the defaults, options, and the size protocol. */
    const char* text = "see https://example.com: hyphenation of typesetting, maximumCount";
    th_text_options options;
    /* The init call must come first, as it fills the fields that are not set here. */
    th_text_options_init(&options);
    options.separator = "-";
    /* The text alone has 65 bytes, more than out can hold. */
    CHECK(th_hyphenate_text(own, text, strlen(text), &options, out, sizeof out, &needed, message,
                            sizeof message) == TH_BUFFER_TOO_SMALL);
    char big[256];
    /* The header's bound for a separator of one byte: 65 x 2 + 1 = 131. */
    CHECK(needed <= strlen(text) * 2 + 1);
    /* The capacity is exactly the size just reported, 65 + 4 hyphens + 1 = 70, which shows that it
       suffices. It is passed by value, so the call may write needed again. */
    CHECK(th_hyphenate_text(own, text, strlen(text), &options, big, needed, &needed, message,
                            sizeof message) == TH_OK);
    CHECK(strcmp(big, "see https://example.com: hy-phen-ation of type-set-ting, maximumCount") ==
          0);
    /* With identifiers no longer skipped, only the capital can keep maximumCount whole, so this
       checks the case policy by itself. */
    options.skip_identifiers = 0;
    options.case_policy = TH_SKIP_CAPITALISED;
    CHECK(th_hyphenate_text(own, "maximumCount typesetting", 24, &options, big, sizeof big, &needed,
                            NULL, 0) == TH_OK &&
          strcmp(big, "maximumCount type-set-ting") == 0);
    CHECK(th_hyphenate_text(own, "typesetting", 11, NULL, big, sizeof big, &needed, NULL, 0) ==
              TH_OK &&
          strcmp(big, "type\xc2\xadset\xc2\xadting") == 0);

#if TEXT_HYPHENATION_HAS_HTML
    /* HTML: the document and what was left alone. */
    th_html_options html;
    th_html_options_init(&html);
    html.text.separator = "-";
    html.default_language = en;
    /* html keeps pointing at this array in the calls that follow, so it must stay in scope. */
    const char* classes[] = {"keep"};
    html.skip_classes = classes;
    html.skip_class_count = 1;
    const char* page =
        "<p>typesetting <span class=keep>typesetting</span> <q lang=tlh>x</q> "
        "<q lang=de>Silbentrennung</q></p>";
    th_html_result* result = NULL;
    /* One page covers four cases: text in the default language, a skipped class, a language
       without rules and a language of its own. */
    CHECK(th_hyphenate_html(page, strlen(page), &html, &result, message, sizeof message) == TH_OK);
    size_t length = 0;
    const char* doc = th_html_result_document(result, &length);
    const char* want =
        "<p>type-set-ting <span class=keep>typesetting</span> <q lang=tlh>x</q> "
        "<q lang=de>Sil-ben-tren-nung</q></p>";
    /* The document is not NUL-terminated, hence the length and memcmp. */
    CHECK(doc != NULL && length == strlen(want) && memcmp(doc, want, length) == 0);
    CHECK(th_html_result_unknown_language_count(result) == 1);
    CHECK(strcmp(th_html_result_unknown_language(result, 0), "tlh") == 0);
    CHECK(th_html_result_unknown_language(result, 1) == NULL);
    CHECK(th_html_result_text_without_language(result) == 0);
    th_html_result_free(result);
    /* The default options name no default language, so the same kind of text now counts as having
       none. */
    CHECK(th_hyphenate_html("<p>x</p>", 8, NULL, &result, NULL, 0) == TH_OK);
    CHECK(th_html_result_text_without_language(result) == 1);
    th_html_result_free(result);
    /* XHTML read as XML, and a page in windows-1252. */
    const char* xhtml =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><html "
        "xmlns=\"http://www.w3.org/1999/xhtml\"><script/><p>typesetting</p></html>";
    /* The XML declaration makes detection choose XML. There the script element is closed and the
       paragraph is hyphenated; HTML rules would take the paragraph as script text. */
    CHECK(th_hyphenate_html(xhtml, strlen(xhtml), &html, &result, message, sizeof message) ==
          TH_OK);
    doc = th_html_result_document(result, &length);
    CHECK(th_html_result_markup(result) == TH_MARKUP_XHTML &&
          th_html_result_xml_error(result) == NULL);
    /* Browsers read the label iso-8859-1 as windows-1252, and the reported name follows them. */
    CHECK(strcmp(th_html_result_encoding(result), "windows-1252") == 0);
    const char* xhtmlWant =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><html "
        "xmlns=\"http://www.w3.org/1999/xhtml\"><script/><p>type-set-ting</p></html>";
    CHECK(length == strlen(xhtmlWant) && memcmp(doc, xhtmlWant, length) == 0);
    th_html_result_free(result);
    html.markup = TH_MARKUP_XHTML;
    html.encoding = "UTF-8";
    /* The br is not closed, so the forced XML reading fails and HTML is used, with the reason kept
       in the result. */
    CHECK(th_hyphenate_html("<p>x<br></p>", 12, &html, &result, message, sizeof message) == TH_OK);
    CHECK(th_html_result_markup(result) == TH_MARKUP_HTML &&
          th_html_result_xml_error(result) != NULL);
    th_html_result_free(result);
    html.encoding = "x-klingon";
    /* result still holds the handle freed above, so NULL shows that the failing call overwrote it. */
    CHECK(th_hyphenate_html("<p>x</p>", 8, &html, &result, message, sizeof message) != TH_OK &&
          result == NULL && strstr(message, "x-klingon") != NULL);
    html.encoding = NULL;
    html.markup = 7;
    CHECK(th_hyphenate_html("<p>x</p>", 8, &html, &result, message, sizeof message) ==
          TH_INVALID_ARGUMENT);
    /* Put back so that the last HTML check fails for its minimum alone. */
    html.markup = TH_MARKUP_DETECT;
    /* E-books: bytes in, bytes out; a damaged book is refused. */
    FILE* epub = fopen(HYPHENATION_EPUBS "/book3.epub", "rb");
    CHECK(epub != NULL);
    if (epub != NULL) {
        /* Static, to keep 64 KiB off the stack. */
        static char book[1 << 16];
        const size_t size = fread(book, 1, sizeof book, epub);
        fclose(epub);
        th_epub_result* e = NULL;
        CHECK(th_hyphenate_epub(book, size, &html, &e, message, sizeof message) == TH_OK);
        /* Hides the character buffer of the same name within this block. */
        size_t out = 0;
        CHECK(th_epub_result_book(e, &out) != NULL && out > size);
        CHECK(th_epub_result_document_count(e) == 2 &&
              strcmp(th_epub_result_document(e, 1), "OEBPS/text/chapter2.xhtml") == 0 &&
              th_epub_result_document(e, 2) == NULL && th_epub_result_warning_count(e) == 0);
        th_epub_result_free(e);
        /* A ZIP file keeps its directory at the end, so half a book cannot be opened. */
        CHECK(th_hyphenate_epub(book, size / 2, &html, &e, message, sizeof message) != TH_OK &&
              e == NULL && strstr(message, "not a readable EPUB") != NULL);
    }
    th_epub_result_free(NULL);
    /* Negative and not TH_LANGUAGE_MINIMUM, so it is refused before any result is made. */
    html.left_min = -5;
    CHECK(th_hyphenate_html(page, strlen(page), &html, &result, message, sizeof message) ==
              TH_INVALID_ARGUMENT &&
          result == NULL);
#endif
    /* Each handle is freed once, after its last use; the NULL calls must do nothing. */
    th_hyphenator_free(wide);
    th_hyphenator_free(own);
    th_hyphenator_free(NULL);
    th_html_result_free(NULL);

    if (failures == 0) printf("C interface: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
