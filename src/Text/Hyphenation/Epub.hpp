// Hyphenation of e-books (EPUB 2 and 3).
//
//     EpubOptions options;
//     options.html.defaultLanguage = Language::English_US;   // for books that name none
//     const EpubResult r = hyphenateEpub(bookBytes, options);  // r.book: the new EPUB
//     hyphenateEpubFile("in.epub", "out.epub", options);      // memory: one document
//
// The package document is found through META-INF/container.xml; each XHTML
// content document of its manifest (media type application/xhtml+xml, the
// navigation document excepted) is hyphenated by the rules of the HTML mode
// (see Html.hpp), read as XML (a document that is not well-formed is read
// as HTML, with a warning). A document's language is its own xml:lang or
// lang attribute, else the package's first dc:language, else
// `options.html.defaultLanguage`.
//
// Every other entry (images, fonts, style sheets, the navigation document,
// the NCX, the package document, obfuscated fonts) is copied byte for byte,
// compressed data and all; the entries keep their order, names, times and
// compression methods, and the mimetype entry is stored uncompressed. The
// separators come out of the new book and leave its content documents as
// they were.
//
// Refused with an `Error` and no output: an archive that is not a zip or is
// damaged (truncated, an inconsistent central directory, a checksum that
// does not match), an entry name that leaves the book ("../x", "/x"), a book
// without a package document, a content document that META-INF/
// encryption.xml names as encrypted, and a content document that inflates
// to more than 256 MiB or to more than its header says (a zip bomb).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Html.hpp"

namespace Text::Hyphenation {

/// The controls of EPUB hyphenation.
struct EpubOptions {
    /// The HTML mode's controls for every content document. Its default
    /// language is the language of books whose package names none; its
    /// markup and encoding are not used (content documents are XML).
    HtmlOptions html;
};

/// What hyphenating a book did.
struct EpubResult {
    /// The new book (`hyphenateEpub` only).
    std::string book;
    /// The content documents hyphenated, by their names in the archive.
    std::vector<std::string> documents;
    /// Each `lang` or `dc:language` value that names no rules, once.
    std::vector<std::string> unknownLanguages;
    /// Whether some text had no language (none in the document, the package
    /// or the options).
    bool textWithoutLanguage = false;
    /// One line for each thing worth telling ("OEBPS/c1.xhtml: not
    /// well-formed XML (line 3, column 7: mismatched tag); read as HTML").
    std::vector<std::string> warnings;
};

/// The EPUB `book` (its bytes) with separators in the text of its content
/// documents, in `result.book`.
[[nodiscard]] TEXT_HYPHENATION_API EpubResult hyphenateEpub(std::string_view book,
                                                            const EpubOptions& options = {});

/// The EPUB file `input` hyphenated into the file `output`, which is replaced
/// whole only once all is written (on an error it is left as it was). The
/// memory taken is that of the largest content document, not of the book.
TEXT_HYPHENATION_API EpubResult hyphenateEpubFile(const std::string& input,
                                                  const std::string& output,
                                                  const EpubOptions& options = {});

}  // namespace Text::Hyphenation
