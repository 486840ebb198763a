// Helpers shared by the tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Hyphenation.hpp"

namespace testsupport {

using namespace Text::Hyphenation;

inline std::u32string u32(std::string_view utf8) { return decodeUtf8(utf8); }
inline std::string u8(std::u32string_view text) { return encodeUtf8(text); }

inline std::vector<std::string> pieces(const Hyphenator& h, std::string_view word) {
    std::vector<std::string> out;
    for (const auto& p : hyphenate(h, u32(word))) out.push_back(u8(p));
    return out;
}

// The bytes of the file at `path`.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline constexpr std::string_view kShy = "\u00AD";

// `s` with its soft hyphens (U+00AD, UTF-8) removed.
inline std::string withoutShy(std::string s) {
    for (std::size_t at; (at = s.find(kShy)) != std::string::npos;) s.erase(at, kShy.size());
    return s;
}

inline char32_t asciiLower(char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; }

// The English patterns that the worked examples rely on.
inline constexpr std::u32string_view kEnglishFixture =
    U"hy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n1tio\n2io\no2n\nb4le.\n";

inline Hyphenator englishFixture() {
    return Hyphenator(asciiLower, parsePatterns(kEnglishFixture),
                      parseExceptions(U"ta-ble\nproject\n"), 2, 3);
}

// Checks that `f()` throws Error with exactly `message`.
template <class F>
void expectError(F&& f, const std::string& message) {
    try {
        f();
        ADD_FAILURE() << "no error; expected: " << message;
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

}  // namespace testsupport
