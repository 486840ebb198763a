// Hyphenation of HTML and XHTML documents.
//
//     HtmlOptions options;
//     options.defaultLanguage = Language::English_US;
//     hyphenateHtml("<p>Hyphenation <q lang=\"de\">Silbentrennung</q></p>", options).document;
//     // "<p>Hy\u00ADphen\u00ADation <q lang=\"de\">Sil\u00ADben\u00ADtren\u00ADnung</q></p>"
//
// Only text content is touched, by the rules of running text (see
// RunningText.hpp). The output is the input, byte for byte, with separators
// added: tags, attributes, comments, the doctype, processing instructions,
// CDATA sections and character references are never rewritten, and no word
// is cut inside a character reference.
//
// - Left alone: the content of script, style, pre, code, kbd, samp, var,
//   textarea, svg, math, title, template, xmp, plaintext, listing, iframe,
//   noembed and noframes, and of every element with one of the skip classes
//   (default "donthyphenate") or one of the code classes of documentation
//   generators (`codeClasses`: "command", "manpage", "refentrytitle", ...).
// - Language: the `xml:lang` or else `lang` attribute of the nearest
//   enclosing element that has one chooses the rules, through `findLanguage`
//   (BCP 47 tags and the other names it knows). Text outside every such
//   attribute takes the default language. Text whose language names no
//   rules (`lang="tlh"`), has none (`lang=""`), or takes an unset default is
//   left alone; the result names each unknown tag once. A byte-order mark is
//   not text.
// - A word broken by inline markup ("hy<b>phen</b>ation") is left as it is.
//   Block elements, line breaks, sup and sub end words; inline elements (a,
//   b, em, span, ...) and comments do not.
// - A character reference counts as the character it stands for, as the
//   parser decodes it: every HTML5 named reference, with or without its
//   semicolon where HTML5 reads it so ("R&auml;umen" and "R&aumlumen" read
//   as "Räumen"), and numeric ones; a separator goes between the sources of
//   two characters, never inside a reference. So "&shy;" counts as a soft
//   hyphen (its word is left alone) and "&nbsp;" as white space; a reference
//   that stands for two characters counts as one that is no letter.
//
// - Elements nested more than 1,024 deep (as the document's start and end
//   tags nest) are left alone with their content, and the parser does not
//   see them, so the time stays linear in the input whatever its shape
//   (browsers cap their trees likewise).
//
// - Reading: a document that is XML (it starts with an XML declaration, or
//   its root element is in the XHTML namespace) is read by an XML parser, as
//   browsers and e-readers read XHTML, so "<script/>" and "<span
//   class=\"donthyphenate\"/>" are empty elements; XHTML's named references
//   ("&nbsp;", "&eacute;") are read as HTML's, and no DTD is fetched. A
//   document that is not well-formed is read as HTML, and `xmlError` says
//   why. Any other document is read by the HTML5 parsing rules.
// - Encoding: found as browsers find it (a byte-order mark, the XML
//   declaration, or <meta charset> and its http-equiv form in the first
//   1,024 bytes; else UTF-8), or given. Words are found in the decoded text,
//   and each separator is written in the document's encoding: U+00AD as the
//   byte 0xAD in windows-1252, and where the encoding has no such character
//   as "&shy;" (in XML "&#173;") or "&#x...;". An encoding that the
//   converter does not know throws `Error`.
//
// Safe to call from several threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/RunningText.hpp"

namespace Text::Hyphenation {

/// How a document is read.
enum class Markup {
    Detect,  ///< as XML where it is (see `hyphenateHtml`), else as HTML
    Html,    ///< by the HTML5 parsing rules, as browsers read pages served as HTML
    Xhtml,   ///< as XML, as browsers and e-readers read XHTML
};

/// The controls of HTML hyphenation.
struct HtmlOptions {
    /// The running-text controls; the separator (UTF-8) defaults to U+00AD,
    /// written as the character in the document's encoding (use "&shy;" for the
    /// entity).
    TextOptions text;
    /// The language of text outside every `lang` attribute. Default: none,
    /// so such text is left alone.
    std::optional<Language> defaultLanguage;
    /// When set, the rules of the text outside every `lang` attribute and of
    /// the elements in `defaultLanguage`, in place of that language's own:
    /// for example an office suite's dictionary (`dictionaryTextRules`).
    std::optional<TextRules> rules;
    /// Elements with any of these classes are left alone, with their content.
    std::vector<std::string> skipClasses{"donthyphenate"};
    /// Also leave alone the elements of the code-like classes of the common
    /// documentation generators (see `codeClasses`).
    bool codeClasses = true;
    /// When set, replace the minimums of every language.
    std::optional<std::int64_t> leftMin, rightMin;
    /// How the document is read.
    Markup markup = Markup::Detect;
    /// The document's encoding ("UTF-8", "windows-1252", "Shift_JIS", any
    /// label that browsers or iconv know), over what the document declares.
    /// Empty (the default): found as browsers find it.
    std::string encoding;
};

/// The hyphenated document and what could not be hyphenated.
struct HtmlResult {
    /// The input with separators added.
    std::string document;
    /// Each `lang` value that names no rules, once, in order of appearance.
    std::vector<std::string> unknownLanguages;
    /// Whether some text had no language (no attribute and no default).
    bool textWithoutLanguage = false;
    /// The encoding the document was read in ("UTF-8", "windows-1252", ...).
    std::string encoding;
    /// How the document was read: `Html` or `Xhtml`.
    Markup markup = Markup::Html;
    /// Why a document to be read as XML was not well-formed ("line 3,
    /// column 7: mismatched tag"), so that it was read as HTML; else empty.
    std::string xmlError;
};

/// The classes that documentation generators give inline code, command
/// names and the like, left alone by default (`HtmlOptions::codeClasses`):
/// DocBook's (`command`, `refentrytitle`, `manvolnum`, `filename`, `literal`,
/// `option`, `varname`, `userinput`, ...), Sphinx's (`manpage`, `program`,
/// `pre`, `descname`, `sig-name`, ...), Javadoc's (`member-name-link`,
/// `type-name-link`, `member-signature`, ...), rustdoc's (`fn`, `struct`,
/// `enum`, `trait`, `macro`, `mod`, `code-header`, ...) and pandoc's
/// (`sourceCode`, `math`). Sorted.
[[nodiscard]] TEXT_HYPHENATION_API std::span<const std::string_view> codeClasses() noexcept;

/// `document` (HTML or XHTML, in any encoding iconv knows) with separators
/// in its text content. Accepts any bytes: malformed markup is read as
/// browsers read it. Throws `Error` only for an encoding that is not known.
[[nodiscard]] TEXT_HYPHENATION_API HtmlResult hyphenateHtml(std::string_view document,
                                                            const HtmlOptions& options = {});

}  // namespace Text::Hyphenation
