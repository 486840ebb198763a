// Writes every built-in language as a packed rules file for the JavaScript
// package, compressed with gzip -9, one file per language:
//
//     hyphenation-pack-languages DIR     # DIR/hyph-<affix>.pack.gz
#include <zlib.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "Text/Hyphenation/Hyphenation.hpp"

using namespace Text::Hyphenation;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: hyphenation-pack-languages DIR\n";
        return 2;
    }
    for (Language x : enumFrom(firstLanguage)) {
        const std::string bytes = packRules(languageRules(x));
        const std::string path =
            std::string(argv[1]) + "/hyph-" + std::string(languageAffix(x)) + ".pack.gz";
        const std::string temp = path + ".tmp";
        gzFile out = gzopen(temp.c_str(), "wb9");
        const bool ok = out != nullptr &&
                        gzwrite(out, bytes.data(), unsigned(bytes.size())) == int(bytes.size());
        if (out == nullptr || gzclose(out) != Z_OK || !ok ||
            std::rename(temp.c_str(), path.c_str()) != 0) {
            std::cerr << "hyphenation-pack-languages: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
