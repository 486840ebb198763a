/*
 * Makes a copy of an EPUB in which XHTML documents listed in the package manifest are hyphenated,
 * from memory to memory or from file to file. Both entry points open the old book for reading and
 * a second archive with the same entries for writing, and hand the pair to rewrite. There prepare
 * finds the documents and swaps their entries for callback sources. Hyphenation waits until
 * zip_close pulls on those sources, so a failure then arises inside libzip and travels back
 * through Job::failure. Job, the Document states and the input archive must live until the output
 * is closed or discarded.
 */
#include "Text/Hyphenation/Epub.hpp"

#include <expat.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "Text/Hyphenation/Error.hpp"

namespace Text::Hyphenation {

namespace {

// 256 shifted left by 20 is 268,435,456 bytes. The limit also fits in an int, which XmlScan::run
// relies on when it passes a length to expat.
constexpr std::uint64_t kLargestDocument = std::uint64_t(256) << 20;
constexpr std::string_view kNs = "\x01";  // between a name's namespace and its local part
constexpr std::string_view kOpf = "http://www.idpf.org/2007/opf";
constexpr std::string_view kDc = "http://purl.org/dc/elements/1.1/";
constexpr std::string_view kContainer = "urn:oasis:names:tc:opendocument:xmlns:container";
constexpr std::string_view kXmlEnc = "http://www.w3.org/2001/04/xmlenc#";

// Builds a name in the form expat reports it when namespaces are on: namespace, separator, local
// part. The handlers in prepare compare against this, so the prefix a book happens to use does not
// matter.
std::string join(std::string_view a, std::string_view b) {
    std::string s(a);
    s += kNs;
    s += b;
    return s;
}

struct ZipDiscard {
    void operator()(zip_t* z) const noexcept { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ZipDiscard>;

std::string libzipMessage(zip_error_t* error) {
    // The text may belong to the error object, so it is copied before zip_error_fini releases it.
    std::string message = zip_error_strerror(error);
    zip_error_fini(error);
    return message;
}

[[noreturn]] void unreadable(zip_error_t* error) {
    throw Error("not a readable EPUB (zip archive): " + libzipMessage(error));
}

// The archive at `source`, which it takes over.
Zip openSource(zip_source_t* source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    zip_t* z = zip_open_from_source(source, flags | ZIP_CHECKCONS, &error);
    // On failure libzip has not taken the source, so it is released here. On success the archive
    // owns it, and callers must not free it again unless they hold a reference of their own.
    if (z == nullptr) {
        zip_source_free(source);
        unreadable(&error);
    }
    zip_error_fini(&error);
    return Zip(z);
}

Zip openBuffer(std::string_view bytes, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership with the caller: libzip reads straight from `bytes`, which must stay
    // alive and unchanged as long as the archive is open.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) unreadable(&error);
    zip_error_fini(&error);
    return openSource(source, flags);
}

Zip openFile(const std::string& path, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(path.c_str(), 0, -1, &error);
    if (source == nullptr) throw Error("cannot read " + path + ": " + libzipMessage(&error));
    zip_error_fini(&error);
    return openSource(source, flags);
}

// The inflated bytes of entry `index`, checked against its size and checksum.
std::string readEntry(zip_t* z, zip_uint64_t index, const std::string& name) {
    zip_stat_t st;
    if (zip_stat_index(z, index, 0, &st) != 0)
        throw Error("not a readable EPUB (zip archive): " + std::string(zip_strerror(z)));
    // An entry whose size is unknown is refused along with one that is too large, since the buffer
    // below is allocated from that number.
    if ((st.valid & ZIP_STAT_SIZE) == 0 || st.size > kLargestDocument)
        throw Error("the EPUB's " + name +
                    " inflates to more than 256 MiB; it is not read (a zip bomb?)");
    zip_file_t* file = zip_fopen_index(z, index, 0);
    if (file == nullptr)
        throw Error("cannot read the EPUB's " + name + ": " + std::string(zip_strerror(z)));
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, zip_fclose);
    // The one spare byte exposes an entry that is longer than announced. With a size of 10 the
    // buffer holds 11: after 10 bytes the next read still has room, and gives 0 at the true end or
    // makes `got` 11, which is refused. Without the spare byte that read would have length 0 and
    // look like the end.
    std::string bytes(std::size_t(st.size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, bytes.size() - got);
        if (n < 0) throw Error("the EPUB's " + name + " is damaged: " + zip_file_strerror(file));
        if (n == 0) break;
        got += std::size_t(n);
        if (got > st.size)
            throw Error("the EPUB's " + name +
                        " inflates to more than its header says; it is not read (a zip bomb?)");
    }
    if (got != st.size) throw Error("the EPUB's " + name + " is damaged: it is cut short");
    bytes.resize(got);
    return bytes;
}

// A small XML document read whole by expat: each element's start with its
// attributes, and the text of each element.
class XmlScan {
  public:
    using Attributes = const XML_Char**;
    std::function<void(std::string_view name, Attributes)> start;
    std::function<void(std::string_view name, const std::string& text)> end;

    // Parses the document in one call and throws Error if it is not well formed. The handlers run
    // during this call, on views that expat owns, so they must copy what they want to keep.
    void run(std::string_view xml, const std::string& what) {
        std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(
            XML_ParserCreateNS(nullptr, kNs[0]), XML_ParserFree);
        if (!parser) throw std::bad_alloc();
        XML_SetUserData(parser.get(), this);
        XML_SetElementHandler(
            parser.get(),
            [](void* self, const XML_Char* name, const XML_Char** attributes) {
                auto& s = *static_cast<XmlScan*>(self);
                // Text is gathered only since the latest tag, not for a whole subtree. In
                // <a>x<b>y</b>z</a> the end of b receives "y" and the end of a receives "z"; the
                // "x" is dropped. That suffices for elements that hold nothing but text.
                s.text_.clear();
                if (s.start) s.start(name, attributes);
            },
            [](void* self, const XML_Char* name) {
                auto& s = *static_cast<XmlScan*>(self);
                if (s.end) s.end(name, s.text_);
                s.text_.clear();
            });
        XML_SetCharacterDataHandler(parser.get(), [](void* self, const XML_Char* s, int n) {
            // Expat may deliver one run of text in several pieces, so they are appended rather
            // than assigned.
            static_cast<XmlScan*>(self)->text_.append(s, std::size_t(n));
        });
        // The size is tested first, so that the cast to int below cannot overflow. The final 1
        // marks the input as complete, which makes a document that stops early an error.
        if (xml.size() > kLargestDocument ||
            XML_Parse(parser.get(), xml.data(), int(xml.size()), 1) != XML_STATUS_OK)
            throw Error("the EPUB's " + what + " is not well-formed XML (line " +
                        std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " +
                        XML_ErrorString(XML_GetErrorCode(parser.get())) + ")");
    }

    // Expat passes names and values alternately, ended by a null pointer. A missing attribute and
    // an empty one both give an empty view. Unprefixed attributes have no namespace, so callers
    // pass the bare name without join.
    static std::string_view attribute(Attributes a, std::string_view name) {
        for (; *a != nullptr; a += 2)
            if (name == a[0]) return a[1];
        return {};
    }

  private:
    std::string text_;
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Setting bit 0x20 folds upper case to lower: 'F' becomes 'f' and gives 15. Digits have
    // already been handled above.
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') return (c | 0x20) - 'a' + 10;
    return -1;
}

// The archive name that `href` (a URL relative to the directory `base`)
// names; nothing where it leaves the archive.
std::optional<std::string> resolve(std::string_view base, std::string_view href) {
    // The fragment and query are cut before decoding, so an escaped %23 stays part of the name.
    // With base "OEBPS/" and href "../Text/ch%201.xhtml#p2", decoding leaves "../Text/ch 1.xhtml";
    // ".." then removes "OEBPS", and the result is "Text/ch 1.xhtml".
    href = href.substr(0, href.find_first_of("#?"));
    std::string decoded;
    for (std::size_t i = 0; i < href.size(); ++i) {
        // An escape that is cut short or has a bad digit is kept literally. Decoding comes before
        // the split into parts, so "%2e%2e" counts as ".." below.
        if (href[i] == '%' && i + 2 < href.size() && hexValue(href[i + 1]) >= 0 &&
            hexValue(href[i + 2]) >= 0) {
            decoded += char(hexValue(href[i + 1]) * 16 + hexValue(href[i + 2]));
            i += 2;
        } else {
            decoded += href[i];
        }
    }
    // An empty reference, which is also what a missing attribute yields, names nothing, and
    // neither does an absolute URL.
    if (decoded.empty() || decoded.find("://") != std::string::npos) return std::nullopt;
    // A leading slash means the root of the archive. Otherwise `base` is simply prepended, so it
    // must be empty or end in a slash.
    std::string path = decoded.front() == '/' ? decoded.substr(1) : std::string(base) + decoded;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at <= path.size();) {
        std::size_t slash = path.find('/', at);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(at, slash - at);
        if (part == "..") {
            // A ".." with no directory left to remove would climb above the root of the archive.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string name;
    for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
    return name;
}

// Whether an entry's name could write outside a directory it is unpacked in.
bool leavesTheBook(std::string_view name) {
    // Stricter than resolve: a ".." part is refused even where the path would end up inside, as in
    // "a/../b". Only whole parts count, so "a..b" passes. A backslash is refused because some
    // systems take it as a separator.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return true;
    for (std::size_t at = 0; at <= name.size();) {
        std::size_t slash = name.find('/', at);
        if (slash == std::string_view::npos) slash = name.size();
        if (name.substr(at, slash - at) == "..") return true;
        at = slash + 1;
    }
    return false;
}

// Compares whole words of a space-separated list: "nav" is found in "scripted nav" but not in
// "navigation". A trailing space leaves an empty last word, after which the loop ends.
bool hasToken(std::string_view list, std::string_view token) {
    for (std::size_t at = 0; at < list.size();) {
        while (at < list.size() && list[at] == ' ') ++at;
        std::size_t end = list.find(' ', at);
        if (end == std::string_view::npos) end = list.size();
        if (list.substr(at, end - at) == token) return true;
        at = end;
    }
    return false;
}

// One content document, hyphenated when the writer asks for its bytes, so
// that only one is in memory at a time.
struct Document {
    Document() { zip_error_init(&error); }
    // libzip is given the address of this object as callback state, so it must not be copied or
    // moved.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document() { zip_error_fini(&error); }

    zip_uint64_t index = 0;
    std::string name;
    // Also declares Job in the enclosing namespace; its definition follows below.
    struct Job* job = nullptr;
    bool deflate = false;  // stored deflated: `bytes` are its compressed form
    std::string bytes;
    // Outlives `bytes`: closing the source drops the bytes but keeps this, while `ready` says
    // whether they can be opened without hyphenating again.
    std::optional<std::size_t> size;   // of the hyphenated document, once known
    std::uint32_t crc = 0;             // and its checksum
    std::optional<std::time_t> mtime;  // the entry's time, kept
    bool ready = false;                // `bytes` holds it
    bool reported = false;             // what it could not hyphenate is told
    std::size_t at = 0;
    zip_error_t error;
};

// What the documents of one book share. The references and the input archive belong to the caller;
// `failure` carries an exception past libzip's C code.
struct Job {
    zip_t* in;
    const EpubOptions& options;
    EpubResult& result;
    std::optional<Language> language;  // the package's
    std::exception_ptr failure;
    std::string mimetype;  // the mimetype entry's bytes, where it is rewritten

    void hyphenate(Document& d) {
        // Works on a copy of the caller's options, so the settings forced for this book do not
        // reach the caller. The default language is the one prepare settled on, which may be none.
        HtmlOptions o = options.html;
        o.markup = Markup::Xhtml;
        o.encoding.clear();
        o.defaultLanguage = language;
        HtmlResult r = hyphenateHtml(readEntry(in, d.index, d.name), o);
        d.bytes = std::move(r.document);
        // A source opened again after being closed is hyphenated a second time. The findings are
        // recorded only the first time, so warnings do not appear twice.
        if (d.reported) return;
        d.reported = true;
        // The list also holds the package's own tag if that was unknown, so a document repeating
        // it adds nothing. The linear search keeps the tags in the order found.
        for (std::string& tag : r.unknownLanguages)
            if (std::find(result.unknownLanguages.begin(), result.unknownLanguages.end(), tag) ==
                result.unknownLanguages.end())
                result.unknownLanguages.push_back(std::move(tag));
        result.textWithoutLanguage |= r.textWithoutLanguage;
        if (!r.xmlError.empty())
            result.warnings.push_back(d.name + ": not well-formed XML (" + r.xmlError +
                                      "); read as HTML");
    }
};

// `bytes` deflated without a zlib header, as zip entries hold them.
std::string deflateRaw(const std::string& bytes) {
    z_stream z{};
    // The negative window size asks zlib for raw deflate data with a 32 KiB window, without header
    // or trailer. The checksum is therefore computed separately, in produce.
    if (deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    // deflateBound gives the worst-case length, so a single deflate call with Z_FINISH can
    // complete; a status other than Z_STREAM_END is treated as failure.
    std::string out(deflateBound(&z, uLong(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int status = deflate(&z, Z_FINISH);
    // Trims the buffer from the worst case to the bytes really written, before deflateEnd releases
    // the stream.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (status != Z_STREAM_END) throw Error("cannot write the EPUB: deflate failed");
    return out;
}

// The document's hyphenated bytes into `d.bytes`; false (the failure kept
// for the caller of zip_close) where that fails.
bool produce(Document& d) {
    // libzip calls this through a C callback, and an exception must not unwind through it. It is
    // stored in the job instead, and rewrite throws it again once zip_close has returned.
    try {
        d.job->hyphenate(d);
        // Size and checksum describe the uncompressed document, so both are taken before `bytes`
        // is replaced by its deflated form.
        d.size = d.bytes.size();
        if (d.deflate) {
            // Deflated here at zlib's usual level 6: libzip would take its
            // level 9, three times as slow for a few per cent.
            d.crc = std::uint32_t(
                crc32_z(0, reinterpret_cast<const Bytef*>(d.bytes.data()), d.bytes.size()));
            d.bytes = deflateRaw(d.bytes);
        }
        d.ready = true;
        return true;
    } catch (...) {
        // Only the first failure is kept, as later ones may merely follow from it. The generic
        // libzip code set next makes zip_close fail; its text is not what the user sees.
        if (!d.job->failure) d.job->failure = std::current_exception();
        zip_error_set(&d.error, ZIP_ER_INTERNAL, 0);
        return false;
    }
}

// The callback libzip drives for a replaced entry. STAT or OPEN produces the bytes, READ hands
// them out in pieces, and CLOSE drops them. A return of -1 sends libzip to the ERROR command for
// the details kept in d.error.
zip_int64_t documentSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    Document& d = *static_cast<Document*>(state);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            // Readable but not seekable: the bytes are handed out once from front to back, and
            // rewinding takes a new OPEN.
            return ZIP_SOURCE_SUPPORTS_READABLE;
        case ZIP_SOURCE_STAT: {
            // The size is told, so that the entry's headers need no room for
            // sizes beyond 4 GiB: the document is hyphenated here, just
            // before it is read, and its size kept.
            if (!d.size && !produce(d)) return -1;
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = *d.size;
            st->valid |= ZIP_STAT_SIZE;
            // Giving the deflate method together with the compressed size and checksum tells
            // libzip that the bytes it will read are already compressed. For other methods it
            // receives the plain text and compresses or stores it itself.
            if (d.deflate) {
                st->comp_size = d.bytes.size();
                st->comp_method = ZIP_CM_DEFLATE;
                st->crc = d.crc;
                st->valid |= ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            }
            if (d.mtime) {
                st->mtime = *d.mtime;
                st->valid |= ZIP_STAT_MTIME;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_OPEN:
            if (!d.ready && !produce(d)) return -1;
            // This opening uses up the bytes prepared by STAT. CLOSE will free them, so a later
            // OPEN must produce them anew.
            d.ready = false;
            d.at = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            // A return of 0 marks the end. With 10 bytes and a length of 4, the calls give 4, 4, 2
            // and 0.
            const std::size_t n = std::min<std::size_t>(length, d.bytes.size() - d.at);
            std::memcpy(data, d.bytes.data() + d.at, n);
            d.at += n;
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_CLOSE:
            // Swapping with an empty string frees the memory; clear() could keep the capacity, and
            // a long book would then hold the buffers of its finished documents.
            std::string().swap(d.bytes);
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&d.error, data, length);
        case ZIP_SOURCE_FREE:
            // Nothing to release: the Document belongs to the vector in rewrite.
            return 0;
        default:
            zip_error_set(&d.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// Reads the book in `in` and replaces the content documents of `out`, an
// archive of the same entries; `documents` keeps their sources' state.
void prepare(zip_t* in, zip_t* out, Job& job, std::vector<std::unique_ptr<Document>>& documents) {
    const zip_int64_t count = zip_get_num_entries(in, 0);
    // The whole archive is checked, not just the content documents, because the other entries are
    // carried into the new book too. An entry without a readable name counts as empty and is
    // refused.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(in, zip_uint64_t(i), 0);
        const std::string_view name = raw != nullptr ? raw : "";
        if (leavesTheBook(name))
            throw Error("the EPUB holds an entry whose name leaves the book: \"" +
                        std::string(name) + "\"");
    }
    // Positions are looked up in `in` but used for `out` as well. That holds because both start
    // with the same entries and replacing one keeps its index.
    auto entry = [&](const std::string& name) -> std::optional<zip_uint64_t> {
        const zip_int64_t at = zip_name_locate(in, name.c_str(), 0);
        if (at < 0) return std::nullopt;
        return zip_uint64_t(at);
    };

    // The mimetype entry: first, and stored.
    const auto mimetype = entry("mimetype");
    if (!mimetype) {
        job.result.warnings.push_back("the EPUB has no mimetype entry");
    } else {
        if (*mimetype != 0)
            job.result.warnings.push_back("the mimetype entry is not the first; its place is kept");
        zip_stat_t st;
        if (zip_stat_index(in, *mimetype, 0, &st) == 0 && st.comp_method != ZIP_CM_STORE) {
            // Rewritten stored, from bytes of a known size (so without the
            // extra fields that the container format forbids it).
            job.mimetype = readEntry(in, *mimetype, "mimetype");
            zip_source_t* source =
                zip_source_buffer(out, job.mimetype.data(), job.mimetype.size(), 0);
            if (source == nullptr || zip_file_replace(out, *mimetype, source, 0) != 0) {
                // Until zip_file_replace succeeds the source still belongs to this code;
                // afterwards it belongs to the archive.
                zip_source_free(source);
                throw Error("cannot write the EPUB: " + std::string(zip_strerror(out)));
            }
            zip_set_file_compression(out, *mimetype, ZIP_CM_STORE, 0);
            zip_file_extra_field_delete(out, *mimetype, ZIP_EXTRA_FIELD_ALL,
                                        ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
            if ((st.valid & ZIP_STAT_MTIME) != 0) zip_file_set_mtime(out, *mimetype, st.mtime, 0);
            job.result.warnings.push_back("the mimetype entry was compressed; it is stored now");
        }
    }

    // META-INF/container.xml names the package document.
    const auto container = entry("META-INF/container.xml");
    if (!container) throw Error("the EPUB has no META-INF/container.xml");
    std::string packageName;
    XmlScan scan;
    scan.start = [&](std::string_view name, XmlScan::Attributes a) {
        // The first rootfile with the right media type and a usable path wins; later ones are
        // ignored.
        if (packageName.empty() && name == join(kContainer, "rootfile") &&
            XmlScan::attribute(a, "media-type") == "application/oebps-package+xml")
            if (auto p = resolve("", XmlScan::attribute(a, "full-path"))) packageName = *p;
    };
    scan.run(readEntry(in, *container, "META-INF/container.xml"), "META-INF/container.xml");
    const auto package = packageName.empty() ? std::nullopt : entry(packageName);
    if (!package)
        throw Error("the EPUB has no package document" +
                    (packageName.empty() ? std::string(" (META-INF/container.xml names none)")
                                         : " (" + packageName + " is not in the archive)"));

    // The package: its manifest's XHTML documents and its language.
    const std::string base = packageName.substr(0, packageName.rfind('/') + 1);
    std::vector<std::string> contents;
    std::optional<std::string> language;
    // A fresh scanner drops the earlier handlers, which would otherwise still run on this
    // document.
    scan = XmlScan();
    scan.start = [&](std::string_view name, XmlScan::Attributes a) {
        if (name != join(kOpf, "item")) return;
        // Items that are not XHTML are passed over, and so is the navigation document, whose entry
        // stays as it was.
        if (XmlScan::attribute(a, "media-type") != "application/xhtml+xml" ||
            hasToken(XmlScan::attribute(a, "properties"), "nav"))
            return;
        if (auto n = resolve(base, XmlScan::attribute(a, "href")))
            contents.push_back(*n);
        else
            job.result.warnings.push_back("the manifest item \"" +
                                          std::string(XmlScan::attribute(a, "href")) +
                                          "\" is outside the book; it is left alone");
    };
    scan.end = [&](std::string_view name, const std::string& text) {
        // Only the first dc:language counts, even if it is empty.
        if (!language && name == join(kDc, "language")) language = text;
    };
    scan.run(readEntry(in, *package, packageName), packageName);
    // The caller's default applies only when the package has no language element. A tag that is
    // unknown or not included leaves the job without a language and is reported, rather than
    // having the text hyphenated by the rules of another one.
    if (language) {
        const std::string tag(language->begin(), language->end());
        const auto x = findLanguage(tag);
        if (x && languageIncluded(*x))
            job.language = *x;
        else if (!tag.empty())
            job.result.unknownLanguages.push_back(tag);
    } else {
        job.language = job.options.html.defaultLanguage;
    }

    // Encrypted content cannot be hyphenated.
    std::set<std::string> encrypted;
    if (const auto encryption = entry("META-INF/encryption.xml")) {
        scan = XmlScan();
        scan.start = [&](std::string_view name, XmlScan::Attributes a) {
            // These paths count from the root of the archive, not from the package's directory.
            // resolve puts them in the same form as the manifest names, so the two can be compared
            // directly.
            if (name == join(kXmlEnc, "CipherReference"))
                if (auto n = resolve("", XmlScan::attribute(a, "URI"))) encrypted.insert(*n);
        };
        scan.run(readEntry(in, *encryption, "META-INF/encryption.xml"), "META-INF/encryption.xml");
    }

    std::set<std::string> seen;
    for (const std::string& name : contents) {
        // A document listed twice in the manifest is replaced and reported once.
        if (!seen.insert(name).second) continue;
        if (encrypted.count(name) != 0)
            throw Error("the EPUB's content document " + name +
                        " is encrypted (META-INF/encryption.xml); the book cannot be hyphenated");
        const auto index = entry(name);
        if (!index) {
            job.result.warnings.push_back("the manifest's " + name + " is not in the archive");
            continue;
        }
        auto d = std::make_unique<Document>();
        d->index = *index;
        d->name = name;
        d->job = &job;
        zip_stat_t st;
        if (zip_stat_index(in, *index, 0, &st) != 0)
            throw Error("not a readable EPUB (zip archive): " + std::string(zip_strerror(in)));
        zip_source_t* source = zip_source_function(out, documentSource, d.get());
        if (source == nullptr || zip_file_replace(out, *index, source, 0) != 0) {
            zip_source_free(source);
            throw Error("cannot write the EPUB: " + std::string(zip_strerror(out)));
        }
        // The entry keeps its compression method.
        const zip_int32_t method = zip_compression_method_supported(st.comp_method, 1) != 0
                                       ? zip_int32_t(st.comp_method)
                                       : ZIP_CM_DEFLATE;
        // A method that libzip can read but not write has become deflate by now. This flag must
        // agree with the method set on the entry, since it decides whether the callback hands over
        // compressed bytes.
        d->deflate = method == ZIP_CM_DEFLATE;
        if ((st.valid & ZIP_STAT_MTIME) != 0) d->mtime = st.mtime;
        zip_set_file_compression(out, *index, method, 0);
        job.result.documents.push_back(name);
        // Moving the pointer leaves the Document where it is, so the address given to libzip stays
        // valid as the vector grows.
        documents.push_back(std::move(d));
    }
}

// Hyphenates the book in `in` into `out`, an archive of the same entries,
// and writes `out`; on a failure the stored exception, or libzip's message.
void rewrite(zip_t* in, Zip out, const EpubOptions& options, EpubResult& result) {
    Job job{in, options, result, std::nullopt, nullptr, {}};
    // The documents' states outlive the archive whose sources use them.
    std::vector<std::unique_ptr<Document>> documents;
    // A parameter can be destroyed after the local variables. Moving the archive into a local
    // declared after `job` and `documents` makes it go first, while the states its sources point
    // to still exist.
    Zip writing = std::move(out);
    prepare(in, writing.get(), job, documents);
    // The documents are hyphenated during this call. Only success frees the archive, hence the
    // release; on failure the destructor discards it and the changes are dropped.
    if (zip_close(writing.get()) == 0) {  // which frees the archive
        (void)writing.release();
        return;
    }
    // The stored exception comes first because it holds the real cause, while libzip knows only
    // its generic error.
    if (job.failure) std::rethrow_exception(job.failure);
    throw Error("cannot write the EPUB: " + std::string(zip_strerror(writing.get())));
}

}  // namespace

EpubResult hyphenateEpub(std::string_view book, const EpubOptions& options) {
    EpubResult result;
    if (book.empty()) throw Error("not a readable EPUB (zip archive): it is empty");
    Zip in = openBuffer(book, ZIP_RDONLY);
    // The new book: the same archive, written into a buffer of its own.
    zip_error_t error;
    zip_error_init(&error);
    // (libzip owns the bytes it rewrites: a copy made with malloc, which it
    // releases with free.)
    void* copy = std::malloc(book.size() + 1);
    if (copy == nullptr) throw std::bad_alloc();
    std::memcpy(copy, book.data(), book.size());
    // The 1 hands the copy to libzip, so it is freed by hand only if no source could be made.
    zip_source_t* target = zip_source_buffer_create(copy, book.size(), 1, &error);
    if (target == nullptr) {
        std::free(copy);
        unreadable(&error);
    }
    zip_error_fini(&error);
    // Closing the archive gives up its reference to the source. This second one, held by `keep`,
    // lets the new bytes be read back afterwards, and is also released if opening or rewriting
    // throws.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> keep(target, zip_source_free);
    rewrite(in.get(), openSource(target, 0), options, result);
    // Seeking to the end makes the position there the length of the new book; the source is then
    // rewound and read in one go.
    if (zip_source_open(target) != 0 || zip_source_seek(target, 0, SEEK_END) != 0)
        throw Error("cannot write the EPUB: " + libzipMessage(zip_source_error(target)));
    const zip_int64_t size = zip_source_tell(target);
    zip_source_seek(target, 0, SEEK_SET);
    result.book.resize(std::size_t(size < 0 ? 0 : size));
    const zip_int64_t read = zip_source_read(target, result.book.data(), result.book.size());
    zip_source_close(target);
    if (read != size) throw Error("cannot write the EPUB: the new book cannot be read back");
    return result;
}

// The file counterpart of hyphenateEpub. The new book goes to `output` and result.book stays
// empty. The output's name changes hands only in the final rename, so a failure before that leaves
// an existing file there untouched.
EpubResult hyphenateEpubFile(const std::string& input, const std::string& output,
                             const EpubOptions& options) {
    EpubResult result;
    Zip in = openFile(input, ZIP_RDONLY);
    // The new book starts as a copy of the old one beside the output, is
    // changed in place, and then takes the output's name.
    std::string temporary = output + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw Error("cannot write " + output + ": " + std::strerror(errno));
    ::close(fd);
    // Deletes the temporary file when an exception leaves the function, until its path is cleared
    // at the end.
    struct Remove {
        std::string path;
        ~Remove() {
            if (!path.empty()) ::unlink(path.c_str());
        }
    } remove{temporary};
    std::error_code error;
    std::filesystem::copy_file(input, temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) throw Error("cannot write " + output + ": " + error.message());
    // mkstemp makes the file private to its owner, so it is given the mode an ordinary new file
    // would have. The mask can be read only by setting it, hence the two calls. A mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(temporary.c_str(), 0666 & ~mask);
    rewrite(in.get(), openFile(temporary, 0), options, result);
    if (::rename(temporary.c_str(), output.c_str()) != 0)
        throw Error("cannot write " + output + ": " + std::strerror(errno));
    // The temporary name is gone after the rename, so the destructor must have nothing left to
    // delete.
    remove.path.clear();
    return result;
}

}  // namespace Text::Hyphenation
