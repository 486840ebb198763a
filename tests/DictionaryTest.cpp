// libhyphen's dictionaries: the reader's charsets, keywords and errors, and
// the results libhyphen gives (each expectation below is libhyphen 2.8.8's
// output for the same file and word).
#include "TestSupport.hpp"

using namespace testsupport;

namespace {

std::string hyphenated(const std::string& file, const std::string& word,
                       const DictionaryMinimums& m = {}) {
    return dictionaryHyphenated(readDictionary(file), word, "=", m);
}

std::string failure(const std::string& file) {
    try {
        (void)readDictionary(file);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

const std::string kHungarian =
    "UTF-8\nLEFTHYPHENMIN 2\nRIGHTHYPHENMIN 2\n.as3szon/sz=sz,2,3\nn1nyal./ny=ny,1,3\n1b\n";

}  // namespace

TEST(DictionaryTest, ChangesOfSpelling) {
    const Dictionary hu = readDictionary(kHungarian);
    EXPECT_TRUE(hu.hasChanges());
    EXPECT_EQ(dictionaryPieces(hu, "asszonnyal"),
              (std::vector<std::string>{"asz", "szony", "nyal"}));
    const std::vector<DictionaryBreak> b = dictionaryBreaks(hu, "asszonnyal");
    ASSERT_EQ(b.size(), 2U);
    EXPECT_EQ(b[0].position, 2U);
    EXPECT_EQ(std::tuple(b[0].changeStart, b[0].changeLength, b[0].before, b[0].after),
              std::tuple(1U, 3U, std::string("sz"), std::string("sz")));
    EXPECT_EQ(std::tuple(b[1].position, b[1].changeStart, b[1].changeLength),
              std::tuple(6U, 5U, 3U));
    // The minimums count the changed spelling ("asz" has three characters).
    EXPECT_EQ(hyphenated(kHungarian, "asszonnyal", {.left = 3}), "asz=szony=nyal");
    EXPECT_EQ(hyphenated(kHungarian, "asszonnyal", {.left = 4}), "asszony=nyal");
    EXPECT_EQ(hyphenated(kHungarian, "asszonnyal", {.left = 1, .right = 5}), "asz=szonnyal");
    // A standard pattern that wins the boundary takes the change away; the
    // pattern's other breaks are standard ones; byte offsets in UTF-8.
    const std::string ff = "UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nf1f/ff=f,1,2\n";
    EXPECT_EQ(hyphenated(ff, "schiffahrt"), "schiff=fahrt");
    EXPECT_EQ(hyphenated(ff + "if3f\n", "schiffahrt"), "schif=fahrt");
    EXPECT_EQ(dictionaryBreaks(readDictionary(ff),
                               "\xC3\xA9"
                               "ffa")[0]
                  .changeStart,
              2U);
    // Narrow boundaries and an empty after-part.
    EXPECT_EQ(hyphenated("UTF-8\nas5szon2y/sz=,2,1\n", "asszony"), "asz=szony");
}

TEST(DictionaryTest, ABufferKeptFromWordToWordHoldsOnlyEachWordsBreaks) {
    // A word with changes, one without, one without breaks, and the first
    // again: nothing of an earlier word stays behind.
    const Dictionary hu = readDictionary(kHungarian);
    std::vector<DictionaryBreak> kept;
    for (const char* word : {"asszonnyal", "abba", "a", "asszonnyal", "bab"}) {
        dictionaryBreaks(hu, word, kept);
        const std::vector<DictionaryBreak> fresh = dictionaryBreaks(hu, word);
        ASSERT_EQ(kept.size(), fresh.size()) << word;
        for (std::size_t k = 0; k < kept.size(); ++k)
            EXPECT_EQ(std::tuple(kept[k].position, kept[k].changeStart, kept[k].changeLength,
                                 kept[k].before, kept[k].after),
                      std::tuple(fresh[k].position, fresh[k].changeStart, fresh[k].changeLength,
                                 fresh[k].before, fresh[k].after))
                << word;
    }
}

TEST(DictionaryTest, TheAutomatonAndTheMinimums) {
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        // Only the longest pattern prefix that ends at a letter counts.
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nNEXTLEVEL\na1b\nxab4q\n", "xab", "xab"},
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nNEXTLEVEL\na1b\nxab4q\n", "yab", "ya=b"},
        // The minimums default to 2.
        {"UTF-8\n1b1\n", "abba", "ab=ba"},
        {"UTF-8\nLEFTHYPHENMIN 0\nRIGHTHYPHENMIN 0\n1b1\n", "bab", "bab"},
        // A break after a one-byte first character survives the right minimum.
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 6\nb1\n", "bbbbbb", "b=bbbbb"},
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 2\n1\xC3\xA9"
         "1\n",
         "\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
        // Hyphens and apostrophes divide a word; each part keeps two
        // characters at its right end.
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b1\n", "abab-baba", "a=b=ab-b=a=ba"},
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b1\n", "a'bab", "a'b=ab"},
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nCOMPOUNDLEFTHYPHENMIN 3\n"
         "COMPOUNDRIGHTHYPHENMIN 3\n1b1\n",
         "bbbbbbb-bbbbbbb", "b=b=b=b=bbb-bbb=b=b=bb"},
        // A first level of one's own: its breaks are breaks, and each part
        // it makes is read by it again.
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nin1ter\nna1ti\nin1ter1na1tional1bank\n"
         "NEXTLEVEL\nzz1q\n",
         "internationalem", "in=terna=tionalem"},
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1a1\n1b1\n1x1\nNEXTLEVEL\n1c1\n", "ca-cac",
         "c=a=-c=a=c"},
        // NOHYPHEN: no break next to any of its entries.
        {"UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nNOHYPHEN x,b\n1a1\n1b1\n1x1\nNEXTLEVEL\n1c1\n",
         "cabcac", "c=abc=a=c"},
        // Digits at the ends do not count for the minimums.
        {"UTF-8\n1d\n", "10de", "10de"},
        {"UTF-8\n1d\n", "aade", "aa=de"},
        // A legacy charset.
        {"ISO8859-2\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n\xB1"
         "1b\n",
         "a\xC4\x85"
         "bc",
         "a\xC4\x85=bc"},
    };
    for (const auto& [file, word, expected] : cases)
        EXPECT_EQ(hyphenated(file, word), expected) << file << word;
    // A long line of a charset of two bytes a character, cut between them
    // where libhyphen reads it in pieces.
    std::string gb = "GB18030\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n%x";
    for (int k = 0; k < 60; ++k) gb += "\xD6\xD0";
    EXPECT_EQ(hyphenated(gb + "\n1b1\n", "abba"), "a=b=b=a");
    // A file whose last line has no line end reads as one with it.
    for (const char* last : {"NEXTLEVEL", "1a1", "LEFTHYPHENMIN 2", "% the end"})
        EXPECT_EQ(
            hyphenated(std::string("UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b1\n") + last,
                       "abbab"),
            hyphenated(std::string("UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b1\n") + last + "\n",
                       "abbab"))
            << last;
    // Words on either side of 64 symbols (a character of two bytes is two
    // of them), with a break at every boundary.
    for (const std::string first : {"a", "\xC3\xA9"})
        for (std::size_t pairs = 18; pairs <= 34; ++pairs) {
            std::string word, expected;
            for (std::size_t k = 0; k < pairs; ++k) {
                word += first + "b";
                expected += (k == 0 ? "" : "=") + first + "=b";
            }
            EXPECT_EQ(hyphenated("UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1b1\n", word), expected)
                << word;
        }
    // hnj_hyphen_hyphenate3's minimums over the file's.
    EXPECT_EQ(hyphenated("UTF-8\n1b1\n", "abba", {.left = 1, .right = 1}), "a=b=b=a");
    const Dictionary d = readDictionary("UTF-8\n1b1\n");
    EXPECT_EQ(std::tuple(d.leftMin(), d.rightMin(), d.compoundLeftMin(), d.compoundRightMin()),
              std::tuple(0, 0, 3, 3));
    EXPECT_EQ(d.charset(), "UTF-8");
}

TEST(DictionaryTest, RunningTextOverADictionary) {
    // The running-text rules; a break that changes the spelling stands
    // unchanged where the word divides.
    const TextRules rules = dictionaryTextRules(readDictionary(kHungarian));
    EXPECT_EQ(hyphenateText(rules, "Az asszonnyal, ASSZONNYAL: https://x.hu/asszonnyal",
                            {.separator = "|"}),
              "Az as|szon|nyal, AS|SZON|NYAL: https://x.hu/asszonnyal");
    EXPECT_TRUE(rules.isLetter(U'A') && rules.isLetter(U'z') && !rules.isLetter(U'1'));
    // Lines broken in the text itself end in the changed spelling, in the
    // word's case, at the width that the changed letters take.
    const WrapResult r = wrapText(rules, "asszonnyal ASSZONNYAL", 4);
    EXPECT_EQ(r.lines,
              (std::vector<std::string>{"asz-", "szony-", "nyal", "ASZ-", "SZONY-", "NYAL"}));
    EXPECT_EQ(r.breaks, (std::vector<std::size_t>{2, 6, 10, 13, 17, 21}));
    EXPECT_EQ(wrapText(rules, "Az asszonnyal beszélt", 9).lines,
              (std::vector<std::string>{"Az asz-", "szonnyal", "beszélt"}));
    WrapOptions justified;
    justified.justify = true;
    EXPECT_EQ(wrapText(rules, "a b asszonnyal", 9, justified).lines,
              (std::vector<std::string>{"a b  asz-", "szonnyal"}));
    // Or they leave such breaks out.
    const TextRules skipping =
        dictionaryTextRules(readDictionary(kHungarian), {}, ChangingBreaks::Skipped);
    EXPECT_EQ(wrapText(skipping, "asszonnyal abba", 3).lines,
              (std::vector<std::string>{"asszonnyal", "ab-", "ba"}));
    // A change that leaves the letters after the break other than they
    // stand is not taken in lines: the next line could not start with them.
    const TextRules other = dictionaryTextRules(
        readDictionary("UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nx1y/a=b,1,2\n"));
    EXPECT_EQ(wrapText(other, "xy xy", 2).lines, (std::vector<std::string>{"xy", "xy"}));
}

TEST(DictionaryTest, DamagedFilesNameTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "dictionary line 1: no charset"},
        {"X-KLINGON\n1b1\n", "dictionary line 1: the charset \"X-KLINGON\" is not known"},
        {"UTF-8\n1b1\na\xC3\n", "dictionary line 3: bytes that are not UTF-8 text"},
        {"microsoft-cp1251\n1b1\nab\n\x98\n",
         "dictionary line 4: bytes that are not microsoft-cp1251 text"},
        {"UTF-8\n% comment\nab1c/x=y,1\n",
         "dictionary line 3: a change whose start and cut are not numbers"},
        {"UTF-8\nab1c/x=y,one,2\n",
         "dictionary line 2: a change whose start and cut are not numbers"},
        {"UTF-8\nab1c/x=y,2,3\n", "dictionary line 2: a change outside its pattern"},
        {"UTF-8\nab1c/x=y,0,1\n", "dictionary line 2: a change outside its pattern"},
        {"UTF-8\nLEFTHYPHENMIN two\n", "dictionary line 2: a minimum that is not a number"},
    };
    for (const auto& [file, message] : cases) EXPECT_EQ(failure(file), message) << file;
    // A file cut anywhere: an error or a dictionary, never a crash.
    for (std::size_t n = 0; n < kHungarian.size(); ++n) {
        try {
            (void)dictionaryPieces(readDictionary(kHungarian.substr(0, n)), "asszonnyal");
        } catch (const Error&) {
        }
    }
    EXPECT_THROW((void)readDictionaryFile("/nonexistent/hyph.dic"), Error);
}
