// Builds a Hyphenator from pattern and exception text of its own.
#include <iostream>

#include "Text/Hyphenation/Hyphenation.hpp"

using namespace Text::Hyphenation;

int main() {
    // Where patterns meet, the highest digit wins and an odd one permits a break: in hyphenation,
    // the 4 from hena4 outranks the 1 from 1tio.
    const Patterns patterns =
        parsePatterns(U"hy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n1tio\n2io\no2n\n");
    // Written without a hyphen, project gets no break; ta-ble just meets the minimums 2 and 3
    // below.
    const Exceptions exceptions = parseExceptions(U"ta-ble\nproject\n");
    auto lower = [](char32_t c) { return (c >= U'A' && c <= U'Z') ? c + 32 : c; };
    const Hyphenator h(lower, patterns, exceptions, 2, 3);
    for (auto word : {U"hyphenation", U"Hyphenation", U"table", U"project"}) {
        bool first = true;
        for (const std::u32string& piece : hyphenate(h, word)) {
            std::cout << (first ? "" : " | ") << encodeUtf8(piece);
            first = false;
        }
        std::cout << '\n';
    }
}
