// The UTF-8 entry points, running text and the HTML mode on arbitrary bytes.
// - pieces join to the input bytes and agree with the code-point form; in
//   UTF-16 too, where no break splits a surrogate pair;
// - running text, fed in chunks of any size, gives exactly the output of a
//   small model of its rules (every skip switched off: every compound split
//   at its explicit hyphens that are no letters, each part hyphenated on its
//   own, no break right after a hyphen, compounds with a soft or
//   non-breaking hyphen left alone), and with the skips on the
//   output is the whole-string output;
// - the HTML mode (read as HTML or XML) never fails and gives the input back
//   when its separators are removed; read in a declared encoding, its output
//   still holds the input's bytes in order.
#include "FuzzSupport.hpp"
#include "Text/Hyphenation/RunningText.hpp"
#include "Text/Hyphenation/Utf16Hyphenation.hpp"
#if TEXT_HYPHENATION_HAS_HTML
#include "Text/Hyphenation/Html.hpp"
#endif

using namespace fuzzsupport;

namespace {

constexpr std::string_view kSeparator = "\x01\x02";

bool isHyphen(char32_t c) { return c == U'-' || c == 0x2010 || c == 0x2011; }

// The model: the expected output with every skip switched off.
std::string model(const TextRules& rules, std::string_view bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<char32_t> cps;
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < bytes.size();) {
        char32_t cp;
        at.push_back(k);
        k += detail::decodeOne(b, bytes.size(), k, cp);
        cps.push_back(cp);
    }
    at.push_back(bytes.size());
    std::vector<std::size_t> breaks;  // byte offsets
    auto wordish = [&](char32_t c) { return c == 0xAD || isHyphen(c) || rules.isLetter(c); };
    for (std::size_t k = 0; k < cps.size();) {
        if (!wordish(cps[k])) {
            ++k;
            continue;
        }
        std::size_t end = k;
        bool marked = false;
        while (end < cps.size() && wordish(cps[end]))
            marked |= cps[end] == 0xAD || cps[end] == 0x2011, ++end;
        for (std::size_t p = k; !marked && p < end;) {
            std::size_t q = p;
            // A hyphen that is one of the letters (Russian) joins; no break
            // right after a hyphen.
            while (q < end && !(isHyphen(cps[q]) && !rules.isLetter(cps[q]))) ++q;
            const std::u32string part(cps.begin() + std::ptrdiff_t(p),
                                      cps.begin() + std::ptrdiff_t(q));
            for (std::size_t j : hyphenationPoints(rules.hyphenator(), part))
                if (j < part.size() && !isHyphen(part[j - 1])) breaks.push_back(at[p + j]);
            p = q + 1;
        }
        k = end;
    }
    std::string out;
    std::size_t from = 0;
    for (std::size_t x : breaks) {
        out.append(bytes.substr(from, x - from)).append(kSeparator);
        from = x;
    }
    return out.append(bytes.substr(from));
}

std::string streamed(const TextRules& rules, const TextOptions& options, std::string_view bytes,
                     std::size_t step) {
    std::string out;
    TextStream stream(rules, options, [&](std::string_view part) { out.append(part); });
    for (std::size_t k = 0; k < bytes.size(); k += step) stream.write(bytes.substr(k, step));
    stream.finish();
    return out;
}

std::string withoutSeparators(std::string_view text) {
    std::string back;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, kSeparator.size(), kSeparator) == 0) {
            i += kSeparator.size() - 1;
            continue;
        }
        back.push_back(text[i]);
    }
    return back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static const TextRules english(Language::English_US), russian(Language::Russian);
    const TextRules& rules = size % 2 == 0 ? english : russian;
    const Hyphenator& h = rules.hyphenator();
    if (size <= 256) {
        const std::vector<std::string> pieces = hyphenate(h, bytes);
        FUZZ_CHECK(joinsTo(pieces, std::string(bytes)));
        const auto codePoints = hyphenate(h, decodeUtf8(bytes));
        FUZZ_CHECK(pieces.size() == codePoints.size());
        for (std::size_t i = 0; i < pieces.size(); ++i)
            FUZZ_CHECK(decodeUtf8(pieces[i]) == codePoints[i]);
    }
    // UTF-16: the same pieces, code-unit slices, surrogate pairs whole; lone
    // surrogates (from the odd bytes) are characters of their own.
    if (size <= 256) {
        std::u16string units = utf16FromUtf8(bytes);
        for (std::size_t k = 0; k + 1 < size && k < 16; k += 2)
            if (data[k] == 0xED)
                units.insert(std::min(units.size(), std::size_t(data[k + 1]) % 8), 1,
                             char16_t(0xD800 + data[k + 1]));
        const std::vector<std::u16string> pieces = hyphenate(h, units);
        std::u16string joined;
        for (const auto& p : pieces) joined += p;
        FUZZ_CHECK(joined == units);
        std::vector<std::size_t> at;
        hyphenationPoints(h, units, at);
        for (std::size_t b : at)
            FUZZ_CHECK(b > 0 && b < units.size() &&
                       !(units[b] >= 0xDC00 && units[b] <= 0xDFFF && units[b - 1] >= 0xD800 &&
                         units[b - 1] <= 0xDBFF));
    }
    if (bytes.find(kSeparator) != std::string_view::npos) return 0;
    const std::size_t step = size == 0 ? 1 : 1 + data[0] % 7;
    TextOptions all;
    all.separator = std::string(kSeparator);
    all.skipUrls = all.skipEmails = all.skipPaths = all.skipIdentifiers = false;
    const std::string expected = model(rules, bytes);
    FUZZ_CHECK(streamed(rules, all, bytes, step) == expected);
    FUZZ_CHECK(hyphenateText(rules, bytes, all) == expected);
    TextOptions skips;
    skips.separator = all.separator;
    skips.casePolicy = size % 3 == 0 ? CasePolicy::SkipAllCaps : CasePolicy::HyphenateAll;
    const std::string whole = hyphenateText(rules, bytes, skips);
    FUZZ_CHECK(streamed(rules, skips, bytes, step) == whole);
    FUZZ_CHECK(withoutSeparators(whole) == bytes);
    FUZZ_CHECK(hyphenateText(rules, utf16FromUtf8(bytes), skips) == utf16FromUtf8(whole));
#if TEXT_HYPHENATION_HAS_HTML
    HtmlOptions html;
    html.text.separator = all.separator;
    html.defaultLanguage = size % 2 == 0 ? Language::English_US : Language::German_1996;
    html.encoding = "UTF-8";
    html.markup = size % 5 == 0 ? Markup::Xhtml : Markup::Detect;
    FUZZ_CHECK(withoutSeparators(hyphenateHtml(bytes, html).document) == bytes);
    // In the encoding the document names (where the converter knows it), the
    // output still holds the input's bytes in order.
    html.encoding.clear();
    try {
        const std::string out = hyphenateHtml(bytes, html).document;
        std::size_t k = 0;
        for (std::size_t i = 0; i < out.size() && k < bytes.size(); ++i) k += out[i] == bytes[k];
        FUZZ_CHECK(k == bytes.size());
    } catch (const Error&) {
        // an encoding that the converter does not know
    }
#endif
    return 0;
}
