// The XML reading of a document, by expat: its events carry the byte offset
// and length of their source, so that each character of text is placed
// exactly, every character reference included.
#include <expat.h>

#include <map>
#include <memory>
#include <string>

#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Markup.hpp"

namespace Text::Hyphenation::detail {

namespace {

constexpr char kSeparator = '\x01';  // between a name's namespace and its local part
constexpr std::string_view kXmlLang = "http://www.w3.org/XML/1998/namespace\x01lang";
constexpr std::size_t kMaxNesting = 1024;  // as the HTML reading: deeper elements are left alone

struct ParserDeleter {
    void operator()(XML_ParserStruct* p) const noexcept { XML_ParserFree(p); }
};

class XmlReader {
  public:
    XmlReader(std::string_view document, MarkupWalker& walker)
        : document_(document), walker_(walker) {}

    bool run(std::string& error) {
        // The encoding is given, so that a declaration cannot override it:
        // the caller has made the document UTF-8.
        parser_.reset(XML_ParserCreateNS("UTF-8", kSeparator));
        if (!parser_) throw std::bad_alloc();
        XML_Parser p = parser_.get();
        XML_SetUserData(p, this);
        XML_SetElementHandler(p, &XmlReader::start, &XmlReader::end);
        XML_SetCharacterDataHandler(p, &XmlReader::characters);
        XML_SetCdataSectionHandler(p, &XmlReader::cdataStart, &XmlReader::cdataEnd);
        XML_SetCommentHandler(p, &XmlReader::comment);
        XML_SetProcessingInstructionHandler(p, &XmlReader::instruction);
        // XHTML's named references (&nbsp;, &eacute;, ...) are declared by
        // its DTD, which is never fetched: as if a DTD were there, an
        // undeclared reference is reported, and read as HTML reads it.
        XML_UseForeignDTD(p, XML_TRUE);
        XML_SetSkippedEntityHandler(p, &XmlReader::skipped);
        // Fed in pieces whose sizes fit expat's int.
        constexpr std::size_t kPiece = std::size_t(1) << 30;
        std::string_view rest = document_;
        do {
            const std::string_view piece = rest.substr(0, kPiece);
            rest.remove_prefix(piece.size());
            if (XML_Parse(p, piece.data(), int(piece.size()), rest.empty()) != XML_STATUS_OK) {
                error = "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ", column " +
                        std::to_string(XML_GetCurrentColumnNumber(p) + 1) + ": " +
                        XML_ErrorString(XML_GetErrorCode(p));
                return false;
            }
        } while (!rest.empty());
        return true;
    }

  private:
    static XmlReader& self(void* data) { return *static_cast<XmlReader*>(data); }

    // The source of the current event: its offset and length.
    std::pair<std::size_t, std::size_t> here() const {
        const XML_Index at = XML_GetCurrentByteIndex(parser_.get());
        const int count = XML_GetCurrentByteCount(parser_.get());
        if (at < 0 || count < 0 || std::size_t(at) > document_.size() ||
            std::size_t(count) > document_.size() - std::size_t(at))
            return {document_.size(), 0};
        return {std::size_t(at), std::size_t(count)};
    }

    static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
        XmlReader& r = self(data);
        if (++r.depth_ > kMaxNesting) {
            if (r.depth_ == kMaxNesting + 1) r.walker_.open({false, true}, nullptr, {});
            return;
        }
        const std::string_view full = name;
        const std::size_t cut = full.find(kSeparator);
        ElementKind kind;
        if (cut == std::string_view::npos || full.substr(0, cut) == kXhtmlNamespace)
            kind = htmlElementKind(cut == std::string_view::npos ? full : full.substr(cut + 1));
        else
            kind = {false, true};  // svg, MathML, other vocabularies
        std::string_view lang, xmlLang, classes;
        bool hasLang = false, hasXmlLang = false;
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            const std::string_view attr = a[0];
            if (attr == kXmlLang) {
                xmlLang = a[1];
                hasXmlLang = true;
            } else if (attr == "lang") {
                lang = a[1];
                hasLang = true;
            } else if (attr == "class") {
                classes = a[1];
            }
        }
        const std::string_view* language = hasXmlLang ? &xmlLang
                                           : hasLang
                                               ? &lang
                                               : static_cast<const std::string_view*>(nullptr);
        r.walker_.open(kind, language, classes);
    }

    static void end(void* data, const XML_Char*) {
        XmlReader& r = self(data);
        if (r.depth_-- > kMaxNesting + 1) return;
        r.walker_.close();
    }

    static void characters(void* data, const XML_Char* s, int length) {
        XmlReader& r = self(data);
        if (r.depth_ > kMaxNesting) return;
        if (r.cdata_) return;  // a CDATA section is left alone
        const auto [at, count] = r.here();
        if (count == 0) {  // the replacement text of an entity declared in the document
            r.walker_.boundary();
            return;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(r.document_.data());
        if (bytes[at] == '&') {
            // A reference: the character it stands for; an entity that
            // stands for more is one character that is no letter, told once.
            if (at == r.lastReference_) return;
            r.lastReference_ = at;
            char32_t cp = 0;
            const auto* decoded = reinterpret_cast<const unsigned char*>(s);
            const std::size_t n = decodeOne(decoded, std::size_t(length), 0, cp);
            r.walker_.character(n == std::size_t(length) ? cp : char32_t(0xFFFC), at);
            return;
        }
        // Plain text: the source itself, which expat has checked is UTF-8
        // (a carriage return stands as itself, white space as the line feed
        // that expat makes of it).
        const std::size_t end = at + count;
        for (std::size_t k = at; k < end;) {
            char32_t cp = 0;
            const std::size_t n = decodeOne(bytes, end, k, cp);
            r.walker_.character(cp, k);
            k += n;
        }
    }

    static void skipped(void* data, const XML_Char* name, int parameter) {
        XmlReader& r = self(data);
        if (parameter != 0 || r.depth_ > kMaxNesting || r.depth_ == 0) return;
        const auto [at, count] = r.here();
        if (count == 0 || r.cdata_) return;
        auto it = r.named_.find(name);
        if (it == r.named_.end()) it = r.named_.emplace(name, htmlNamedReference(name)).first;
        const std::string& decoded = it->second;
        char32_t cp = 0xFFFC;  // unknown, or more than one character
        if (!decoded.empty()) {
            char32_t first = 0;
            const auto* d = reinterpret_cast<const unsigned char*>(decoded.data());
            if (decodeOne(d, decoded.size(), 0, first) == decoded.size()) cp = first;
        }
        r.walker_.character(cp, at);
    }

    static void cdataStart(void* data) {
        XmlReader& r = self(data);
        r.walker_.boundary();
        r.cdata_ = true;
    }
    static void cdataEnd(void* data) {
        XmlReader& r = self(data);
        r.cdata_ = false;
        r.walker_.segment();
    }
    // Comments and processing instructions: a word may go on across them,
    // but is not hyphenated.
    static void comment(void* data, const XML_Char*) { self(data).walker_.segment(); }
    static void instruction(void* data, const XML_Char*, const XML_Char*) {
        self(data).walker_.segment();
    }

    std::string_view document_;
    MarkupWalker& walker_;
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
    std::map<std::string, std::string, std::less<>> named_;  // named references seen
    std::size_t depth_ = 0;
    std::size_t lastReference_ = std::string_view::npos;
    bool cdata_ = false;
};

}  // namespace

bool walkXml(std::string_view document, MarkupWalker& walker, std::string& error) {
    return XmlReader(document, walker).run(error);
}

}  // namespace Text::Hyphenation::detail
