// Text::Hyphenation: Knuth-Liang hyphenation in 73 languages.
//
// Guarantees: results follow the Knuth-Liang rules exactly; every value is
// immutable and may be shared between threads without locks; the library
// reads no file and no environment variable (its data is compiled in).
//
// WORDS
//
//     #include <Text/Hyphenation/Hyphenation.hpp>
//     using namespace Text::Hyphenation;
//
//     const Hyphenator& en = english_US();          // built on first use, then shared
//     hyphenate(en, U"hyphenation");                 // {U"hy", U"phen", U"ation"}
//     hyphenationPoints(en, U"Hyphenation");         // {2, 6}
//     hyphenated(en, std::string_view("table"), "-");  // "ta-ble" (UTF-8 in, UTF-8 out)
//     hyphenate(en, u"hyphenation");                 // {u"hy", u"phen", u"ation"} (UTF-16)
//
// LANGUAGES
//
//     std::optional<Language> x = findLanguage("pt-BR");   // Portuguese; also "deu", "german"
//     const Hyphenator& h = languageHyphenator(*x);
//     languageMinimums(*x);                                 // {2, 3}
//
// RULES OF YOUR OWN
//
//     Hyphenator mine([](char32_t c) { return c; },
//                     parsePatterns(U"hy3ph\nhen5at\n1na\nn2at\n"),
//                     parseExceptions(U"ta-ble\n"), 2, 3);
//
// RUNNING TEXT, HTML AND E-BOOKS (RunningText.hpp, Html.hpp, Epub.hpp)
//
//     hyphenateText(TextRules(Language::German_1996), "Die Silbentrennung.");
//     hyphenateHtml(page, {.defaultLanguage = Language::English_US}).document;
//     hyphenateEpubFile("book.epub", "hyphenated.epub");
//
// WHY A WORD BREAKS WHERE IT DOES (Explain.hpp)
//
//     std::cout << describe(explain(en, U"hyphenation"));
//
// LINES AND PARAGRAPHS (Paragraph.hpp)
//
//     breakLines(items, {.hsize = 20 * kColumn});             // TeX's line breaks
//     wrapText(TextRules(Language::English_US), text, 72);    // text in 72 columns
//
// Errors are raised as `Error` (a std::runtime_error) whose what() is the
// exact message text. A C interface is in hyphenation.h.
#pragma once

#if __cplusplus < 202002L && (!defined(_MSVC_LANG) || _MSVC_LANG < 202002L)
#error "Text::Hyphenation needs C++20"
#else

#include "Text/Hyphenation/Dictionary.hpp"
#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Exception.hpp"
#include "Text/Hyphenation/Explain.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/Packed.hpp"
#include "Text/Hyphenation/Paragraph.hpp"
#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/RunningText.hpp"
#include "Text/Hyphenation/Scores.hpp"
#include "Text/Hyphenation/Utf16Hyphenation.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"
#include "Text/Hyphenation/Version.hpp"
#if TEXT_HYPHENATION_HAS_HTML
#include "Text/Hyphenation/Epub.hpp"
#include "Text/Hyphenation/Html.hpp"
#endif

#endif
