// The library against the naive model of the rules (tests/NaiveRules.hpp):
// arbitrary small pattern texts, exception texts, character files, minimums
// and words, compared exactly through the code-point and the UTF-8 entry
// points, with a plain function and with a character map as normalisation.
// A throw where the model raises none, or none where it raises one, fails.
#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

#include "FuzzSupport.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

using namespace fuzzsupport;

namespace {

// A small alphabet, so that patterns, exceptions and words meet: letters in
// both cases, the word boundary ".", digits, "-", a line feed, and letters
// outside Latin-1 and outside the BMP.
constexpr char32_t kAlphabet[] = {U'a', U'b', U'c', U'A', U'B', U'.',  U'1', U'2', U'3', U'4',
                                  U'5', U'8', U'9', U'0', U'-', U'\n', U'ß', U'Σ', U'𝔞', U'\r'};

std::u32string text(FuzzedDataProvider& in, std::size_t most) {
    std::u32string out;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, most);
    for (std::size_t k = 0; k < n && in.remaining_bytes() > 0; ++k)
        out.push_back(
            kAlphabet[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kAlphabet) - 1)]);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::int64_t left = minimum(in), right = minimum(in);
    const std::u32string patternText = text(in, 120), exceptionText = text(in, 40),
                         charText = text(in, 20);
    const naive::Patterns modelPatterns = naive::parsePatterns(patternText);
    const naive::Exceptions modelExceptions = naive::parseExceptions(exceptionText);
    const std::map<char32_t, char32_t> identity, modelChars = naive::parseChars(charText);

    const Patterns patterns = parsePatterns(patternText);
    const Exceptions exceptions = parseExceptions(exceptionText);
    const Hyphenator plain([](char32_t c) { return c; }, patterns, exceptions, left, right);
    const Hyphenator mapped(detail::parseChars(charText), patterns, exceptions, left, right);

    std::vector<std::size_t> points;
    while (in.remaining_bytes() > 0) {
        std::u32string word = text(in, 12);
        std::erase(word, U'\n');
        const std::string utf8 = encodeUtf8(word);
        for (const auto* pair : {&identity, &modelChars}) {
            const Hyphenator& h = pair == &identity ? plain : mapped;
            const auto expected =
                naive::breaks(word, *pair, modelPatterns, modelExceptions, left, right);
            if (!expected) {
                bool threw = false;
                try {
                    (void)hyphenate(h, word);
                } catch (const Error& e) {
                    threw = std::string(e.what()) == "Malformed hyphenation score for " + utf8;
                }
                FUZZ_CHECK(threw);
                continue;
            }
            hyphenationPoints(h, word, points);
            FUZZ_CHECK(points == *expected);
            // The same breaks at the byte offsets of the UTF-8 form.
            std::vector<std::size_t> bytes;
            std::size_t offset = 0, letter = 0;
            for (std::size_t j : *expected) {
                for (; letter < j; ++letter) offset += encodeUtf8(word.substr(letter, 1)).size();
                bytes.push_back(offset);
            }
            hyphenationPoints(h, std::string_view(utf8), points);
            FUZZ_CHECK(points == bytes);
            const std::vector<std::string> pieces = hyphenate(h, std::string_view(utf8));
            FUZZ_CHECK(pieces.size() == expected->size() + 1 && joinsTo(pieces, utf8));
        }
    }
    return 0;
}
