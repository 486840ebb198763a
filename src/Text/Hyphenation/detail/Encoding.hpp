// The character encoding of a document: found as browsers find it, decoded
// to UTF-8 for the readers with a map back to the source bytes, and the
// separator written so that it means itself in that encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Text::Hyphenation::detail {

/// A document in UTF-8, with where each of its characters stands in the
/// source. A document that is UTF-8 already is not copied.
class DecodedDocument {
  public:
    /// Decodes `source` from the encoding that `label` names (or, with an
    /// empty label, from the one that its byte-order mark or declarations
    /// name, else UTF-8). Throws `Error` for an encoding the converter does
    /// not know.
    DecodedDocument(std::string_view source, std::string_view label);

    /// The text in UTF-8.
    [[nodiscard]] std::string_view text() const noexcept { return utf8_ ? source_ : text_; }
    /// The encoding's name ("UTF-8", "windows-1252", "Shift_JIS", ...).
    [[nodiscard]] const std::string& encoding() const noexcept { return name_; }
    /// The source offset of the character at `offset` of `text()`.
    [[nodiscard]] std::size_t sourceOffset(std::size_t offset) const noexcept;
    /// Whether a separator may go in front of the character at `offset` of
    /// `text()` (in a stateful encoding only between ASCII characters).
    [[nodiscard]] bool canBreakAt(std::size_t offset) const noexcept;
    /// `separator` (UTF-8) in the document's encoding; a character the
    /// encoding lacks as a reference ("&shy;" for U+00AD where `xml` is
    /// false, "&#173;" where it is true, "&#x...;" for any other).
    [[nodiscard]] std::string encode(std::string_view separator, bool xml) const;

  private:
    std::string_view source_;
    std::string text_;
    std::string name_;
    std::string iconvName_;
    bool utf8_ = true;
    bool stateful_ = false;
    std::vector<std::size_t> textStarts_, sourceStarts_;  // one pair per character
};

}  // namespace Text::Hyphenation::detail
