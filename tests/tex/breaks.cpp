// Breaks each paragraph of a case file (the format of linebreak.lua) with
// the library and prints the breaks as linebreak.lua does, so that the two
// can be compared line by line.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ParagraphCases.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: paragraph-breaks CASES\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::string line;
    while (std::getline(in, line)) {
        const auto c = Text::Hyphenation::paragraphs::parseCase(line);
        std::cout << Text::Hyphenation::paragraphs::describeBreaks(
                         Text::Hyphenation::breakLines(c.items, c.options))
                  << '\n';
    }
}
