// The embedded data set: the gzip members of every language's files, compiled
// into the library's read-only data, and the reader that decompresses one.
// Internal to the library.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace Text::Hyphenation::detail {

/// One embedded file: its name ("hyph-af.pat.txt.gz") and its gzip member.
struct EmbeddedFile {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

/// Every embedded file, sorted by name in ascending byte order.
[[nodiscard]] std::span<const EmbeddedFile> embeddedFiles() noexcept;

/// The bytes that a single gzip member decompresses to. Throws `Error` on a
/// damaged header, deflate stream or trailer, on data that ends too early and
/// on bytes after the member.
[[nodiscard]] std::string gunzip(std::span<const unsigned char> member);

/// The content of the embedded file `name`, decompressed and decoded as UTF-8
/// (an invalid byte becomes the code point of its value). Throws `Error`
/// "Could not find " + name when no file has exactly that name.
[[nodiscard]] std::u32string readEmbeddedFile(std::u32string_view name);

/// `readEmbeddedFile` without the decoding: the decompressed bytes.
[[nodiscard]] std::string readEmbeddedBytes(std::string_view name);

}  // namespace Text::Hyphenation::detail
