// Hyphenation of running text: whole documents in UTF-8.
//
//     TextRules en(Language::English_US);
//     hyphenateText(en, "Hyphenation of typesetting, see https://example.com.");
//     // "Hy\u00ADphen\u00ADation of type\u00ADset\u00ADting, see https://example.com."
//
// A word is a maximal run of the language's letters (the characters of its
// character file); everything else, and every word left alone, is copied
// byte for byte, so removing every inserted separator gives the input back
// exactly (invalid UTF-8, NUL, CR and a missing final line feed included).
//
// The rules that decide what is touched, in order:
// - A token is a maximal run of characters other than white space. A token
//   that is a URL (a scheme such as "https://", "ftp://", or "mailto:",
//   "tel:", or a "www." start), an e-mail address ("name@host.tld"), a file
//   path (starting with "/", "./", "../", "~/" or a drive such as "C:\", or
//   holding a "\" or two or more "/"), or that holds an identifier (a word
//   next to a digit or an underscore, or with a lower-case letter followed by
//   a capital inside it, as in "camelCase") is left alone whole. Each kind
//   can be switched off. Leading punctuation such as "(" or a quote does not
//   hide a URL or a path.
// - A compound is a run of words joined by explicit hyphens (U+002D, U+2010,
//   U+2011). Each part is hyphenated on its own, with the language's
//   minimums; no separator is ever written next to an explicit hyphen, an
//   existing soft hyphen, or at a word's edge. Where the hyphen is one of the
//   language's letters (Afrikaans, Portuguese, Russian, Turkmen, Ukrainian:
//   their patterns score it), the compound is one word and its patterns
//   decide, but no separator goes right after the hyphen ("ins·ta·la·-los",
//   the Portuguese break before the hyphen, which repeats it on the next
//   line; "кто-нибудь", whose only break is at the hyphen). A compound that holds a
//   non-breaking hyphen (U+2011) or a soft hyphen (U+00AD) is left alone, as
//   its author marked it.
// - A part shorter than the minimum word length, and a part that the case
//   policy excludes, is left alone. A capital is a letter that the
//   language's normalisation maps to another letter ("A" to "a").
// - A word of more than 4,096 characters (no language has one) and a token of
//   more than 65,536 characters are copied through unchanged, so the memory
//   of a stream stays bounded whatever its input.
//
// All functions are safe to call from several threads at once; a
// `TextStream` is one stream's state and belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/Language.hpp"

namespace Text::Hyphenation {

namespace detail {
struct TextRulesRep;
class TokenWriter;
struct TextRulesAccess;
}  // namespace detail

/// Which words the case of their letters keeps from being hyphenated.
enum class CasePolicy {
    HyphenateAll,     ///< every word (the default)
    SkipAllCaps,      ///< leave words whose letters are all capitals ("NASA", "HTML")
    SkipCapitalised,  ///< leave every word that holds a capital ("Paris", "iPhone")
};

/// The controls of running-text hyphenation. The defaults hyphenate plain
/// prose exactly as hyphenating each word would.
struct TextOptions {
    /// Written at every break. Default: U+00AD SOFT HYPHEN.
    std::string separator = "\u00AD";
    /// Parts of fewer characters are left alone. Default 0: the language's
    /// minimums alone decide.
    std::size_t minWordLength = 0;
    /// Default: hyphenate every word.
    CasePolicy casePolicy = CasePolicy::HyphenateAll;
    /// Leave URLs alone. Default: on.
    bool skipUrls = true;
    /// Leave e-mail addresses alone. Default: on.
    bool skipEmails = true;
    /// Leave file paths alone. Default: on.
    bool skipPaths = true;
    /// Leave tokens that hold identifiers (digits, underscores, camelCase)
    /// alone. Default: on.
    bool skipIdentifiers = true;

    /// Whether every control is the same.
    bool operator==(const TextOptions&) const = default;
};

/// A hyphenator with the letters that make up its words. Cheap to copy.
class TEXT_HYPHENATION_API TextRules {
  public:
    /// The ready-made hyphenator of `language` and the characters of its
    /// character file.
    explicit TextRules(Language language);
    /// `hyphenator`, whose words are the maximal runs of `letters`.
    TextRules(Hyphenator hyphenator, std::u32string_view letters);
    /// `hyphenator` with the letters of `letters` (for example a language's
    /// rules with other minimums or more exceptions). The two hyphenators
    /// should share one normalisation, which tells capitals from lower case.
    TextRules(Hyphenator hyphenator, const TextRules& letters);

    /// The hyphenator.
    [[nodiscard]] const Hyphenator& hyphenator() const noexcept;
    /// Whether `c` is one of the letters.
    [[nodiscard]] bool isLetter(char32_t c) const noexcept;

    /// The internal representation (for the library's own entry points).
    [[nodiscard]] const detail::TextRulesRep& rep() const noexcept { return *rep_; }

  private:
    friend struct detail::TextRulesAccess;
    TextRules() = default;
    std::shared_ptr<const detail::TextRulesRep> rep_;
};

/// `utf8` with `options.separator` written at every break of every word that
/// the rules above let through.
[[nodiscard]] TEXT_HYPHENATION_API std::string hyphenateText(const TextRules& rules,
                                                             std::string_view utf8,
                                                             const TextOptions& options = {});

/// Running text as a stream: chunks in, hyphenated text out to a sink, in
/// order. Chunks may split a character or a word anywhere. Memory is bounded
/// by the longest token (at most 65,536 characters).
///
///     TextStream s(rules, {}, [&](std::string_view part) { out << part; });
///     while (read(chunk)) s.write(chunk);
///     s.finish();
class TEXT_HYPHENATION_API TextStream {
  public:
    /// Output goes to `sink` as it is ready. `rules` and `options` are copied.
    TextStream(const TextRules& rules, const TextOptions& options,
               std::function<void(std::string_view)> sink);
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    /// Takes the next chunk of input.
    void write(std::string_view chunk);
    /// Ends the input: what is still held is hyphenated and written. The
    /// stream then starts anew.
    void finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace Text::Hyphenation
