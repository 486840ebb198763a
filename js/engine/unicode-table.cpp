// Writes the text wrapper's Unicode data as the library has it from ICU, for
// the WebAssembly engine, which has no ICU: each run of code points with the
// same columns and dash class as its first code point and its class (bits 0
// and 1: the columns; bit 2: dash punctuation), as C++ macro calls:
//
//     hyphenation-unicode-table FILE     # FILE: RUN(0x0, 1) RUN(0x2d, 5) ...
#include <fstream>
#include <iostream>

#include "Text/Hyphenation/detail/LineBreaks.hpp"

using namespace Text::Hyphenation;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hyphenation-unicode-table FILE\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    int last = -1;
    std::size_t runs = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const int value = detail::wideColumns(c) | (detail::isDashPunctuation(c) ? 4 : 0);
        if (value == last) continue;
        out << "RUN(0x" << std::hex << std::uint32_t(c) << std::dec << ", " << value << ")\n";
        last = value;
        ++runs;
    }
    if (!out.flush()) {
        std::cerr << "hyphenation-unicode-table: cannot write " << argv[1] << "\n";
        return 1;
    }
    std::cout << runs << " runs\n";
    return 0;
}
