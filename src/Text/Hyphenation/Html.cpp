#include "Text/Hyphenation/Html.hpp"

#include <gumbo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_set>
#include <utility>

#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Ascii.hpp"
#include "Text/Hyphenation/detail/Encoding.hpp"
#include "Text/Hyphenation/detail/Markup.hpp"
#include "Text/Hyphenation/detail/RunningText.hpp"

namespace Text::Hyphenation {

namespace {

// The parser's memory: blocks of a few size classes, reused when the parser
// frees them, and released all at once at the end. The tree is never torn
// down node by node, so no document, however deeply nested, makes a deep
// recursion when it is released.
class ParseArena {
  public:
    ParseArena() = default;
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;
    ~ParseArena() {
        for (void* chunk : chunks_) std::free(chunk);
        for (void* big : big_) std::free(big);
    }

    static void* allocate(void* self, std::size_t size) {
        return static_cast<ParseArena*>(self)->allocate(size);
    }
    static void deallocate(void* self, void* p) { static_cast<ParseArena*>(self)->deallocate(p); }

  private:
    static constexpr std::size_t kHeader = 16;    // keeps blocks 16-byte aligned
    static constexpr std::size_t kBigClass = 20;  // 1 MiB and more: a block of its own
    static constexpr std::size_t kChunk = std::size_t(4) << 20;

    void* allocate(std::size_t size) {
        std::size_t cls = 4;  // 16 bytes at least
        while ((std::size_t(1) << cls) < size + kHeader) ++cls;
        unsigned char* block;
        if (cls >= kBigClass) {
            block = static_cast<unsigned char*>(std::malloc(size + kHeader));
            if (block == nullptr) throw std::bad_alloc();
            big_.insert(block);
        } else if (free_[cls] != nullptr) {
            block = free_[cls];
            std::memcpy(&free_[cls], block + kHeader, sizeof(unsigned char*));
        } else {
            const std::size_t bytes = std::size_t(1) << cls;
            if (left_ < bytes) {
                current_ = static_cast<unsigned char*>(std::malloc(kChunk));
                if (current_ == nullptr) throw std::bad_alloc();
                chunks_.push_back(current_);
                left_ = kChunk;
            }
            block = current_;
            current_ += bytes;
            left_ -= bytes;
        }
        std::memcpy(block, &cls, sizeof cls);
        return block + kHeader;
    }
    void deallocate(void* p) {
        if (p == nullptr) return;
        unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
        std::size_t cls;
        std::memcpy(&cls, block, sizeof cls);
        if (cls >= kBigClass) {
            big_.erase(block);
            std::free(block);
            return;
        }
        std::memcpy(block + kHeader, &free_[cls], sizeof(unsigned char*));
        free_[cls] = block;
    }

    std::vector<void*> chunks_;
    std::unordered_set<void*> big_;
    unsigned char* free_[kBigClass] = {};
    unsigned char* current_ = nullptr;
    std::size_t left_ = 0;
};

// The parse tree's elements and text nodes, in document order, to the walk.
class GumboReader {
  public:
    GumboReader(std::string_view document, detail::MarkupWalker& walker)
        : document_(document), walker_(walker) {}

    void run(const GumboNode* root) {
        struct Frame {
            const GumboNode* node;
            std::size_t next;  // the next child to visit
        };
        std::vector<Frame> stack;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            const GumboVector& children = f.node->type == GUMBO_NODE_DOCUMENT
                                              ? f.node->v.document.children
                                              : f.node->v.element.children;
            if (f.next == children.length) {
                if (f.node->type != GUMBO_NODE_DOCUMENT) walker_.close();
                stack.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children.data[f.next++]);
            switch (child->type) {
                case GUMBO_NODE_ELEMENT:
                case GUMBO_NODE_TEMPLATE: {
                    const GumboElement& e = child->v.element;
                    detail::ElementKind kind =
                        detail::htmlElementKind(gumbo_normalized_tagname(e.tag));
                    kind.locked = kind.locked || e.tag_namespace != GUMBO_NAMESPACE_HTML;
                    const GumboAttribute* lang = gumbo_get_attribute(&e.attributes, "xml:lang");
                    if (lang == nullptr) lang = gumbo_get_attribute(&e.attributes, "lang");
                    const GumboAttribute* classes = gumbo_get_attribute(&e.attributes, "class");
                    const std::string_view langValue = lang != nullptr ? lang->value : "";
                    walker_.open(kind, lang != nullptr ? &langValue : nullptr,
                                 classes != nullptr ? classes->value : "");
                    stack.push_back({child, 0});
                    break;
                }
                case GUMBO_NODE_TEXT:
                case GUMBO_NODE_WHITESPACE:
                    text(child->v.text);
                    break;
                case GUMBO_NODE_CDATA:
                    walker_.boundary();
                    break;
                default:  // comments: a word may go on across them
                    break;
            }
        }
    }

  private:
    void text(const GumboText& t) {
        const char* data = t.original_text.data;
        const std::size_t length = t.original_text.length;
        // Only text that stands in the document, after what came before (a
        // parser may move text, as it does out of tables), is touched.
        if (data < document_.data() || length > document_.size() ||
            std::size_t(data - document_.data()) > document_.size() - length ||
            std::size_t(data - document_.data()) < done_) {
            walker_.boundary();
            return;
        }
        const std::size_t start = std::size_t(data - document_.data());
        const std::size_t end = start + length;
        detail::walkText(walker_, document_, start, end,
                         t.text != nullptr ? std::string_view(t.text) : "");
        done_ = end;
    }

    std::string_view document_;
    detail::MarkupWalker& walker_;
    std::size_t done_ = 0;  // the end of the last text node read
};

// A parse with the arena as the parser's memory; the arena releases the tree.
GumboOutput* parseHtml(ParseArena& arena, std::string_view document) {
    GumboOptions parse = kGumboDefaultOptions;
    parse.allocator = &ParseArena::allocate;
    parse.deallocator = &ParseArena::deallocate;
    parse.userdata = &arena;
    parse.max_errors = 0;  // errors are not reported; malformed markup is read as browsers read it
    return gumbo_parse_with_options(&parse, document.data(), document.size());
}

}  // namespace

namespace detail {

void walkHtml(std::string_view document, MarkupWalker& walker) {
    ParseArena arena;
    // The parser reads the document with its over-deep elements blanked; the
    // offsets of its text are those of the document.
    const std::optional<std::string> flat = flattenDeepNesting(document);
    const std::string_view parsed = flat ? std::string_view(*flat) : document;
    GumboReader(parsed, walker).run(parseHtml(arena, parsed)->document);
}

std::string htmlNamedReference(std::string_view name) {
    const std::string source = "<p>&" + std::string(name) + ";";
    ParseArena arena;
    const GumboNode* node = parseHtml(arena, source)->root;
    // html > body > p > text
    for (int depth = 0; depth < 2; ++depth) {
        const GumboVector& children = node->v.element.children;
        if (children.length == 0) return {};
        node = static_cast<const GumboNode*>(children.data[children.length - 1]);
        if (node->type != GUMBO_NODE_ELEMENT) return {};
    }
    const GumboVector& text = node->v.element.children;
    if (text.length != 1) return {};
    const auto* t = static_cast<const GumboNode*>(text.data[0]);
    if (t->type != GUMBO_NODE_TEXT || t->v.text.text == nullptr) return {};
    const std::string decoded = t->v.text.text;
    return decoded == source.substr(3) ? std::string() : decoded;
}

}  // namespace detail

HtmlResult hyphenateHtml(std::string_view source, const HtmlOptions& options) {
    // The readers see the document in UTF-8; the breaks go back to the
    // source's bytes.
    const detail::DecodedDocument decoded(source, options.encoding);
    const std::string_view document = decoded.text();
    HtmlResult result;
    std::vector<std::size_t> breaks;
    bool read = false;
    if (options.markup == Markup::Xhtml ||
        (options.markup == Markup::Detect && detail::looksLikeXml(document))) {
        detail::MarkupWalker walker(options, result);
        std::string error;
        if (detail::walkXml(document, walker, error)) {
            breaks = walker.finish();
            result.markup = Markup::Xhtml;
            read = true;
        } else {
            result = HtmlResult{};  // what the XML reading found so far is void
            result.xmlError = std::move(error);
        }
    }
    if (!read) {
        detail::MarkupWalker walker(options, result);
        detail::walkHtml(document, walker);
        breaks = walker.finish();
        result.markup = Markup::Html;
    }
    result.encoding = decoded.encoding();
    const std::string separator =
        decoded.encode(options.text.separator, result.markup == Markup::Xhtml);
    result.document.reserve(source.size() + breaks.size() * separator.size());
    std::size_t from = 0;
    for (std::size_t b : breaks) {
        if (!decoded.canBreakAt(b)) continue;
        const std::size_t at = decoded.sourceOffset(b);
        result.document.append(source, from, at - from);
        result.document.append(separator);
        from = at;
    }
    result.document.append(source, from, std::string_view::npos);
    return result;
}

}  // namespace Text::Hyphenation
