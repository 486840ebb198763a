/*
 * Checks the gzip-compressed hyphenation data built into the library against fixed expectations. A
 * hand-kept table gives, for each language, the affix, minimums and line counts that the lookups
 * and the decompressed texts must reproduce. Further tests look at the raw file table, at which
 * languages share identical contents, at reading by name and at damaged input. The two routes to
 * the data are both used: by name through readEmbeddedBytes or readEmbeddedFile, and straight from
 * embeddedFiles through gunzip. The totals are tied together, so a change to the data usually
 * means changing numbers in several tests.
 */
#include <algorithm>
#include <map>
#include <set>

#include "TestSupport.hpp"
#include "Text/Hyphenation/detail/EmbeddedData.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

namespace {

using namespace testsupport;

// One expected language. Rows must stand in the order of the Language enumeration, because the
// catalogue test compares each row's position with the enumerator's value.
struct Row {
    Language language;
    std::string_view affix;
    // Of the same type as the pair that languageMinimums is compared with, so the comparison needs
    // no conversion.
    std::int64_t leftMin, rightMin;
    std::size_t patLines, hypLines, chrLines;
};

// The catalogue as published: affix, minimums and the line counts of the
// pattern, exception and character files.
const Row kCatalogue[] = {
    {Language::Afrikaans, "af", 1, 2, 10349, 185, 39},
    {Language::Armenian, "hy", 1, 2, 1428, 0, 37},
    {Language::Assamese, "as", 1, 1, 72, 0, 72},
    {Language::Basque, "eu", 2, 2, 192, 0, 26},
    {Language::Bengali, "bn", 1, 1, 72, 0, 72},
    {Language::Bulgarian, "bg", 2, 2, 1660, 0, 30},
    {Language::Catalan, "ca", 2, 2, 869, 26, 34},
    {Language::Chinese, "zh-latn-pinyin", 1, 1, 194, 0, 28},
    {Language::Coptic, "cop", 1, 1, 627, 0, 34},
    {Language::Croatian, "hr", 2, 2, 1475, 0, 27},
    {Language::Czech, "cs", 2, 3, 3636, 5, 41},
    {Language::Danish, "da", 2, 2, 1144, 0, 29},
    {Language::Dutch, "nl", 2, 2, 12724, 40, 38},
    {Language::English_US, "en-us", 2, 3, 4938, 14, 26},
    {Language::English_GB, "en-gb", 2, 3, 8527, 8, 26},
    {Language::Esperanto, "eo", 2, 2, 2203, 0, 28},
    {Language::Estonian, "et", 2, 3, 3691, 0, 27},
    {Language::Ethiopic, "mul-ethi", 1, 1, 423, 0, 423},
    {Language::Finnish, "fi", 2, 2, 286, 0, 25},
    {Language::French, "fr", 2, 3, 1208, 0, 39},
    {Language::Friulan, "fur", 2, 2, 446, 0, 29},
    {Language::Galician, "gl", 2, 2, 2321, 0, 31},
    {Language::Georgian, "ka", 1, 2, 2110, 0, 33},
    {Language::German_1901, "de-1901", 2, 2, 15624, 0, 42},
    {Language::German_1996, "de-1996", 2, 2, 15207, 0, 42},
    {Language::German_Swiss, "de-ch-1901", 2, 2, 15382, 0, 42},
    {Language::Greek_Ancient, "grc", 1, 1, 4296, 0, 157},
    {Language::Greek_Mono, "el-monoton", 1, 1, 573, 0, 49},
    {Language::Greek_Poly, "el-polyton", 1, 1, 1208, 0, 157},
    {Language::Gujarati, "gu", 1, 1, 66, 0, 66},
    {Language::Hindi, "hi", 1, 1, 70, 0, 70},
    {Language::Hungarian, "hu", 2, 2, 62851, 0, 36},
    {Language::Icelandic, "is", 2, 2, 4188, 0, 36},
    {Language::Indonesian, "id", 2, 2, 143, 55, 25},
    {Language::Interlingua, "ia", 2, 2, 638, 10, 26},
    {Language::Irish, "ga", 2, 3, 6033, 46, 28},
    {Language::Italian, "it", 2, 2, 384, 0, 28},
    {Language::Kannada, "kn", 1, 1, 73, 0, 73},
    {Language::Kurmanji, "kmr", 2, 2, 307, 0, 31},
    {Language::Latin, "la", 2, 2, 335, 0, 26},
    {Language::Latin_Classic, "la-x-classic", 2, 2, 740, 0, 23},
    {Language::Latvian, "lv", 2, 2, 11583, 0, 33},
    {Language::Lithuanian, "lt", 2, 2, 1546, 0, 33},
    {Language::Malayalam, "ml", 1, 1, 88, 0, 76},
    {Language::Marathi, "mr", 1, 1, 70, 0, 70},
    {Language::Mongolian, "mn-cyrl", 2, 2, 988, 0, 35},
    {Language::Norwegian_Bokmal, "nb", 2, 2, 27448, 2, 35},
    {Language::Norwegian_Nynorsk, "nn", 2, 2, 27448, 2, 35},
    {Language::Occitan, "oc", 2, 2, 306, 0, 30},
    {Language::Oriya, "or", 1, 1, 65, 0, 65},
    {Language::Panjabi, "pa", 1, 1, 60, 0, 60},
    {Language::Piedmontese, "pms", 2, 2, 391, 0, 28},
    {Language::Polish, "pl", 2, 2, 4053, 20, 34},
    {Language::Portuguese, "pt", 2, 3, 307, 2, 37},
    {Language::Romanian, "ro", 2, 2, 647, 0, 27},
    {Language::Romansh, "rm", 2, 2, 410, 0, 28},
    {Language::Russian, "ru", 2, 2, 7021, 184, 34},
    {Language::Sanskrit, "sa", 1, 3, 778, 0, 483},
    {Language::Serbian_Cyrillic, "sr-cyrl", 2, 2, 2425, 130, 30},
    {Language::Serbocroatian_Cyrillic, "sh-cyrl", 2, 2, 2652, 116, 30},
    {Language::Serbocroatian_Latin, "sh-latn", 2, 2, 2669, 116, 27},
    {Language::Slovak, "sk", 2, 3, 2467, 5, 41},
    {Language::Slovenian, "sl", 2, 2, 1068, 0, 29},
    {Language::Spanish, "es", 2, 2, 3591, 0, 32},
    {Language::Swedish, "sv", 2, 2, 4693, 0, 30},
    {Language::Tamil, "ta", 1, 1, 71, 0, 51},
    {Language::Telugu, "te", 1, 1, 72, 0, 72},
    {Language::Thai, "th", 2, 3, 4289, 0, 71},
    {Language::Turkish, "tr", 2, 2, 597, 0, 32},
    {Language::Turkmen, "tk", 2, 2, 2372, 0, 31},
    {Language::Ukrainian, "uk", 2, 2, 4565, 0, 36},
    {Language::Uppersorbian, "hsb", 2, 2, 1516, 34, 33},
    {Language::Welsh, "cy", 2, 3, 6728, 0, 27},
};

// Counts line ends, not lines: a last line without '\n' would not be counted, and an empty file
// gives 0.
std::size_t lineCount(std::string_view bytes) {
    return std::size_t(std::count(bytes.begin(), bytes.end(), '\n'));
}

TEST(Catalogue, EveryLanguageHasItsAffixMinimumsAndFiles) {
    // Fatal, so that a language added without a row, or a row without a language, stops the test
    // before the row-by-row checks report misleading differences.
    ASSERT_EQ(std::size(kCatalogue), languageCount);
    std::int64_t index = 0;
    std::size_t patTotal = 0;
    for (const Row& row : kCatalogue) {
        // Puts the affix into each failure message of this round; the checks below would otherwise
        // not say which language they were reading.
        SCOPED_TRACE(std::string(row.affix));
        // The index starts at 0 and rises by one per row, so this also catches two swapped rows
        // whose other values are right.
        EXPECT_EQ(fromEnum(row.language), index++);
        EXPECT_EQ(languageAffix(row.language), row.affix);
        EXPECT_EQ(languageMinimums(row.language),
                  (std::pair<std::int64_t, std::int64_t>{row.leftMin, row.rightMin}));
        const std::string pat =
            detail::readEmbeddedBytes(detail::languageFileName(row.language, "pat"));
        const std::string hyp =
            detail::readEmbeddedBytes(detail::languageFileName(row.language, "hyp"));
        const std::string chr =
            detail::readEmbeddedBytes(detail::languageFileName(row.language, "chr"));
        EXPECT_EQ(lineCount(pat), row.patLines);
        EXPECT_EQ(lineCount(hyp), row.hypLines);
        EXPECT_EQ(lineCount(chr), row.chrLines);
        // Sums the expected counts, not the counted ones, so the total below guards the table
        // itself against a slip in a row.
        patTotal += row.patLines;
        // Every text decodes without a rejected byte: re-encoding gives it back.
        for (const std::string* text : {&pat, &hyp, &chr})
            EXPECT_EQ(encodeUtf8(decodeUtf8(*text)), *text);
        // A licence text has no expected line count; it must merely exist and hold something.
        EXPECT_FALSE(
            detail::readEmbeddedBytes(detail::languageFileName(row.language, "lic")).empty());
    }
    EXPECT_EQ(patTotal, 311697U);
}

TEST(EmbeddedData, TableIsSortedAndComplete) {
    const auto files = detail::embeddedFiles();
    // Four files (chr, hyp, lic, pat) for each of the 73 languages make 292. Fatal, because front
    // and back below need a table with entries.
    ASSERT_EQ(files.size(), 292U);
    EXPECT_EQ(files.front().name, "hyph-af.chr.txt.gz");
    EXPECT_EQ(files.back().name, "hyph-zh-latn-pinyin.pat.txt.gz");
    std::map<std::string, std::size_t> textBytes;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string name(files[i].name);
        // The last ten characters of a name are the kind and its endings, as in "pat.txt.gz", so
        // three characters from there are the key. The sizes are of the decompressed bytes, not of
        // characters, and files with equal contents count once per name.
        textBytes[name.substr(name.size() - 10, 3)] += detail::gunzip(files[i].bytes).size();
        if (i > 0) {
            // Strictly less, so a repeated name fails too. The order is that of the names'
            // characters, not of the enumeration: '-' sorts before '.', which puts
            // "hyph-la-x-classic" ahead of "hyph-la.".
            EXPECT_LT(files[i - 1].name, files[i].name);
        }
    }
    EXPECT_EQ(textBytes["pat"], 2355132U);
    EXPECT_EQ(textBytes["hyp"], 13103U);
    EXPECT_EQ(textBytes["chr"], 21145U);
}

TEST(EmbeddedData, IdenticalFiles) {
    // Puts the contents of one kind of file for all given affixes in a set; one element left means
    // that they are equal byte for byte.
    auto same = [](std::string_view kind, std::initializer_list<std::string_view> affixes) {
        std::set<std::string> contents;
        for (auto a : affixes)
            contents.insert(detail::readEmbeddedBytes("hyph-" + std::string(a) + "." +
                                                      std::string(kind) + ".txt.gz"));
        EXPECT_EQ(contents.size(), 1U) << kind << " " << *affixes.begin();
    };
    same("pat", {"as", "bn"});
    same("pat", {"hi", "mr"});
    // Languages that share a file must also agree in the catalogue's line count: nb and nn both
    // have 27448 pattern lines.
    same("pat", {"nb", "nn"});
    same("chr", {"as", "bn"});
    same("chr", {"de-1901", "de-1996", "de-ch-1901"});
    same("chr", {"el-polyton", "grc"});
    same("chr", {"en-gb", "en-us", "ia"});
    same("chr", {"hi", "mr"});
    same("chr", {"hr", "sh-latn"});
    same("chr", {"it", "pms", "rm"});
    same("chr", {"nb", "nn"});
    same("chr", {"sh-cyrl", "sr-cyrl"});
    // Apart from the empty exception files, no hyp or lic file equals another.
    std::map<std::string, int> seen;
    std::size_t emptyHyp = 0;
    for (Language x : enumFrom(firstLanguage)) {
        const std::string hyp = detail::readEmbeddedBytes(detail::languageFileName(x, "hyp"));
        if (hyp.empty()) {
            ++emptyHyp;
        } else {
            // The counter gives its value before the increment, so the first sight of a text
            // yields 0 and a repeat yields 1 or more. Exceptions and licences share the map, so a
            // match between the two kinds fails as well.
            EXPECT_EQ(seen[hyp]++, 0) << show(x);
        }
        EXPECT_EQ(seen[detail::readEmbeddedBytes(detail::languageFileName(x, "lic"))]++, 0);
    }
    // The catalogue has 19 rows with exceptions, and 73 - 19 = 54; this number has to follow when
    // a language gains its first exception.
    EXPECT_EQ(emptyHyp, 54U);
}

TEST(EmbeddedData, ReadingByName) {
    const std::u32string af = detail::readEmbeddedFile(U"hyph-af.pat.txt.gz");
    // The file is returned as code points, so it is encoded again to compare sizes in bytes. The
    // damage test expects the same 76602 from gunzip directly.
    EXPECT_EQ(encodeUtf8(af).size(), 76602U);
    EXPECT_EQ(af.substr(0, af.find(U'\n')), U".aan5s4");
    EXPECT_EQ(detail::readEmbeddedFile(U"hyph-eu.hyp.txt.gz"), U"");
    EXPECT_FALSE(detail::readEmbeddedFile(U"hyph-af.lic.txt.gz").empty());
    // Near misses: a missing ending, the wrong case, an unknown language and a letter outside
    // ASCII. Names must match exactly, and the error repeats the name as it was asked for.
    for (auto name : {U"hyph-af.pat.txt", U"HYPH-AF.PAT.TXT.GZ", U"hyph-xx.pat.txt.gz", U"",
                      U"hyph-é.pat.txt.gz"}) {
        expectError([&] { (void)detail::readEmbeddedFile(name); }, "Could not find " + u8(name));
    }
}

TEST(EmbeddedData, DamagedMembersRaiseErrors) {
    // Index 3 relies on the sorted table: af comes first, and its kinds run chr, hyp, lic, pat.
    const auto& file = detail::embeddedFiles()[3];  // hyph-af.pat.txt.gz
    const std::vector<unsigned char> good(file.bytes.begin(), file.bytes.end());
    EXPECT_EQ(detail::gunzip(good).size(), 76602U);
    // Takes its bytes by value, so that braced lists and temporary cuts can be passed directly.
    auto fails = [](std::vector<unsigned char> bytes) {
        EXPECT_THROW((void)detail::gunzip(bytes), Error);
    };
    fails({});
    fails({0x1f});
    // Ten bytes are the length of gzip's fixed header, so here the input ends before any
    // compressed data.
    fails(std::vector<unsigned char>(good.begin(), good.begin() + 10));
    // Lacks just the last byte of the length field: the compressed data is whole, yet the member
    // must still be refused.
    fails(std::vector<unsigned char>(good.begin(), good.end() - 1));
    fails(std::vector<unsigned char>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)));
    // Each damage below starts from a fresh copy of the good bytes, so one kind of fault is tested
    // at a time.
    auto bad = good;
    bad[0] = 0x00;  // magic
    fails(bad);
    bad = good;
    // A gzip member ends in four bytes of CRC and four of length, so size - 6 falls in the first
    // group and size - 2, further down, in the second. XOR with a nonzero value is sure to change
    // the byte, whatever it held.
    bad[good.size() - 6] ^= 0xFF;  // CRC
    fails(bad);
    bad = good;
    bad[good.size() - 2] ^= 0x01;  // length
    fails(bad);
    bad = good;
    for (std::size_t i = 40; i < 80; ++i) bad[i] ^= 0x5A;  // deflate stream
    fails(bad);
    bad = good;
    bad.push_back(0);  // trailing garbage
    fails(bad);
}

}  // namespace
