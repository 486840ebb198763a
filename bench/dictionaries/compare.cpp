// This library's reading of a libhyphen dictionary against libhyphen itself,
// word by word: the hyphenated words (changes applied) of every word of a
// list, lower-cased as libhyphen's callers pass them.
//
//     dictionary-compare FILE.dic WORDS.txt [MAX_SHOWN [LEFT RIGHT CLEFT CRIGHT]]
//
// With minimums, libhyphen's hnj_hyphen_hyphenate3 with them; else
// hnj_hyphen_hyphenate2.
// Prints "words differences" and the first differences; exits 1 on a
// difference.
#include <hyphen.h>
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Text/Hyphenation/Dictionary.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/SimpleLowerCase.hpp"

using namespace Text::Hyphenation;

namespace {

// Text from one charset to another; nothing where it does not convert.
bool convert(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.assign(in.size() * 4 + 8, '\0');
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size(), room = out.size();
    char* dst = out.data();
    if (iconv(cd, &src, &left, &dst, &room) == std::size_t(-1)) return false;
    out.resize(out.size() - room);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: dictionary-compare FILE.dic WORDS.txt [MAX_SHOWN]\n";
        return 2;
    }
    const std::size_t shown = argc > 3 ? std::stoul(argv[3]) : 10;
    const bool three = argc > 7;
    DictionaryMinimums m;
    if (three) m = {std::stoi(argv[4]), std::stoi(argv[5]), std::stoi(argv[6]), std::stoi(argv[7])};
    const Dictionary mine = readDictionaryFile(argv[1]);
    HyphenDict* theirs = hnj_hyphen_load(argv[1]);
    if (theirs == nullptr) {
        std::cerr << "libhyphen cannot load " << argv[1] << "\n";
        return 2;
    }
    std::string charset = mine.charset();
    if (charset.rfind("microsoft-", 0) == 0) charset = charset.substr(10);
    iconv_t to = iconv_open(charset.c_str(), "UTF-8"), from = iconv_open("UTF-8", charset.c_str());
    std::ifstream list(argv[2]);
    std::string line, encoded, back;
    std::size_t words = 0, differences = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line.size() > 90) continue;
        std::u32string w = decodeUtf8(line);
        for (char32_t& c : w) c = detail::simpleLowerCase(c);
        const std::string word = encodeUtf8(w);
        if (!convert(to, word, encoded)) continue;
        ++words;
        std::vector<char> hyphens(encoded.size() + 5, 0), hyphenated(encoded.size() * 4 + 10, 0);
        char** rep = nullptr;
        int* pos = nullptr;
        int* cut = nullptr;
        if (three)
            hnj_hyphen_hyphenate3(theirs, encoded.c_str(), int(encoded.size()), hyphens.data(),
                                  hyphenated.data(), &rep, &pos, &cut, m.left, m.right,
                                  m.compoundLeft, m.compoundRight);
        else
            hnj_hyphen_hyphenate2(theirs, encoded.c_str(), int(encoded.size()), hyphens.data(),
                                  hyphenated.data(), &rep, &pos, &cut);
        // The word with "=" at libhyphen's breaks and its changes applied,
        // from its vectors (one entry per character).
        const std::u32string chars = decodeUtf8(word);
        std::u32string out;
        std::size_t src = 0;  // the next character of the word to copy
        for (std::size_t k = 0; k + 1 < chars.size(); ++k) {
            if ((hyphens[k] & 1) == 0) continue;
            if (rep != nullptr && rep[k] != nullptr) {
                // The change starts pos[k] - 1 characters before k and
                // replaces cut[k] of them.
                const std::size_t start = k + 1 - std::size_t(pos[k]);
                std::string r;
                if (!convert(from, rep[k], r)) r = "?";
                if (start > src) out.append(chars, src, start - src);
                out += decodeUtf8(r);
                src = std::max(src, start + std::size_t(cut[k]));
            } else {
                if (k + 1 > src) out.append(chars, src, k + 1 - src);
                out += U'=';
                src = std::max(src, k + 1);
            }
        }
        if (src < chars.size()) out.append(chars, src, std::u32string::npos);
        back = encodeUtf8(out);
        if (rep != nullptr) {
            for (std::size_t i = 0; i < encoded.size(); ++i) std::free(rep[i]);
            std::free(rep);
            std::free(pos);
            std::free(cut);
        }
        const std::string ours = dictionaryHyphenated(mine, word, "=", m);
        if (ours != back) {
            if (differences++ < shown)
                std::cout << "  " << word << ": ours " << ours << ", libhyphen " << back << "\n";
        }
    }
    std::cout << words << " words, " << differences << " differences\n";
    hnj_hyphen_free(theirs);
    iconv_close(to);
    iconv_close(from);
    return differences == 0 ? 0 : 1;
}
