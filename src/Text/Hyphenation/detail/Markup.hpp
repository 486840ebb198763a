// What the HTML and the XML reading of a document share: the walk over its
// elements and text, which decides each character's language and whether it
// is left alone, and hands the characters to the running-text word finder.
// The readers (gumbo's tree, expat's events) only report what they see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Html.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

namespace Text::Hyphenation::detail {

/// The XHTML namespace.
inline constexpr std::string_view kXhtmlNamespace = "http://www.w3.org/1999/xhtml";

/// How an element's name places it.
struct ElementKind {
    bool inlineTag = false;  ///< words go on across its tags (a, em, span, ...)
    bool locked = false;     ///< its content is left alone (script, code, ...)
};

/// The kind of the HTML element `name` (any case); an element of another
/// vocabulary (svg, math) is locked.
[[nodiscard]] ElementKind htmlElementKind(std::string_view name) noexcept;

/// The rules of a language, or nothing where there are none.
using RulesSource = std::function<std::optional<TextRules>(Language)>;

/// The walk over one document, fed by a reader in document order.
class MarkupWalker {
  public:
    /// A walk that takes each language's rules from `source` (by default the
    /// languages built into the library).
    MarkupWalker(const HtmlOptions& options, HtmlResult& result, RulesSource source = {});

    /// An element starts. `lang` is its xml:lang or else lang attribute (null
    /// where it has neither) and `classes` its class attribute.
    void open(ElementKind kind, const std::string_view* lang, std::string_view classes);
    /// The innermost open element ends.
    void close();
    /// Ends the word that is being read (at text that is not handed on).
    void boundary() { tokenizer_.end(breaks_); }
    /// What follows is a new piece of text: a word is hyphenated only within
    /// one piece (text broken by markup is left as it is).
    void segment() noexcept { ++segment_; }
    /// One character of text that starts at byte `at` of the document.
    void character(char32_t cp, std::size_t at);
    /// Whether the text being read is left alone.
    [[nodiscard]] bool locked() const noexcept { return stack_.back().locked; }
    /// The source offsets of the breaks, ascending and each once.
    [[nodiscard]] std::vector<std::size_t> finish();

  private:
    struct Frame {
        const TextRulesRep* rules;
        bool locked;
        bool declared;  // inside an element with a language attribute
        bool inlineTag;
    };
    const TextRulesRep* rulesFor(Language x);
    const TextRulesRep* languageOf(std::string_view value);

    const HtmlOptions& options_;
    HtmlResult& result_;
    RulesSource source_;
    Tokenizer tokenizer_;
    std::map<Language, TextRules> rules_;
    std::vector<Frame> stack_;
    std::vector<std::size_t> breaks_;
    std::uint32_t segment_ = 0;
};

/// Hands the text node that spans bytes `start` to `end` of `document` to
/// `walker`, character by character: `decoded` is the text the parser made
/// of it, so that each character reference counts as the character it
/// stands for and spans its whole source.
void walkText(MarkupWalker& walker, std::string_view document, std::size_t start, std::size_t end,
              std::string_view decoded);

/// `document` with the elements nested more than 1,024 deep (as its start
/// and end tags nest) blanked with their content, each byte a space so that
/// every offset stays; nothing where none is.
[[nodiscard]] std::optional<std::string> flattenDeepNesting(std::string_view document);

/// Reads `document` (UTF-8) as XML into `walker`; false where it is not
/// well-formed, with `error` telling where and why (the walker is then
/// half-fed and of no further use).
[[nodiscard]] bool walkXml(std::string_view document, MarkupWalker& walker, std::string& error);

/// Reads `document` (UTF-8) as HTML5 into `walker`, as browsers read it.
void walkHtml(std::string_view document, MarkupWalker& walker);

/// Whether `document` is XML: it starts with an XML declaration (after a
/// byte-order mark), or its root element is in the XHTML namespace.
[[nodiscard]] bool looksLikeXml(std::string_view document) noexcept;

/// The characters that the HTML5 named reference `name` (without "&" and
/// ";") stands for, UTF-8; empty where it names none.
[[nodiscard]] std::string htmlNamedReference(std::string_view name);

}  // namespace Text::Hyphenation::detail
