// Loading a dictionary and hyphenating a word list with it: this library
// against libhyphen, best of ROUNDS, one word per call, each word in the
// dictionary's charset for libhyphen (converted before the clock starts):
//     dictionary-speed FILE.dic WORDS.txt [ROUNDS]
#include <hyphen.h>
#include <iconv.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "Text/Hyphenation/Dictionary.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"
#include "Text/Hyphenation/detail/SimpleLowerCase.hpp"

using namespace Text::Hyphenation;
using Clock = std::chrono::steady_clock;

// Times two libraries on the same dictionary and words and prints one summary line. Both load the
// file in alternation for some rounds, and the last loaded copies are kept for the second part.
// The words are then lower-cased and converted into two parallel lists, UTF-8 for this library and
// the dictionary's charset for libhyphen. Each round runs both lists in full, and only the fastest
// round counts, which reduces the effect of other load on the machine.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: dictionary-speed FILE.dic WORDS.txt [ROUNDS]\n";
        return 2;
    }
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    double oursLoad = 1e18, theirsLoad = 1e18;
    Dictionary mine;
    HyphenDict* theirs = nullptr;
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        mine = readDictionaryFile(argv[1]);
        auto t1 = Clock::now();
        HyphenDict* h = hnj_hyphen_load(argv[1]);
        auto t2 = Clock::now();
        oursLoad = std::min(oursLoad, ms(t1 - t0));
        theirsLoad = std::min(theirsLoad, ms(t2 - t1));
        // The previous copy is freed after t2 was taken, so releasing it is not part of
        // libhyphen's load time.
        if (theirs != nullptr) hnj_hyphen_free(theirs);
        theirs = h;
    }
    std::string charset = mine.charset();
    // iconv does not know names with this 10-character prefix: "microsoft-cp1251" becomes
    // "cp1251".
    if (charset.rfind("microsoft-", 0) == 0) charset = charset.substr(10);
    iconv_t to = iconv_open(charset.c_str(), "UTF-8");
    std::vector<std::string> words, encoded;
    std::ifstream list(argv[2]);
    for (std::string line; std::getline(list, line);) {
        // The limit is in bytes and keeps words well within the 256-byte `hyphens` buffer used
        // below.
        if (line.empty() || line.size() > 90) continue;
        std::u32string w = decodeUtf8(line);
        for (char32_t& c : w) c = detail::simpleLowerCase(c);
        std::string utf8 = encodeUtf8(w), out(utf8.size() * 4 + 8, '\0');
        char* in = utf8.data();
        std::size_t inLeft = utf8.size(), outLeft = out.size();
        char* o = out.data();
        // Resets the converter, so a word that failed halfway does not affect the next one.
        iconv(to, nullptr, nullptr, nullptr, nullptr);
        // A word that the charset cannot express enters neither list, so both libraries get the
        // same words.
        if (iconv(to, &in, &inLeft, &o, &outLeft) == std::size_t(-1)) continue;
        // `outLeft` is the unused room: "abc" gets 20 bytes, uses 3, leaves 17, and is cut to 3.
        out.resize(out.size() - outLeft);
        words.push_back(std::move(utf8));
        encoded.push_back(std::move(out));
    }
    double oursWord = 1e18, theirsWord = 1e18;
    // Printed modulo 10 at the end, so the break results are used and the work cannot be optimized
    // away.
    std::size_t sink = 0;
    std::vector<char> hyphens(256);
    std::vector<DictionaryBreak> breaks;  // as libhyphen's caller keeps its buffer
    for (int r = 0; r < rounds; ++r) {
        auto t0 = Clock::now();
        for (const std::string& w : words) {
            dictionaryBreaks(mine, w, breaks);
            sink += breaks.size();
        }
        auto t1 = Clock::now();
        for (const std::string& w : encoded) {
            // Reset for every word, because only words with spelling changes get these arrays, and
            // the test below decides by `rep` what to free.
            char** rep = nullptr;
            int* pos = nullptr;
            int* cut = nullptr;
            hnj_hyphen_hyphenate2(theirs, w.c_str(), int(w.size()), hyphens.data(), nullptr, &rep,
                                  &pos, &cut);
            if (rep != nullptr) {
                for (std::size_t i = 0; i < w.size(); ++i) std::free(rep[i]);
                std::free(rep);
                std::free(pos);
                std::free(cut);
            }
        }
        auto t2 = Clock::now();
        // Milliseconds to nanoseconds per word: 12 ms for 100,000 words is 12 * 1e6 / 100,000 =
        // 120 ns.
        oursWord = std::min(oursWord, ms(t1 - t0) * 1e6 / double(words.size()));
        theirsWord = std::min(theirsWord, ms(t2 - t1) * 1e6 / double(words.size()));
    }
    // Both ratios are libhyphen's time divided by this library's, so a value above 1 means this
    // library is faster.
    std::printf(
        "%s: %zu words; load %.1f ms (libhyphen %.1f ms, %.1fx); %.0f ns/word (libhyphen %.0f ns, "
        "%.1fx) [%zu]\n",
        argv[1], words.size(), oursLoad, theirsLoad, theirsLoad / oursLoad, oursWord, theirsWord,
        theirsWord / oursWord, sink % 10);
    hnj_hyphen_free(theirs);
    return 0;
}
