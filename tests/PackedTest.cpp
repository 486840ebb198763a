// Packed rules: every language and odd tries of one's own survive the round
// trip exactly; damaged bytes of every kind raise the library's error.
#include <map>

#include "TestSupport.hpp"

using namespace testsupport;

namespace {

PackedRules ownRules(Patterns patterns) {
    PackedRules r;
    r.characters = "aA\nbB\n";
    r.patterns = std::move(patterns);
    r.exceptions = "ab-ab\n";
    r.leftMin = 1;
    r.rightMin = -3;
    r.licence = "mine";
    return r;
}

std::string damage(const std::string& message) {
    try {
        (void)unpackRules(message);
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(PackedTest, EveryLanguageRoundTrips) {
    const std::vector<std::u32string> words{U"hyphenation", U"Silbentrennung", U"перенос",
                                            U"συλλαβισμός", U"asszonnyal",     U"typographie"};
    for (Language x : enumFrom(firstLanguage)) {
        const PackedRules rules = languageRules(x);
        const std::string bytes = packRules(rules);
        const PackedRules back = unpackRules(bytes);
        SCOPED_TRACE(std::string(languageAffix(x)));
        EXPECT_TRUE(back.patterns == rules.patterns);
        EXPECT_EQ(back.characters, rules.characters);
        EXPECT_EQ(back.exceptions, rules.exceptions);
        EXPECT_EQ(back.licence, languageLicence(x));
        EXPECT_EQ(std::pair(back.leftMin, back.rightMin), languageMinimums(x));
        EXPECT_EQ(packRules(back), bytes);
        const Hyphenator h = packedHyphenator(back);
        for (const std::u32string& w : words)
            EXPECT_EQ(hyphenationPoints(h, w), hyphenationPoints(languageHyphenator(x), w));
    }
}

TEST(PackedTest, OddTriesRoundTrip) {
    // The root's own list, a leaf without scores, a list shared at two
    // depths, huge and negative scores, letters past the BMP and past
    // U+10FFFF, and the empty trie.
    const Patterns leaf;
    const Patterns deep({std::numeric_limits<std::int64_t>::min(), 0, -7},
                        {{U'\U0001F600', Patterns({1, 0}, {})}, {char32_t(0x7FFFFFFF), leaf}});
    const std::vector<Patterns> tries{
        Patterns({5}, {{U'a', deep}, {U'b', Patterns({1, 0}, {{U'a', leaf}})}}),
        parsePatterns(U"1b1\n.a2b\nb3a\n1ab1\nab\n"),
        Patterns(),
        Patterns({}, {{U'z', leaf}}),
    };
    for (const Patterns& t : tries) {
        SCOPED_TRACE(show(t));
        const PackedRules back = unpackRules(packRules(ownRules(t)));
        EXPECT_TRUE(back.patterns == t) << show(back.patterns);
        EXPECT_EQ(back.rightMin, -3);
        EXPECT_EQ(back.licence, "mine");
        for (const std::u32string w : {U"abab", U"aba", U"ab\U0001F600"})
            EXPECT_EQ(lookupPattern(w, back.patterns), lookupPattern(w, t));
    }
    const Hyphenator h =
        packedHyphenator(unpackRules(packRules(ownRules(parsePatterns(U"1b1\n")))));
    EXPECT_EQ(pieces(h, "aBa"), (std::vector<std::string>{"a", "B", "a"}));
    EXPECT_EQ(pieces(h, "aBab"), (std::vector<std::string>{"aB", "ab"}));  // the exception
}

TEST(PackedTest, DamagedBytesRaiseTheError) {
    const std::string good = packRules(ownRules(parsePatterns(U"1b1\n.a2b\nb3a\nab4a\n")));
    // Cut anywhere: an error, never a crash or a half-read trie.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(damage(good.substr(0, n)).rfind("damaged packed rules: ", 0), 0U) << n;
    EXPECT_EQ(damage(good + '\0'), "damaged packed rules: bytes after the end (byte " +
                                       std::to_string(good.size()) + ")");

    // Hand-made files: the header, then alphabet "ab", one table per depth.
    const std::string head = std::string("TXHY\x01\x02\x02", 7) + std::string(3, '\0');
    const std::map<std::string, std::string> cases{
        {"TXHX\x01", "not a packed rules file (byte 0)"},
        {"TXHY\x02", "version 2 is not known (byte 5)"},
        {"TXHY\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", "a number too large (byte 14)"},
        {"TXHY\x01\x02\x02\x7F", "a count larger than the data (byte 8)"},
        {head + std::string("\x02\x62\x00", 3), "an alphabet out of order (byte 12)"},
        // No tables, root list 1.
        {head + std::string("\x02\x61\x01\x00\x01", 5), "a list number out of range (byte 14)"},
        // One entry "a", then one sharing one label with it: fine; then one
        // sharing two.
        {head + std::string("\x02\x61\x01\x00\x00\x02\x00\x01\x00\x02\x01\x00", 12),
         "an entry that shares more than it can (byte 19)"},
        {head + std::string("\x02\x61\x01\x00\x00\x01\x00\x03\x00", 9),
         "a label outside the alphabet (byte 17)"},
        {head + std::string("\x02\x61\x01\x00\x00\x01\x00\x00", 8),
         "an entry without letters of its own (byte 17)"},
        // "b" then "a": out of depth-first order.
        {head + std::string("\x02\x61\x01\x00\x00\x02\x00\x02\x00\x00\x01\x00", 12),
         "entries out of order (byte 20)"},
        // One entry "a" whose list is 1, but depth 1 has no table.
        {head + std::string("\x02\x61\x01\x00\x00\x01\x00\x01\x00\x01", 10),
         "a list number out of range (byte 19)"},
    };
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(damage(bytes), "damaged packed rules: " + message)
            << testing::PrintToString(bytes);
}
