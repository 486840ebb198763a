// Hyphenates the words given on the command line (or a few sample words) with
// a ready-made language of the catalogue.
//
//     example-hyphenate-words hyphenation typesetting
#include <iostream>
#include <string>

#include "Text/Hyphenation/Hyphenation.hpp"

using namespace Text::Hyphenation;

int main(int argc, char** argv) {
    const Hyphenator& english = english_US();  // built on first use, then shared
    const char* samples[] = {"hyphenation", "typesetting", "Knuth-Liang", "associate", "table"};
    auto print = [&](const std::string& word) {
        std::cout << encodeUtf8(hyphenated(english, decodeUtf8(word), U"-")) << '\n';
    };
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) print(argv[i]);
    } else {
        for (const char* w : samples) print(w);
    }
    const Hyphenator& german = german_1996();
    std::cout << encodeUtf8(hyphenated(german, U"Silbentrennungsalgorithmus", U"-")) << '\n';
}
