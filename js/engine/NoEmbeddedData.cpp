// The WebAssembly engine embeds no data: each language's texts come from
// JavaScript, so the catalogue's loader finds no files of its own.
#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"

namespace Text::Hyphenation::detail {

extern const std::string_view kEmbeddedLanguagesOption;
constinit const std::string_view kEmbeddedLanguagesOption = "none (the texts come from JavaScript)";

std::span<const EmbeddedFile> embeddedFiles() noexcept { return {}; }

std::string gunzip(std::span<const unsigned char>) {
    throw Error("gzip: this build reads no compressed data");
}

std::string readEmbeddedBytes(std::string_view name) {
    throw Error("Could not find " + std::string(name));
}

std::u32string readEmbeddedFile(std::u32string_view name) {
    throw Error("Could not find " + encodeUtf8(name));
}

}  // namespace Text::Hyphenation::detail
