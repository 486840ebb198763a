/*
 * Looks up a file by name in a table that the generated data unit defines, and inflates its gzip
 * member in memory. A request runs from the name through a linear search to `gunzip`, and the
 * UTF-32 reader then decodes the bytes as UTF-8. No result is cached, so each request inflates the
 * file again. An unknown name or a damaged member raises `Error`.
 */
#include "Text/Hyphenation/detail/EmbeddedData.hpp"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"

namespace Text::Hyphenation::detail {

// Provided by the generated data unit.
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kEmbeddedFileCount;

#ifndef TEXT_HYPHENATION_LANGUAGES_OPTION
#define TEXT_HYPHENATION_LANGUAGES_OPTION "all"
#endif
// A const at namespace scope has internal linkage by default; declaring it extern first lets other
// units link to the definition below.
extern const std::string_view kEmbeddedLanguagesOption;
constinit const std::string_view kEmbeddedLanguagesOption = TEXT_HYPHENATION_LANGUAGES_OPTION;

std::span<const EmbeddedFile> embeddedFiles() noexcept {
    return {kEmbeddedFiles, kEmbeddedFileCount};
}

namespace {

// Owns a zlib inflate stream for the duration of one call.
class Inflater {
  public:
    // If this throws, the destructor does not run, so `inflateEnd` is not called on a stream that
    // was never set up.
    Inflater() {
        // 16 + MAX_WBITS: a gzip header and trailer, nothing else.
        if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK)
            throw Error("gzip: cannot initialise the decompressor");
    }
    ~Inflater() { inflateEnd(&stream_); }
    // A copy would end the same zlib state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    z_stream& operator*() noexcept { return stream_; }

  private:
    z_stream stream_{};
};

}  // namespace

std::string gunzip(std::span<const unsigned char> member) {
    if (member.size() > UINT_MAX) throw Error("gzip: member too large");
    // The trailer's length field is only a hint for the first allocation.
    std::size_t hint = member.size() * 4;
    // 18 bytes are a bare gzip header (10) and trailer (8). Anything shorter has no length field
    // to read and keeps the fourfold guess.
    if (member.size() >= 18) {
        const unsigned char* t = member.data() + member.size() - 4;
        const std::size_t isize = std::size_t(t[0]) | std::size_t(t[1]) << 8 |
                                  std::size_t(t[2]) << 16 | std::size_t(t[3]) << 24;
        // Deflate expands by at most about 1032 to 1, so a damaged length field cannot ask for a
        // huge buffer: for a member of 100 bytes the hint stops at 103,264.
        hint = std::min<std::size_t>(isize, member.size() * 1032 + 64);
    }
    std::string out(std::max<std::size_t>(hint, 64), '\0');
    Inflater inflater;
    z_stream& z = *inflater;
    z.next_in = const_cast<Bytef*>(member.data());
    z.avail_in = static_cast<uInt>(member.size());
    std::size_t produced = 0;
    for (;;) {
        // The buffer starts at 64 bytes or more, so doubling makes room and each `inflate` call
        // below has space to write into.
        if (produced == out.size()) out.resize(out.size() * 2);
        const std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        z.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&z, Z_NO_FLUSH);
        produced += room - z.avail_out;
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        // With output space at hand, no progress and no input left can only mean that the member
        // is cut short.
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            throw Error("gzip: data ends before the end of the member");
        if (rc == Z_BUF_ERROR) continue;  // output full; the loop grows it
        throw Error(std::string("gzip: damaged data (") + (z.msg != nullptr ? z.msg : "error") +
                    ")");
    }
    // A second concatenated member is refused here too, since decoding stops at the end of the
    // first.
    if (z.avail_in != 0) throw Error("gzip: unexpected bytes after the member");
    out.resize(produced);
    return out;
}

namespace {

const EmbeddedFile* findFile(std::string_view name) noexcept {
    for (const EmbeddedFile& f : embeddedFiles())
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace

std::string readEmbeddedBytes(std::string_view name) {
    const EmbeddedFile* f = findFile(name);
    if (f == nullptr) throw Error("Could not find " + std::string(name));
    return gunzip(f->bytes);
}

std::u32string readEmbeddedFile(std::u32string_view name) {
    // Names are ASCII; anything else cannot match, but is still reported.
    std::string ascii;
    bool plain = true;
    for (char32_t c : name) {
        // The cast below keeps only the low byte, so U+0141 would become "A" and could match a
        // real file; the flag stops such a name before the lookup.
        if (c >= 0x80) plain = false;
        ascii.push_back(static_cast<char>(c));
    }
    if (!plain) throw Error("Could not find " + encodeUtf8(name));
    return decodeUtf8(readEmbeddedBytes(ascii));
}

}  // namespace Text::Hyphenation::detail
