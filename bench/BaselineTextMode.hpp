// The text mode of the hyphenate tool before the running-text interface,
// kept as the baseline of the document benchmarks: every maximal run of a
// language's letters
// is hyphenated, everything else is copied byte for byte.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/Utf8Hyphenation.hpp"

namespace baseline {

using namespace Text::Hyphenation;

// The letters of a language, as a quick membership test.
class Letters {
  public:
    explicit Letters(std::u32string_view letters) {
        for (char32_t c : letters) {
            if (c < kDirect)
                direct_[c] = true;
            else
                others_.push_back(c);
        }
        direct_[0xAD] = true;  // a soft hyphen belongs to the word it stands in
        std::sort(others_.begin(), others_.end());
    }
    bool operator()(char32_t c) const {
        return c < kDirect ? direct_[c] : std::binary_search(others_.begin(), others_.end(), c);
    }

  private:
    static constexpr char32_t kDirect = 0x3000;
    std::vector<bool> direct_ = std::vector<bool>(kDirect, false);
    std::vector<char32_t> others_;
};

// Text mode: hyphenates each maximal run of letters, copies the rest.
// `readChunk(std::string&)` fills the next chunk and returns false at the end;
// `out.write(std::string_view)` takes the output.
template <class Read, class Out>
void hyphenateText(const Hyphenator& h, const Letters& letters, std::string_view separator,
                   Read&& readChunk, Out& out) {
    std::string chunk, data, word;
    auto flushWord = [&] {
        if (word.empty()) return;
        if (word.find("\xC2\xAD") != std::string::npos)
            out.write(word);
        else
            out.write(hyphenated(h, word, separator));
        word.clear();
    };
    bool more = true;
    while (more) {
        more = readChunk(chunk);
        data += chunk;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        std::size_t end = data.size();
        if (more) {
            // Keep a sequence that the next chunk may complete.
            for (std::size_t back = 1; back <= 3 && back <= end; ++back) {
                const unsigned char b = bytes[end - back];
                if ((b & 0xC0) == 0x80) continue;
                const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
                if (need > back) end -= back;
                break;
            }
        }
        std::size_t at = 0, plain = 0;  // [plain, at) is text outside words, not yet written
        while (at < end) {
            char32_t cp;
            const std::size_t len =
                bytes[at] < 0x80 ? (cp = bytes[at], 1) : detail::decodeOne(bytes, end, at, cp);
            if (letters(cp)) {
                if (plain < at) {
                    flushWord();
                    out.write(std::string_view(data).substr(plain, at - plain));
                }
                word.append(data, at, len);
                plain = at + len;
            } else if (plain == at) {
                // First character after a word: the word is complete.
                flushWord();
            }
            at += len;
        }
        if (plain < end) {
            flushWord();
            out.write(std::string_view(data).substr(plain, end - plain));
        }
        data.erase(0, end);
    }
    flushWord();
}

}  // namespace baseline
