/*
 * Turns a document in a named or detected encoding into UTF-8 and maps positions in that text back
 * to bytes of the source. The constructor settles the label, from the caller, a byte order mark,
 * the XML declaration, a meta tag or the UTF-8 default, in that order, and then decodes through
 * iconv. It fills two parallel arrays, the start of each character in the text and in the source,
 * which `sourceOffset` and `canBreakAt` search. `encode` goes the other way, giving a separator in
 * the source's encoding. A UTF-8 document skips conversion and needs no arrays.
 */
#include "Text/Hyphenation/detail/Encoding.hpp"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/Ascii.hpp"

namespace Text::Hyphenation::detail {

namespace {

// An encoding as pages name it: its name, the converter's name for it, and
// whether each byte is one character.
struct Encoding {
    // What the document reports as its encoding. It can differ from the converter's name:
    // ISO-8859-8-I is converted as ISO-8859-8, and GBK as GB18030.
    std::string_view name;
    std::string_view iconv;
    // Where true, the constructor decodes through a table of 256 entries instead of calling iconv
    // for each character.
    bool singleByte;
    std::string_view labels;  // space-separated, lower case
};

// The labels that browsers know (the WHATWG Encoding Standard's table), each
// to the encoding that browsers decode by; ISO-8859-1 and ASCII, for
// example, are read as windows-1252.
constexpr Encoding kEncodings[] = {
    {"UTF-8", "UTF-8", false,
     "unicode-1-1-utf-8 unicode11utf8 unicode20utf8 utf-8 utf8 x-unicode20utf8"},
    {"IBM866", "IBM866", true, "866 cp866 csibm866 ibm866"},
    {"ISO-8859-2", "ISO-8859-2", true,
     "csisolatin2 iso-8859-2 iso-ir-101 iso8859-2 iso88592 iso_8859-2 iso_8859-2:1987 l2 latin2"},
    {"ISO-8859-3", "ISO-8859-3", true,
     "csisolatin3 iso-8859-3 iso-ir-109 iso8859-3 iso88593 iso_8859-3 iso_8859-3:1988 l3 latin3"},
    {"ISO-8859-4", "ISO-8859-4", true,
     "csisolatin4 iso-8859-4 iso-ir-110 iso8859-4 iso88594 iso_8859-4 iso_8859-4:1988 l4 latin4"},
    {"ISO-8859-5", "ISO-8859-5", true,
     "csisolatincyrillic cyrillic iso-8859-5 iso-ir-144 iso8859-5 iso88595 iso_8859-5 "
     "iso_8859-5:1988"},
    {"ISO-8859-6", "ISO-8859-6", true,
     "arabic asmo-708 csiso88596e csiso88596i csisolatinarabic ecma-114 iso-8859-6 iso-8859-6-e "
     "iso-8859-6-i iso-ir-127 iso8859-6 iso88596 iso_8859-6 iso_8859-6:1987"},
    {"ISO-8859-7", "ISO-8859-7", true,
     "csisolatingreek ecma-118 elot_928 greek greek8 iso-8859-7 iso-ir-126 iso8859-7 iso88597 "
     "iso_8859-7 iso_8859-7:1987 sun_eu_greek"},
    {"ISO-8859-8", "ISO-8859-8", true,
     "csiso88598e csisolatinhebrew hebrew iso-8859-8 iso-8859-8-e iso-ir-138 iso8859-8 iso88598 "
     "iso_8859-8 iso_8859-8:1988 visual"},
    {"ISO-8859-8-I", "ISO-8859-8", true, "csiso88598i iso-8859-8-i logical"},
    {"ISO-8859-10", "ISO-8859-10", true,
     "csisolatin6 iso-8859-10 iso-ir-157 iso8859-10 iso885910 l6 latin6"},
    {"ISO-8859-13", "ISO-8859-13", true, "iso-8859-13 iso8859-13 iso885913"},
    {"ISO-8859-14", "ISO-8859-14", true, "iso-8859-14 iso8859-14 iso885914"},
    {"ISO-8859-15", "ISO-8859-15", true,
     "csisolatin9 iso-8859-15 iso8859-15 iso885915 iso_8859-15 l9"},
    {"ISO-8859-16", "ISO-8859-16", true, "iso-8859-16"},
    {"KOI8-R", "KOI8-R", true, "cskoi8r koi koi8 koi8-r koi8_r"},
    {"KOI8-U", "KOI8-U", true, "koi8-ru koi8-u"},
    {"macintosh", "MACINTOSH", true, "csmacintosh mac macintosh x-mac-roman"},
    {"windows-874", "CP874", true, "dos-874 iso-8859-11 iso8859-11 iso885911 tis-620 windows-874"},
    {"windows-1250", "CP1250", true, "cp1250 windows-1250 x-cp1250"},
    {"windows-1251", "CP1251", true, "cp1251 windows-1251 x-cp1251"},
    {"windows-1252", "CP1252", true,
     "ansi_x3.4-1968 ascii cp1252 cp819 csisolatin1 ibm819 iso-8859-1 iso-ir-100 iso8859-1 "
     "iso88591 iso_8859-1 iso_8859-1:1987 l1 latin1 us-ascii windows-1252 x-cp1252"},
    {"windows-1253", "CP1253", true, "cp1253 windows-1253 x-cp1253"},
    {"windows-1254", "CP1254", true,
     "cp1254 csisolatin5 iso-8859-9 iso-ir-148 iso8859-9 iso88599 iso_8859-9 iso_8859-9:1989 l5 "
     "latin5 windows-1254 x-cp1254"},
    {"windows-1255", "CP1255", true, "cp1255 windows-1255 x-cp1255"},
    {"windows-1256", "CP1256", true, "cp1256 windows-1256 x-cp1256"},
    {"windows-1257", "CP1257", true, "cp1257 windows-1257 x-cp1257"},
    {"windows-1258", "CP1258", true, "cp1258 windows-1258 x-cp1258"},
    {"x-mac-cyrillic", "MAC-CYRILLIC", true, "x-mac-cyrillic x-mac-ukrainian"},
    {"GBK", "GB18030", false,
     "chinese csgb2312 csiso58gb231280 gb2312 gb_2312 gb_2312-80 gbk iso-ir-58 x-gbk"},
    {"gb18030", "GB18030", false, "gb18030"},
    {"Big5", "BIG5-HKSCS", false, "big5 big5-hkscs cn-big5 csbig5 x-x-big5"},
    {"EUC-JP", "EUC-JP", false, "cseucpkdfmtjapanese euc-jp x-euc-jp"},
    {"ISO-2022-JP", "ISO-2022-JP", false, "csiso2022jp iso-2022-jp"},
    {"Shift_JIS", "CP932", false,
     "csshiftjis ms932 ms_kanji shift-jis shift_jis sjis windows-31j x-sjis"},
    {"EUC-KR", "CP949", false,
     "cseuckr csksc56011987 euc-kr iso-ir-149 korean ks_c_5601-1987 ks_c_5601-1989 ksc5601 "
     "ksc_5601 windows-949"},
    {"UTF-16BE", "UTF-16BE", false, "unicodefffe utf-16be"},
    {"UTF-16LE", "UTF-16LE", false,
     "csunicode iso-10646-ucs-2 ucs-2 unicode unicodefeff utf-16 utf-16le"},
};

// Compares whole labels, ignoring case, and returns a pointer into the static table, or null for
// an unknown label. An empty label matches nothing, as the lists hold no empty entry. The caller
// trims white space first.
const Encoding* knownEncoding(std::string_view label) {
    for (const Encoding& e : kEncodings) {
        for (std::string_view rest = e.labels; !rest.empty();) {
            const std::size_t space = rest.find(' ');
            if (equalsIgnoringCase(rest.substr(0, space), label)) return &e;
            // After the last label `find` gives npos, so the list becomes empty and the inner loop
            // ends.
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
    }
    return nullptr;
}

// The value of a `name=value` pair at `at` (quoted or not), past it.
std::string_view valueAt(std::string_view s, std::size_t& at) {
    while (at < s.size() && isMarkupSpace(s[at])) ++at;
    if (at < s.size() && (s[at] == '"' || s[at] == '\'')) {
        const char quote = s[at++];
        const std::size_t end = s.find(quote, at);
        const std::size_t stop = end == std::string_view::npos ? s.size() : end;
        const std::string_view value = s.substr(at, stop - at);
        // Steps past the closing quote. Without one the value runs to the end of the input, and
        // `at` stops there rather than one past it.
        at = stop + (end == std::string_view::npos ? 0 : 1);
        return value;
    }
    // An unquoted value also ends at ";" so that further Content-Type parameters stay out of it,
    // and at ">" so that the tag's end is left for the caller to see.
    const std::size_t from = at;
    while (at < s.size() && !isMarkupSpace(s[at]) && s[at] != '>' && s[at] != ';') ++at;
    return s.substr(from, at - from);
}

// The charset that a Content-Type value names ("text/html; charset=x").
std::optional<std::string_view> charsetOfContentType(std::string_view content) {
    // A "charset" without "=" or with an empty value does not end the search. In "text/html;
    // charset=koi8-r" the word is found at 11, "=" at 18, and the value is "koi8-r".
    for (std::size_t at = 0; at + 7 <= content.size(); ++at) {
        if (!equalsIgnoringCase(content.substr(at, 7), "charset")) continue;
        std::size_t k = at + 7;
        while (k < content.size() && isMarkupSpace(content[k])) ++k;
        if (k >= content.size() || content[k] != '=') continue;
        ++k;
        const std::string_view value = valueAt(content, k);
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

// The encoding that the XML declaration names, if the document has one.
std::optional<std::string_view> xmlDeclaration(std::string_view doc) {
    // The size is checked before `doc[5]` is read, and the white space there keeps
    // "<?xml-stylesheet" from passing as a declaration.
    if (!doc.starts_with("<?xml") || doc.size() < 6 || !isMarkupSpace(doc[5])) return std::nullopt;
    const std::size_t end = doc.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    // Cutting at "?>" keeps the search, and an unclosed quote in `valueAt`, from running into the
    // document's body.
    const std::string_view decl = doc.substr(0, end);
    for (std::size_t at = decl.find("encoding"); at != std::string_view::npos;
         at = decl.find("encoding", at + 8)) {
        std::size_t k = at + 8;
        while (k < decl.size() && isMarkupSpace(decl[k])) ++k;
        if (k >= decl.size() || decl[k] != '=') continue;
        ++k;
        const std::string_view value = valueAt(decl, k);
        if (!value.empty()) return value;
    }
    return std::string_view("UTF-8");  // a declaration without an encoding: UTF-8
}

// A browser's look at the first 1,024 bytes for <meta charset> or the
// http-equiv form.
std::optional<std::string_view> metaCharset(std::string_view doc) {
    constexpr std::size_t kPrescan = 1024;
    // The limit applies to where a tag starts: one that opens before byte 1,024 is still read to
    // its end beyond it.
    for (std::size_t at = 0; at < doc.size() && at < kPrescan;) {
        if (doc[at] != '<') {
            ++at;
            continue;
        }
        if (doc.substr(at, 4) == "<!--") {
            const std::size_t end = doc.find("-->", at + 4);
            // An unclosed comment swallows the rest of the document, so no later tag counts and
            // the caller falls back to UTF-8.
            if (end == std::string_view::npos) return std::nullopt;
            at = end + 3;
            continue;
        }
        // The character after the name must be white space or "/", so "<metadata>" is treated as
        // another tag.
        const bool meta = equalsIgnoringCase(doc.substr(at, 5), "<meta") && at + 5 < doc.size() &&
                          (isMarkupSpace(doc[at + 5]) || doc[at + 5] == '/');
        if (!meta) {
            // Another tag: its attributes may hold ">" only in quotes.
            std::size_t k = at + 1;
            while (k < doc.size() && doc[k] != '>') {
                if (doc[k] == '"' || doc[k] == '\'') {
                    // Jumps to the same kind of quote, so that in title="it's > that" neither the
                    // apostrophe nor the ">" ends anything. An unclosed quote gives up the whole
                    // scan.
                    const std::size_t close = doc.find(doc[k], k + 1);
                    if (close == std::string_view::npos) return std::nullopt;
                    k = close;
                }
                ++k;
            }
            at = k + 1;
            continue;
        }
        std::size_t k = at + 5;
        std::optional<std::string_view> charset, content;
        bool pragma = false;
        // Each round reads one attribute, with or without a value. The first `charset` and the
        // first `content` are kept, while a later `http-equiv` replaces an earlier one. The
        // decision waits for the tag's end because the attributes may come in any order.
        while (k < doc.size() && doc[k] != '>') {
            while (k < doc.size() && (isMarkupSpace(doc[k]) || doc[k] == '/')) ++k;
            const std::size_t nameFrom = k;
            while (k < doc.size() && !isMarkupSpace(doc[k]) && doc[k] != '=' && doc[k] != '>' &&
                   doc[k] != '/')
                ++k;
            const std::string_view name = doc.substr(nameFrom, k - nameFrom);
            while (k < doc.size() && isMarkupSpace(doc[k])) ++k;
            std::string_view value;
            if (k < doc.size() && doc[k] == '=') {
                ++k;
                value = valueAt(doc, k);
            }
            if (equalsIgnoringCase(name, "charset") && !charset)
                charset = trimMarkupSpace(value);
            else if (equalsIgnoringCase(name, "content") && !content)
                content = value;
            else if (equalsIgnoringCase(name, "http-equiv"))
                pragma = equalsIgnoringCase(trimMarkupSpace(value), "content-type");
            if (name.empty() && k < doc.size() && doc[k] != '>') ++k;
        }
        at = k + 1;
        // A `charset` attribute wins over the http-equiv form in the same tag. `content` counts
        // only beside http-equiv="content-type"; a description that mentions "charset=" is
        // ignored. A tag that names nothing lets the scan go on.
        if (charset && !charset->empty()) return charset;
        if (pragma && content)
            if (auto named = charsetOfContentType(*content)) return named;
    }
    return std::nullopt;
}

// Owns one iconv descriptor. Construction does not throw for an unknown encoding, so `ok` must be
// checked before `step` or `reset`. The shift state carries over from one `step` to the next until
// `reset`.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (ok()) ::iconv_close(cd_);
    }
    // `iconv_open` reports failure as -1 cast to the descriptor type, not as null.
    [[nodiscard]] bool ok() const noexcept { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Converts from `in` (advancing it) into at most `room` bytes at `out`;
    // the number of bytes written, and errno's value on a stop.
    std::size_t step(std::string_view& in, char* out, std::size_t room, int& error) {
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out;
        std::size_t outLeft = room;
        error = 0;
        // iconv moves the pointers even when it stops, so the output before the stop is kept and
        // counted. With room for a single character, a stop with E2BIG after that character is the
        // normal case; callers look at the bytes written before the error. errno is read only on
        // failure, since success does not clear it.
        if (::iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1)) error = errno;
        in.remove_prefix(in.size() - inLeft);
        return room - outLeft;
    }
    // Null arguments put the descriptor back into its initial shift state.
    void reset() { ::iconv(cd_, nullptr, nullptr, nullptr, nullptr); }

  private:
    iconv_t cd_;
};

// The encoding that a declaration names. Bytes that show a declaration are
// not UTF-16: such a declaration means UTF-8, as browsers take it.
std::string_view declaredLabel(std::string_view label) {
    const Encoding* named = knownEncoding(trimMarkupSpace(label));
    // An unknown label is passed on as it stands, so that the constructor can try it with iconv or
    // name it in its error. Labels from the caller or a byte order mark do not come through here,
    // so those can still select UTF-16.
    return named != nullptr && named->name.starts_with("UTF-16") ? "UTF-8" : label;
}

}  // namespace

DecodedDocument::DecodedDocument(std::string_view source, std::string_view label)
    : source_(source) {
    std::string_view where = "the options";
    // A label from the caller switches off all detection, even where a byte order mark says
    // otherwise.
    if (label.empty()) {
        if (source.starts_with("\xEF\xBB\xBF")) {
            label = "UTF-8";
        } else if (source.starts_with("\xFE\xFF")) {
            label = "UTF-16BE";
        } else if (source.starts_with("\xFF\xFE")) {
            label = "UTF-16LE";
        } else if (auto declared = xmlDeclaration(source)) {
            label = declaredLabel(*declared);
            where = "the document's XML declaration";
        } else if (auto meta = metaCharset(source)) {
            label = declaredLabel(*meta);
            where = "the document's <meta> charset";
        } else {
            label = "UTF-8";
        }
    }
    label = trimMarkupSpace(label);
    const Encoding* known = knownEncoding(label);
    // The text needs no conversion and its offsets are the source's own, so no arrays are built.
    // The bytes are not validated here.
    if (known != nullptr && known->name == "UTF-8") {
        name_ = "UTF-8";
        return;
    }
    name_ = known != nullptr ? std::string(known->name) : std::string(label);
    // A label outside the table goes to iconv unchanged, so any other encoding that the converter
    // knows works too, one character a step.
    iconvName_ = known != nullptr ? std::string(known->iconv) : std::string(label);
    // In these encodings a byte's meaning depends on shift sequences before it, which limits where
    // text may be inserted. UTF-7 and HZ are not in the table and arrive only as labels passed
    // straight to iconv.
    stateful_ = iconvName_.starts_with("ISO-2022") || equalsIgnoringCase(iconvName_, "UTF-7") ||
                equalsIgnoringCase(iconvName_, "HZ-GB-2312");
    // UTF-32LE gives four bytes for each code point, without a byte order mark, so a count of 4
    // from `step` means exactly one character.
    Converter in("UTF-32LE", iconvName_.c_str());
    // A label of only white space passes the first test and is empty after trimming. It is refused
    // explicitly because common iconv implementations take an empty name for the locale's charset.
    if (!in.ok() || label.empty())
        throw Error("unknown encoding \"" + std::string(label) + "\" (named by " +
                    std::string(where) + ")");
    utf8_ = false;
    text_.reserve(source.size() + source.size() / 8);
    textStarts_.reserve(source.size());
    sourceStarts_.reserve(source.size());
    // The only place that adds text, which keeps the two arrays the same length and ascending. The
    // windows-1252 bytes E9 61 ("éa") give text starts 0 and 2, and source starts 0 and 1.
    auto put = [&](char32_t cp, std::size_t from) {
        textStarts_.push_back(text_.size());
        sourceStarts_.push_back(from);
        appendUtf8(text_, cp);
    };
    auto decoded = [](const unsigned char* b) {
        // Shifts instead of a cast make the result independent of the machine's byte order: AC 20
        // 00 00 is U+20AC.
        return char32_t(b[0]) | char32_t(b[1]) << 8 | char32_t(b[2]) << 16 | char32_t(b[3]) << 24;
    };
    if (known != nullptr && known->singleByte) {
        // One character a byte: a table of the 256, made once.
        std::array<char32_t, 256> table{};
        for (unsigned b = 0; b < 256; ++b) {
            const char byte = char(b);
            std::string_view one(&byte, 1);
            unsigned char out[4];
            int error = 0;
            // A byte that does not yield exactly one code point is stored as U+FFFD. The reset
            // afterwards keeps one byte's outcome from affecting the next.
            table[b] = in.step(one, reinterpret_cast<char*>(out), 4, error) == 4 ? decoded(out)
                                                                                 : char32_t(0xFFFD);
            in.reset();
        }
        for (std::size_t at = 0; at < source.size(); ++at)
            put(table[static_cast<unsigned char>(source[at])], at);
        return;
    }
    // Any other: one character a step (a shift sequence goes with the
    // character after it).
    std::string_view rest = source;
    while (!rest.empty()) {
        // Taken before the step, so that a shift sequence consumed with the character counts as
        // part of it.
        const std::size_t from = source.size() - rest.size();
        unsigned char out[4];
        int error = 0;
        if (in.step(rest, reinterpret_cast<char*>(out), 4, error) == 4) {
            put(decoded(out), from);
            continue;
        }
        // Less than a character came out and iconv did not complain, so it has consumed all the
        // input and nothing is left to record.
        if (error == 0) break;  // a shift sequence at the end
        // An invalid or incomplete sequence: its first byte as U+FFFD.
        put(0xFFFD, source.size() - rest.size());
        // The step may have passed a valid shift sequence before stopping, so the position is
        // computed anew from `rest` and not taken from `from`. Dropping one byte guarantees
        // progress and lets decoding resume at the next: Shift_JIS text that ends in a lone lead
        // byte 82 ends in one U+FFFD.
        rest.remove_prefix(1);
    }
}

std::size_t DecodedDocument::sourceOffset(std::size_t offset) const noexcept {
    if (utf8_) return offset;
    // Finds the first character that starts at or after the offset, so an offset inside a
    // character moves forward to the next. With text starts 0 and 2 and source starts 0 and 1,
    // offset 1 gives source byte 1, and offset 3 gives the source's size.
    const auto it = std::lower_bound(textStarts_.begin(), textStarts_.end(), offset);
    if (it == textStarts_.end()) return source_.size();
    return sourceStarts_[std::size_t(it - textStarts_.begin())];
}

bool DecodedDocument::canBreakAt(std::size_t offset) const noexcept {
    if (!stateful_) return true;
    // Between two characters of one byte each: no shift sequence is near.
    const auto it = std::lower_bound(textStarts_.begin(), textStarts_.end(), offset);
    const std::size_t i = std::size_t(it - textStarts_.begin());
    // The start of the text and any offset past the last character's start lack a neighbour on one
    // side, so they are refused.
    if (i == 0 || i >= sourceStarts_.size()) return false;
    const std::size_t next = i + 1 < sourceStarts_.size() ? sourceStarts_[i + 1] : source_.size();
    // In ISO-2022-JP, "ab" followed by a shifted character has source starts 0, 1 and 2. A break
    // between "a" and "b" is allowed, as both span one byte; one after "b" is not, as the next
    // span holds the shift sequence too.
    return sourceStarts_[i] - sourceStarts_[i - 1] == 1 && next - sourceStarts_[i] == 1;
}

std::string DecodedDocument::encode(std::string_view separator, bool xml) const {
    if (utf8_) return std::string(separator);
    // The reverse of the constructor's direction. If iconv cannot open it, every character below
    // becomes a reference.
    Converter out(iconvName_.c_str(), "UTF-8");
    std::string result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(separator.data());
    // Converting one character at a time confines a reference to the character that needs it.
    for (std::size_t at = 0; at < separator.size();) {
        char32_t cp = 0;
        const std::size_t n = decodeOne(bytes, separator.size(), at, cp);
        std::string_view one = separator.substr(at, n);
        at += n;
        // The reference for the highest code point, "&#x10FFFF;", has 10 characters, which fit
        // even at four bytes each.
        char buffer[64];
        int error = 0;
        std::size_t written = 0;
        // Stateful encodings get non-ASCII characters as references, so that the result brings no
        // shift sequence into the document.
        if (out.ok() && (cp < 0x80 || !stateful_)) {
            std::string_view in = one;
            written = out.step(in, buffer, sizeof buffer, error);
            // A partial conversion counts as none, and the whole character falls through to the
            // reference.
            if (error != 0 || !in.empty()) written = 0;
            out.reset();
        }
        if (written != 0) {
            result.append(buffer, written);
            continue;
        }
        // The encoding lacks it: a character reference, itself encoded.
        std::string reference;
        // HTML defines "&shy;", but XML predefines only five names and not this one, so there the
        // soft hyphen needs its number.
        if (cp == 0xAD && !xml) {
            reference = "&shy;";
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            std::string hex;
            // Takes the lowest digit first and inserts each in front: U+2027 yields 7, 2, 0, 2 and
            // so "2027". The test for an empty string gives zero its one digit.
            for (char32_t v = cp; v != 0 || hex.empty(); v >>= 4)
                hex.insert(hex.begin(), kHex[v & 15]);
            reference = cp == 0xAD ? "&#173;" : "&#x" + hex + ";";
        }
        if (!out.ok()) {
            result += reference;
            continue;
        }
        // The encoding need not share ASCII's bytes, so the reference goes through the same
        // converter as the text.
        std::string_view in = reference;
        const std::size_t size = out.step(in, buffer, sizeof buffer, error);
        result.append(buffer, size);
        out.reset();
    }
    return result;
}

}  // namespace Text::Hyphenation::detail
