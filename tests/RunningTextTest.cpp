// Running text: the word finder, the skip rules and the writer.
#include <random>

#include "TestSupport.hpp"
#include "Text/Hyphenation/RunningText.hpp"

namespace {

using namespace testsupport;

// The options come in by value and their separator is always overwritten, so a test that wants
// another separator must call hyphenateText itself.
std::string run(const TextRules& rules, std::string_view text, TextOptions options = {}) {
    options.separator = "·";
    return hyphenateText(rules, text, options);
}

// Undoes what run() writes, provided the input had no such dot of its own. The dot takes more than
// one byte in UTF-8, so the full size of its string is erased each time.
std::string withoutDots(std::string text) {
    for (std::size_t at; (at = text.find("·")) != std::string::npos;)
        text.erase(at, std::string("·").size());
    return text;
}

// Built on the first call and kept until the program ends, so tests may hold the reference and the
// rules are not set up again for each call.
const TextRules& english() {
    static const TextRules rules(Language::English_US);
    return rules;
}

TEST(RunningText, ProseIsHyphenatedWordByWord) {
    const std::string prose = "Hyphenation of typesetting is an associate's table of projects.";
    std::string expected;
    // Each maximal run of letters, hyphenated on its own.
    const TextRules& en = english();
    // A small model of the word finder, working on code points: k is the start of the next stretch
    // and end runs to the first character that is not a letter.
    std::size_t k = 0;
    const std::u32string text = u32(prose);
    while (k < text.size()) {
        std::size_t end = k;
        while (end < text.size() && en.isLetter(text[end])) ++end;
        // No letter at k: this one character is copied as it is. Moving k on by one is what keeps
        // the loop from standing still.
        if (end == k) {
            expected += u8(text.substr(k, 1));
            ++k;
            continue;
        }
        expected += u8(hyphenated(en.hyphenator(), text.substr(k, end - k), U"·"));
        k = end;
    }
    EXPECT_EQ(run(en, prose), expected);
    // The expectation above uses the same hyphenator as the code under test, so a wrong break
    // would appear on both sides. The literal text pins the breaks themselves.
    EXPECT_EQ(run(en, prose),
              "Hy·phen·ation of type·set·ting is an as·so·ciate's ta·ble of projects.");
}

// Every row runs twice, first with the default options and then with one skip switched off. The
// second run shows that the token was left alone because of that switch, and that no other rule
// takes over once it is off.
TEST(RunningText, TokensLeftAloneAndTheirSwitches) {
    // The last field is a pointer to a member of TextOptions: it names the switch that a row is
    // about, so one loop can serve all the kinds of token.
    struct Case {
        const char* input;
        const char* expected;          // with the default options
        const char* expectedSwitched;  // with that kind's skip switched off (nullptr: the same)
        bool TextOptions::*skip;
    } cases[] = {
        {"see https://example.com/documentation now", "see https://example.com/documentation now",
         "see https://ex·am·ple.com/doc·u·men·ta·tion now", &TextOptions::skipUrls},
        // A URL is one kind: the path and e-mail rules do not look inside it.
        {"https://example.com/typesetting/documentation",
         "https://example.com/typesetting/documentation",
         "https://ex·am·ple.com/type·set·ting/doc·u·men·ta·tion", &TextOptions::skipUrls},
        {"https://www.example.org/documentation/installation.html",
         "https://www.example.org/documentation/installation.html",
         "https://www.ex·am·ple.org/doc·u·men·ta·tion/in·stal·la·tion.html",
         &TextOptions::skipUrls},
        {"mailto:maintainer@example.org", "mailto:maintainer@example.org",
         "mailto:main·tainer@ex·am·ple.org", &TextOptions::skipUrls},
        {"(ftp://example.org/typesetting)", "(ftp://example.org/typesetting)",
         "(ftp://ex·am·ple.org/type·set·ting)", &TextOptions::skipUrls},
        {"www.typesetting.com", "www.typesetting.com", "www.type·set·ting.com",
         &TextOptions::skipUrls},
        {"mailto:maintainer", "mailto:maintainer", "mailto:main·tainer", &TextOptions::skipUrls},
        {"write maintainer@example.org", "write maintainer@example.org",
         "write main·tainer@ex·am·ple.org", &TextOptions::skipEmails},
        {"in /usr/share/documentation", "in /usr/share/documentation",
         "in /usr/share/doc·u·men·ta·tion", &TextOptions::skipPaths},
        {"C:\\documentation", "C:\\documentation", "C:\\doc·u·men·ta·tion",
         &TextOptions::skipPaths},
        {"typesetting/documentation/hyphenation", "typesetting/documentation/hyphenation",
         "type·set·ting/doc·u·men·ta·tion/hy·phen·ation", &TextOptions::skipPaths},
        {"maximumConnectionCount", "maximumConnectionCount", "max·i·mum·Con·nec·tion·Count",
         &TextOptions::skipIdentifiers},
        {"max_connection_count", "max_connection_count", "max_con·nec·tion_count",
         &TextOptions::skipIdentifiers},
        {"typesetting2", "typesetting2", "type·set·ting2", &TextOptions::skipIdentifiers},
        // Prose that looks a little like them is hyphenated.
        {"typesetting and/or documentation", "type·set·ting and/or doc·u·men·ta·tion", nullptr,
         &TextOptions::skipPaths},
        {"\"Typesetting\" (documentation)", "\"Type·set·ting\" (doc·u·men·ta·tion)", nullptr,
         &TextOptions::skipIdentifiers},
        {"O'Hyphenation", "O'Hy·phen·ation", nullptr, &TextOptions::skipIdentifiers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(run(english(), c.input), c.expected);
        // Fresh options for each row, so only the switch named by that row differs from the
        // defaults.
        TextOptions off;
        off.*c.skip = false;
        // A row with nullptr expects the same text both times: its words are hyphenated whether
        // the rule is on or off.
        EXPECT_EQ(run(english(), c.input, off),
                  c.expectedSwitched ? c.expectedSwitched : c.expected);
    }
}

TEST(RunningText, CompoundsAndMarkedWords) {
    // These must outlive the table below, whose rows hold references to them and not copies.
    const TextRules russian(Language::Russian), portuguese(Language::Portuguese),
        turkmen(Language::Turkmen), ukrainian(Language::Ukrainian);
    struct Case {
        const TextRules& rules;
        const char* input;
        const char* expected;
    } cases[] = {
        // Where the hyphen is one of the language's letters, the compound is
        // one word and its patterns decide, but for the place right after the
        // hyphen: the patterns of кто-нибудь break only there.
        {russian, "кто-нибудь", "кто-нибудь"},
        {russian, "северо-западный", "се·веро-запад·ный"},
        {portuguese, "instala-los", "ins·ta·la·-los"},
        {portuguese, "guarda-chuva", "guar·da·-chuva"},
        {turkmen, "ýaşaýyş-durmuş", "ýa·şa·ýyş·-dur·muş"},
        {ukrainian, "будь-який", "будь-який"},
        // Elsewhere each part on its own, never a separator next to the hyphen.
        {english(), "typesetting-documentation", "type·set·ting-doc·u·men·ta·tion"},
        {english(), "typesetting\u2010documentation", "type·set·ting\u2010doc·u·men·ta·tion"},
        // A non-breaking hyphen keeps the word whole; a soft hyphen marks it.
        {english(), "typesetting\u2011documentation", "typesetting\u2011documentation"},
        {english(), "type\u00ADsetting documentation", "type\u00ADsetting doc·u·men·ta·tion"},
        {english(), "--typesetting--", "--type·set·ting--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(run(c.rules, c.input), c.expected);
    }
    // With a right minimum of 0 the patterns may allow a break after the
    // last letter: it is never written.
    const Hyphenator h = english().hyphenator();
    // The second argument gives the letters that make up words, here only a and b. The pattern
    // asks for a break on both sides of every a, and minimums of 0 do not hold back the ones at
    // the edges.
    const TextRules loose(
        Hyphenator(h.hyphenatorChars(), parsePatterns(U"1a1\n"), emptyExceptions(), 0, 0), U"ab");
    // In "aba" the pattern gives odd scores at 0, 1, 2 and 3. Those at 1 and 2 are written; the
    // one at 3, next to the hyphen, is not. In "ab" only the place after the a is left.
    EXPECT_EQ(run(loose, "aba-ab"), "a·b·a-a·b");
}

TEST(RunningText, LengthAndCasePolicies) {
    TextOptions longer;
    // "typesetting" has 11 letters and falls below the limit, while "documentation" has 13 and is
    // hyphenated.
    longer.minWordLength = 12;
    EXPECT_EQ(run(english(), "typesetting documentation", longer), "typesetting doc·u·men·ta·tion");
    TextOptions caps;
    // Only the word written wholly in capitals is left alone; one capital at the start does not
    // count.
    caps.casePolicy = CasePolicy::SkipAllCaps;
    EXPECT_EQ(run(english(), "TYPESETTING Typesetting typesetting", caps),
              "TYPESETTING Type·set·ting type·set·ting");
    TextOptions capitals;
    // The wider policy: a capital at the start is enough, so the word in all capitals is left
    // alone as well.
    capitals.casePolicy = CasePolicy::SkipCapitalised;
    EXPECT_EQ(run(english(), "TYPESETTING Typesetting typesetting", capitals),
              "TYPESETTING Typesetting type·set·ting");
    const TextRules german(Language::German_1996);
    EXPECT_EQ(run(german, "SILBENTRENNUNG", caps), "SILBENTRENNUNG");
    // Without the policy, capitals break where small letters do, and the pieces keep their case.
    EXPECT_EQ(run(german, "SILBENTRENNUNG"), "SIL·BEN·TREN·NUNG");
}

// The result of a single call is checked first and then serves as the reference for the same input
// fed to a TextStream in small random chunks.
TEST(RunningText, BytesComeBackExactlyAndChunksDoNotMatter) {
    std::string input =
        "Hyphenation\r\n\xff\xfe typesetting\xc3 hyph\xc3\xa9nation\0 caf\xc3\xa9s\t";
    input.push_back('\0');
    input += "no final line feed: documentation";
    input += std::string(5000, 'a');  // a word longer than any language has
    input += " http://x.org/" + std::string(70000, 'b') + " documentation";  // an overlong token
    const std::string whole = run(english(), input);
    // Taking the separators out must give back the input byte for byte, including bytes that are
    // not valid UTF-8.
    EXPECT_EQ(withoutDots(whole), input);
    EXPECT_NE(whole.find(std::string(5000, 'a')), std::string::npos);  // copied unchanged
    // The last word with its four separators takes 21 bytes, so it lies within the last 40.
    // Finding it there shows that hyphenation goes on after the overlong token.
    EXPECT_NE(whole.find("doc·u·men·ta·tion", whole.size() - 40), std::string::npos);
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        std::string out;
        TextOptions options;
        options.separator = "·";
        // The stream hands over its output in parts, and the callback copies each part at once, so
        // nothing depends on how long a part's memory stays valid.
        TextStream stream(english(), options, [&](std::string_view part) { out.append(part); });
        for (std::size_t at = 0; at < input.size();) {
            // Chunks of one to nine bytes cut through words and through multi-byte characters. At
            // the end n may reach past the input: substr shortens the chunk, and the overshoot in
            // at ends the loop.
            const std::size_t n = 1 + rng() % 9;
            stream.write(std::string_view(input).substr(at, n));
            at += n;
        }
        // The input ends in a word with nothing after it, so only this call can tell the stream
        // that the word is complete. It has to come before the comparison.
        stream.finish();
        ASSERT_EQ(out, whole);
    }
    EXPECT_EQ(run(english(), ""), "");
}

// A long text goes through the cache of recent tokens in all its sizes
// (none, the small tables, the grown ones, short and long tokens): every
// token comes out as it does in a text of its own.
TEST(RunningText, LongTextsAsTheirTokensAlone) {
    // Short and long words, words with marks or accents, and tokens that the skip rules leave
    // alone, so that repeats of very different kinds follow one another.
    const std::vector<std::string> vocabulary = {"a",
                                                 "an",
                                                 "the",
                                                 "table",
                                                 "tables",
                                                 "project",
                                                 "projects",
                                                 "hyphenate",
                                                 "hyphenation",
                                                 "typesetting",
                                                 "documentation",
                                                 "associate's",
                                                 "well-known",
                                                 "re-establishment",
                                                 "characteristically",
                                                 "incomprehensibilities",
                                                 "counterrevolutionaries",
                                                 "https://example.org/typesetting",
                                                 "mail@example.com",
                                                 "snake_case",
                                                 "camelCaseWord",
                                                 "(parenthetical)",
                                                 "\"quoted\"",
                                                 "hyph\u00ADenation",
                                                 "caf\u00E9s",
                                                 "na\u00EFvet\u00E9",
                                                 "typesettingtypesettingtypesetting",
                                                 "42nd",
                                                 "end."};
    std::mt19937 rng(9);
    std::string text, expected;
    // With 29 entries and 12000 draws, each token comes back about 400 times, among changing
    // neighbours.
    for (int k = 0; k < 12000; ++k) {
        const std::string& word = vocabulary[rng() % vocabulary.size()];
        // Every seventh token, starting with the first, is followed by a line feed instead of a
        // space.
        const std::string space = k % 7 == 0 ? "\n" : " ";
        text += word + space;
        // The token is run as a text of its own and the white space added afterwards, so the
        // expectation never depends on what came before it.
        expected += run(english(), word) + space;
    }
    EXPECT_EQ(run(english(), text), expected);
}

}  // namespace

// This test stands outside the unnamed namespace but still finds the library's names: the
// using-directive inside that namespace carries over to the scope around it.
TEST(RunningTextTest, RulesWithAnotherHyphenatorKeepTheLetters) {
    // Other minimums over a language's letters: the same words, other breaks.
    const TextRules en(Language::English_US);
    const Hyphenator& h = en.hyphenator();
    // Passing the existing rules as the second argument takes the letters from them, so only the
    // minimums differ between the two sets of rules.
    const TextRules loose(
        Hyphenator(h.hyphenatorChars(), h.hyphenatorPatterns(), h.hyphenatorExceptions(), 1, 1),
        en);
    EXPECT_EQ(hyphenateText(en, "Enough, typesetting.", {.separator = "-"}),
              "Enough, type-set-ting.");
    // Patterns and exceptions are the same in both calls, so the break after the E comes from the
    // left minimum of 1 alone. "typesetting" gains nothing from the looser minimums.
    EXPECT_EQ(hyphenateText(loose, "Enough, typesetting.", {.separator = "-"}),
              "E-nough, type-set-ting.");
    EXPECT_TRUE(loose.isLetter(U'z') && !loose.isLetter(U'1'));
}
