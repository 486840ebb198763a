// A program that uses every public header of the installed library, so that
// a missing export (in the shared library) fails to link or to run.
#include <Text/Hyphenation/hyphenation.h>

#include <Text/Hyphenation/Hyphenation.hpp>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Text::Hyphenation;

namespace {
int failures = 0;
// A failed check is reported and counted but does not stop the run, so one run names each failure.
// Reports go to standard error, which leaves standard output for the single line at the end.
void check(bool ok, const char* what) {
    if (!ok) {
        std::cerr << "failed: " << what << '\n';
        ++failures;
    }
}
}  // namespace

int main() {
    // Pattern.hpp
    const Patterns p = parsePatterns(U"hy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n1tio\n2io\no2n\n");
    const Patterns q = insertPattern(U"b4le.", emptyPatterns());
    // Each entry is the highest score that a matching pattern sets before that letter. At index 7,
    // before the t, hena4 gives 4 and 1tio gives 1, so 4 stays; at index 6 the 5 of hen5at beats
    // the 2 of n2at. The odd entries, 3 at index 2 and 5 at index 6, are the two breaks expected
    // further down.
    check(lookupPattern(U"hyphenation", p) == Scores{0, 0, 3, 0, 0, 2, 5, 4, 2, 0, 2},
          "lookupPattern");
    check(combine(p, q) == (p | q) && combine(std::vector<Patterns>{p, q}) == (p | q), "combine");
    check(!(p == q) && p.patternsChild(U'h').has_value(), "Patterns operator== and child");
    // The scores of b4le. belong to the node at the end of its letters, so the root has a child
    // but no scores of its own.
    check(patternsScores(q).empty() && !patternsChildren(q).empty(), "members");
    // A digit scores the gap before the next letter, and a gap without one counts as 0: 4 before
    // m, 1 before p, 0 after p.
    check(scorePattern(U"4m1p") == Scores{4, 1, 0} && patternLetters(U"4m1p") == U"mp",
          "scorePattern");
    // The larger score wins at each index and the tail of the longer list is kept: max(0, 2),
    // max(3, 1), then 4.
    check(maxMerge(Scores{0, 3}, Scores{2, 1, 4}) == Scores{2, 3, 4}, "maxMerge");
    check(unsnoc(std::vector<int>{1, 2})->second == 2, "unsnoc");
    check(show(emptyPatterns()) == "Patterns [] (fromList [])" &&
              !showList(std::vector<Patterns>{q}).empty() && showsPrec(11, q).front() == '(',
          "render tries");
    std::ostringstream stream;
    // The insertion operators are called so that they must link; what they print is not compared.
    stream << q;
    // Exception.hpp
    const Exceptions e = parseExceptions(U"ta-ble\nproject\n");
    // Five letters have six gaps, counting both ends; the hyphen after ta puts the 1 at index 2.
    check(lookupException(U"table", e) == Scores{0, 0, 1, 0, 0, 0}, "lookupException");
    check(addException(U"pro-ject", emptyExceptions()).size() == 1 &&
              scoreException(U"a-b") == Scores{0, 1, 0},
          "addException");
    check((e | emptyExceptions()) == e && combine(std::vector<Exceptions>{e}) == e,
          "combine tables");
    check(zipMin(Scores{1, 0}, Scores{1, 1}) == Scores{1, 0} && !show(e).empty() &&
              !showsPrec(0, e).empty() && !showList(std::vector<Exceptions>{e}).empty(),
          "render tables");
    stream << e;
    // Hyphenator.hpp
    const Hyphenator mine([](char32_t c) { return c; }, p | q, e, 2, 3);
    // The break comes from the exception table: b4le. is the one pattern here that matches table,
    // and its 4 is even and stands between b and l. Minimums of 2 and 3 just admit the pieces ta
    // and ble.
    check(hyphenate(mine, U"table") == std::vector<std::u32string>{U"ta", U"ble"}, "hyphenate");
    check(hyphenationPoints(mine, U"hyphenation") == std::vector<std::size_t>{2, 6}, "points");
    check(hyphenated(mine, U"hyphenation", U"-") == U"hy-phen-ation", "hyphenated");
    check(hyphenatorLeftMin(mine) == 2 && hyphenatorRightMin(mine) == 3 &&
              hyphenatorPatterns(mine) == (p | q) && hyphenatorExceptions(mine) == e &&
              hyphenatorChars(mine)(U'x') == U'x',
          "accessors");
    // Utf8.hpp and Unicode.hpp
    std::vector<std::size_t> at;
    hyphenationPoints(english_US(), std::string_view("hyphenation"), at);
    check(at == std::vector<std::size_t>{2, 6}, "UTF-8 points");
    check(
        hyphenate(english_US(), std::string_view("table")) == std::vector<std::string>{"ta", "ble"},
        "UTF-8 pieces");
    check(hyphenated(german_1996(), std::string_view("Silbentrennung"), "-") == "Sil-ben-tren-nung",
          "UTF-8");
    std::string bytes;
    appendUtf8(bytes, U'é');
    check(decodeUtf8(bytes) == U"é" && encodeUtf8(U"é") == bytes, "codec");
    // Language.hpp
    check(findLanguage("de") == Language::German_1996 && toEnum(13) == Language::English_US &&
              succ(Language::Afrikaans) == Language::Armenian &&
              pred(Language::Armenian) == Language::Afrikaans,
          "language lookup");
    int count = 0;
    for (Language x : enumFromTo(Language::Afrikaans, Language::Basque))
        count += x != Language::Welsh;
    check(count == 4 && !enumFromThen(firstLanguage, lastLanguage).empty() &&
              !enumFromThenTo(firstLanguage, lastLanguage, lastLanguage).empty() &&
              !enumFrom(lastLanguage).empty(),
          "ranges");
    check(languageName(Language::Welsh) == "Welsh" && show(Language::Welsh) == "Welsh" &&
              showsPrec(0, Language::Welsh, "!") == "Welsh!" &&
              showList(std::vector<Language>{Language::Welsh}) == "[Welsh]",
          "render languages");
    stream << Language::Welsh;
    check(languageAffix(Language::Welsh) == "cy" && languageMinimums(Language::Welsh).second == 3 &&
              !languageTags(Language::German_1996).empty() &&
              !languageAliases(Language::German_1996).empty(),
          "catalogue tables");
    check(!languageLicence(Language::Welsh).empty() && !languageCharacters(Language::Welsh).empty(),
          "data");
    // The addresses are compared because both calls must return the same object, not two equal
    // ones.
    check(loadHyphenator(Language::Basque).hyphenatorLeftMin() == 2 &&
              &languageHyphenator(Language::Welsh) == &welsh(),
          "loader");
    // Explain.hpp
    const Explanation why = explain(english_US(), U"hyphenation");
    check(!why.matches.empty() && describe(why).find("hen5at") != std::string::npos, "explain");
    std::string streamed;
    describe(why, [&](std::string_view part) { streamed += part; });
    check(streamed == describe(why), "streamed report");
    // Error.hpp
    try {
        (void)toEnum(99);
        // Reached only if toEnum did not throw.
        check(false, "toEnum throws");
    } catch (const Error& error) {
        check(std::string(error.what()) ==
                  "toEnum{Language}: tag (99) is outside of enumeration's range (0,72)",
              "error text");
    }
    // RunningText.hpp and Html.hpp
    const TextRules rules(Language::English_US);
    TextOptions dashes;
    dashes.separator = "-";
    check(hyphenateText(rules, "see https://example.com: typesetting", dashes) ==
              "see https://example.com: type-set-ting",
          "running text");
    std::string streamedText;
    TextStream textStream(rules, dashes, [&](std::string_view part) { streamedText += part; });
    textStream.write("type");
    // The word arrives in two writes and must still be hyphenated as one, so the stream has to
    // hold the unfinished token until more text or finish() comes.
    textStream.write("setting");
    textStream.finish();
    check(streamedText == "type-set-ting" && rules.isLetter(U'a') &&
              rules.hyphenator().hyphenatorLeftMin() == 2,
          "text stream");
#if TEXT_HYPHENATION_HAS_HTML
    HtmlOptions html;
    // The paragraph has no lang attribute, so its language has to come from here; the code element
    // stays unhyphenated.
    html.defaultLanguage = Language::English_US;
    html.text.separator = "-";
    check(hyphenateHtml("<p>typesetting <code>typesetting</code></p>", html).document ==
              "<p>type-set-ting <code>typesetting</code></p>",
          "HTML");
#endif
    // Version.hpp and the C interface
    check(std::string(th_version()) == TEXT_HYPHENATION_VERSION, "version");
    // The C interface must give the number that toEnum turned into English_US above.
    check(th_find_language("en-US") == 13, "C lookup");
    std::cout << hyphenated(english_US(), std::string_view("hyphenation"), "-") << '\n';
    return failures == 0 ? 0 : 1;
}
