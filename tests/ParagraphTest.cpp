// The paragraph breaker against TeX's own choices, small paragraphs worked
// out by hand, and plain text set in columns.
#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ParagraphCases.hpp"
#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Paragraph.hpp"
#include "Text/Hyphenation/Utf8Codec.hpp"

using namespace Text::Hyphenation;

namespace {

constexpr Scaled C = kColumn;

BreakOptions options(Scaled hsize, int tolerance = 200, int pretolerance = 100) {
    BreakOptions o;
    o.hsize = hsize;
    o.tolerance = tolerance;
    o.pretolerance = pretolerance;
    return o;
}

std::vector<std::size_t> ends(const BreakResult& r) {
    std::vector<std::size_t> out;
    for (const Line& l : r.lines) out.push_back(l.end);
    return out;
}

// Random paragraphs (tests/tex/random-cases.py) whose breaks LuaTeX's line
// breaker chose (tests/tex/linebreak.lua): every item kind, glue of every
// order, the passes, looseness, hanging indentation and \parshape.
TEST(BreakLines, ChoosesTeXsBreaksOnRandomParagraphs) {
    gzFile f = gzopen(HYPHENATION_TEST_DATA "/paragraphs/tex-breaks.txt.gz", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buffer[1 << 16];
    for (int n; (n = gzread(f, buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    gzclose(f);
    std::size_t cases = 0, at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        const auto c = paragraphs::parseCase(line.substr(tab + 1));
        const std::string got = paragraphs::describeBreaks(breakLines(c.items, c.options));
        EXPECT_EQ(got.substr(0, got.find(';')), line.substr(0, tab)) << line.substr(tab + 1);
        ++cases;
    }
    EXPECT_GT(cases, 600U);
}

// Paragraphs of text as a wrapper makes them (no negative widths, no
// infinite stretch) are broken along a shorter road; two boxes of -1 and
// +1 scaled points in front change no line but close that road, so both
// roads must agree, for every pass, shape and parameter.
TEST(BreakLines, TextParagraphsAgreeWithTheGeneralRoad) {
    std::mt19937 random(20261220);
    auto pick = [&](std::initializer_list<int> values) {
        return values
            .begin()[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
    };
    for (int n = 0; n < 1000; ++n) {
        const Scaled stretch = pick({0, 0, C, C / 2});
        const Scaled shrink = pick({0, 0, C / 3});
        std::vector<Item> items;
        // Now and then a long paragraph, whose early lines are long gone.
        const int words = std::uniform_int_distribution<int>(1, n % 200 == 0 ? 5000 : 120)(random);
        for (int w = 0; w < words; ++w) {
            if (w != 0) items.push_back(Item::glue(C, stretch, shrink));
            const int syllables = pick({1, 1, 2, 3, 4});
            for (int k = 0; k < syllables; ++k) {
                if (k != 0) {
                    const int kind = pick({0, 0, 0, 1, 2});
                    items.push_back(kind == 0   ? Item::hyphenation(pick({50, 0, 10000}), C)
                                    : kind == 1 ? Item::penalty(50, 0, true)
                                                : Item::penalty(pick({0, -50, 300, -10000})));
                }
                items.push_back(Item::box(std::uniform_int_distribution<int>(0, 6)(random) * C +
                                          pick({0, 0, 1000})));
            }
        }
        BreakOptions o = options(pick({8, 20, 40, 72}) * C, pick({100, 200, 1000, 10000}),
                                 pick({-1, 100, 100, 10000}));
        o.linePenalty = pick({10, 10, 0, -20});
        o.adjDemerits = pick({10000, 0, 500});
        o.doubleHyphenDemerits = pick({10000, 0});
        o.emergencyStretch = pick({0, 0, 3 * C});
        o.looseness = pick({0, 0, 0, 1, -1});
        o.rightSkip = {0, pick({0, 4 * C, 0}), 0};
        if (pick({0, 0, 1})) o.parShape = {{2 * C, o.hsize - 2 * C}, {0, o.hsize}};
        if (pick({0, 0, 0, 1})) {
            o.hangIndent = 3 * C;
            o.hangAfter = pick({-2, 1, 3});
        }
        std::vector<Item> closed = {Item::box(-1), Item::box(1)};
        closed.insert(closed.end(), items.begin(), items.end());
        const BreakResult a = breakLines(items, o), b = breakLines(closed, o);
        std::vector<std::size_t> endsB;
        for (const Line& l : b.lines) endsB.push_back(l.end - 2);
        ASSERT_EQ(ends(a), endsB) << "case " << n;
        EXPECT_EQ(a.demerits, b.demerits) << "case " << n;
        EXPECT_EQ(a.pass, b.pass) << "case " << n;
        EXPECT_EQ(a.looseness, b.looseness) << "case " << n;
    }
}

TEST(BreakLines, SmallParagraphs) {
    const Item space = Item::glue(C, C, C / 3);
    // Nothing to break.
    EXPECT_TRUE(breakLines({}, options(10 * C)).lines.empty());
    // One line that fits exactly: badness 0, (linepenalty + 0)^2 demerits.
    BreakResult r = breakLines({Item::box(4 * C), space, Item::box(4 * C)}, options(9 * C));
    EXPECT_EQ(ends(r), (std::vector<std::size_t>{3}));
    EXPECT_EQ(r.demerits, 100);
    EXPECT_EQ(r.pass, 1);
    // A final glue is dropped; a forced break at the end leaves TeX's empty last line.
    r = breakLines({Item::box(4 * C), Item::penalty(-kInfinitePenalty), space}, options(9 * C));
    ASSERT_EQ(r.lines.size(), 2U);
    EXPECT_EQ(r.lines[0].end, 1U);
    EXPECT_EQ(r.lines[1].start, 3U);
    // The first pass does not see hyphenation points; the second breaks there.
    r = breakLines({Item::box(5 * C), Item::hyphenation(50, C), Item::box(5 * C)},
                   options(6 * C, 10000));
    EXPECT_EQ(ends(r), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(r.pass, 2);
    EXPECT_TRUE(r.lines[0].hyphenated);
    // An explicit break (flagged, not automatic) is seen in the first pass.
    r = breakLines({Item::box(5 * C), Item::penalty(50, C, true), Item::box(5 * C)},
                   options(6 * C, 10000, 10000));
    EXPECT_EQ(r.pass, 1);
    // No feasible break: the last pass sets an overfull line rather than none.
    r = breakLines({Item::box(20 * C), space, Item::box(3 * C)}, options(6 * C));
    EXPECT_EQ(ends(r), (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(r.demerits, 0);
    // A glue after a penalty is no break; a penalty of 10000 forbids one.
    r = breakLines({Item::box(5 * C), Item::penalty(kInfinitePenalty), space, Item::box(5 * C)},
                   options(6 * C, 10000));
    EXPECT_EQ(r.lines.size(), 1U);
}

TEST(BreakLines, LoosenessAndLineShapes) {
    std::vector<Item> items;
    for (int w = 0; w < 12; ++w) {
        if (w != 0) items.push_back(Item::glue(C, C, C / 3));
        items.push_back(Item::box((2 + w % 3) * C));
    }
    const BreakOptions base = options(12 * C, 10000);
    const std::size_t lines = breakLines(items, base).lines.size();
    BreakOptions looser = base;
    looser.looseness = 1;
    const BreakResult loose = breakLines(items, looser);
    EXPECT_EQ(loose.lines.size(), lines + 1);
    EXPECT_EQ(loose.looseness, 1);
    // Hanging indentation: the first two lines narrowed from the left.
    BreakOptions hang = base;
    hang.hangIndent = 3 * C;
    hang.hangAfter = -2;
    const BreakResult h = breakLines(items, hang);
    ASSERT_GE(h.lines.size(), 3U);
    EXPECT_EQ(h.lines[0].indent, 3 * C);
    EXPECT_EQ(h.lines[1].width, 9 * C);
    EXPECT_EQ(h.lines[2].indent, 0);
    EXPECT_EQ(h.lines[2].width, 12 * C);
    // A shape's last entry holds for the lines after it.
    BreakOptions shape = base;
    shape.parShape = {{0, 6 * C}, {2 * C, 10 * C}};
    const BreakResult s = breakLines(items, shape);
    ASSERT_GE(s.lines.size(), 3U);
    EXPECT_EQ(s.lines[0].width, 6 * C);
    EXPECT_EQ(s.lines.back().indent, 2 * C);
}

std::vector<std::string> wrap(std::string_view text, int width, WrapOptions o = {},
                              Language language = Language::English_US) {
    return wrapText(TextRules(language), text, width, o).lines;
}

std::size_t columns(const std::string& s) { return decodeUtf8(s).size(); }

TEST(WrapText, RaggedAndJustified) {
    const std::string text =
        "  Hyphenation of running text: every line is weighed against the others, and a\n"
        "word is broken only where that makes the paragraph better. The extraordinarily\n"
        "long words of typesetting, such as incomprehensibilities, need it most.\n";
    const std::vector<std::string> ragged = wrap(text, 24);
    ASSERT_GT(ragged.size(), 4U);
    EXPECT_EQ(ragged[0].substr(0, 3), "  H");  // the first line's indentation is kept
    EXPECT_NE(ragged[1][0], ' ');              // and the second line's (none)
    std::string words;
    for (const std::string& l : ragged) {
        EXPECT_LE(columns(l), 24U) << l;
        words += l.back() == '-' && l.size() > 1 &&
                         std::isalpha(static_cast<unsigned char>(l[l.size() - 2]))
                     ? l.substr(0, l.size() - 1)
                     : l + " ";
    }
    WrapOptions justify;
    justify.justify = true;
    const std::vector<std::string> justified = wrap(text, 24, justify);
    for (std::size_t k = 0; k + 1 < justified.size(); ++k)
        EXPECT_EQ(columns(justified[k]), 24U) << justified[k];
    EXPECT_LE(columns(justified.back()), 24U);
    EXPECT_EQ(justified.back().find("  "), std::string::npos);  // the last line is not stretched
}

// A long paragraph whose lines keep within the pretolerance unhyphenated is
// set by the first pass, though the second would break a word: the
// hyphenation points that long paragraphs are given at once play no part
// in it.
TEST(WrapText, FirstPassSetsALongParagraphWithoutItsPoints) {
    const std::string text =
        "needs counts and careful of and careful needs hyphenation patience the line "
        "typesetting every typesetting hyphenation every of hyphenation of every and and of "
        "of careful needs careful while and of careful patience the needs patience patience "
        "counts every long of counts typesetting while every needs careful counts typesetting "
        "of of and while and the paragraphs paragraphs while needs paragraphs";
    const std::vector<std::string> first = {
        "needs counts and careful of",   "and careful needs hyphenation",
        "patience the line typesetting", "every typesetting hyphenation",
        "every of hyphenation of every", "and and of of careful needs",
        "careful while and of careful",  "patience the needs patience",
        "patience counts every long",    "of counts typesetting while",
        "every needs careful counts",    "typesetting of of and while",
        "and the paragraphs paragraphs", "while needs paragraphs"};
    EXPECT_EQ(wrap(text, 30), first);
    WrapOptions second;
    second.breaking.pretolerance = -1;
    const std::vector<std::string> hyphenated = wrap(text, 30, second);
    EXPECT_NE(hyphenated, first);
    EXPECT_NE(std::find(hyphenated.begin(), hyphenated.end(), "needs careful counts typeset-"),
              hyphenated.end());
}

// Real paragraphs in several languages and widths: no line wider than the
// width unless it is one word, and the words come back when the hyphens of
// the broken ones are taken out.
TEST(WrapText, ParagraphsInSeveralLanguages) {
    struct Case {
        Language language;
        const char* text;
    };
    const Case cases[] = {
        {Language::German_1996,
         "Die Silbentrennung ist ein Teil der Rechtschreibung, der bestimmt, wie ein Wort am "
         "Zeilenende getrennt werden darf. Donaudampfschiffahrtsgesellschaftskapit\u00E4ne "
         "lieben lange W\u00F6rter, und Setzer lieben sie gar nicht."},
        {Language::Russian,
         "\u041F\u0435\u0440\u0435\u043D\u043E\u0441 \u0441\u043B\u043E\u0432 "
         "\u2014 \u044D\u0442\u043E \u0440\u0430\u0437\u0434\u0435\u043B\u0435\u043D"
         "\u0438\u0435 \u0441\u043B\u043E\u0432\u0430 \u043D\u0430 \u0447\u0430\u0441"
         "\u0442\u0438 \u043F\u0440\u0438 \u043F\u0435\u0440\u0435\u043D\u043E\u0441"
         "\u0435 \u0441 \u043E\u0434\u043D\u043E\u0439 \u0441\u0442\u0440\u043E\u043A"
         "\u0438 \u043D\u0430 \u0434\u0440\u0443\u0433\u0443\u044E."},
        {Language::French,
         "L'hyph\u00E9nation automatique des paragraphes demande un dictionnaire de motifs, "
         "et la composition typographique en tire des lignes plus r\u00E9guli\u00E8res."},
    };
    std::size_t hyphenated = 0;
    for (const Case& c : cases) {
        for (int width : {12, 20, 33, 50}) {
            for (bool justify : {false, true}) {
                WrapOptions o;
                o.justify = justify;
                o.breaking.pretolerance = -1;  // hyphenate at once
                const std::vector<std::string> lines = wrap(c.text, width, o, c.language);
                // Letters only: the spaces, and the hyphens (added or the text's), out.
                auto letters = [](std::u32string_view t) {
                    std::u32string out;
                    for (char32_t ch : t)
                        if (ch != U' ' && ch != U'-') out += ch;
                    return out;
                };
                std::u32string joined;
                for (const std::string& line : lines) {
                    const std::u32string l = decodeUtf8(line);
                    if (l.size() > std::size_t(width)) {
                        EXPECT_EQ(l.find(U' '), l.npos) << line;
                    }
                    joined += l;
                    hyphenated += l.size() > 1 && l.back() == U'-' && l[l.size() - 2] != U' ';
                }
                EXPECT_EQ(letters(joined), letters(decodeUtf8(c.text)))
                    << c.text << " at " << width;
            }
        }
    }
    EXPECT_GT(hyphenated, 10U);  // the narrow lines break words
}

// At white space between two tokens of ASCII, a line breaks exactly where
// ICU's line breaker allows it, for every pair of printable characters
// around spaces, line ends and tabs.
TEST(WrapText, BreaksAtWhiteSpaceAsUnicodesRules) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> icu(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    ASSERT_TRUE(U_SUCCESS(status));
    WrapOptions o;
    o.hyphenate = false;
    o.breakLongWords = false;
    // Printable ASCII, and the no-break spaces (a character of the token).
    std::vector<std::string> sides;
    for (char c = 0x21; c < 0x7F; ++c) sides.emplace_back(1, c);
    for (const char* nbsp : {"\u00A0", "\u2007", "\u202F"}) sides.emplace_back(nbsp);
    for (const char* space : {" ", "  ", "\n", "\n ", " \n  ", "\r\n", "\t", " \t"}) {
        for (const std::string& before : sides) {
            for (const std::string& after : sides) {
                const std::string text = "x" + before + space + after + "y";
                const icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
                icu->setText(u);
                // Each side is one UTF-16 unit.
                const auto at = std::int32_t(2 + std::string_view(space).size());
                const bool allowed = icu->isBoundary(at);
                // A break at the white space is told by where it starts.
                const WrapResult r = wrapText(TextRules(Language::English_US), text, 3, o);
                bool broke = false;
                for (std::size_t n = 0; n + 1 < r.breaks.size(); ++n)
                    broke |= r.breaks[n] == 1 + before.size();
                EXPECT_EQ(broke, allowed) << '"' << text << '"';
            }
        }
    }
}

TEST(WrapText, BreakOpportunities) {
    WrapOptions plain;
    plain.hyphenate = false;
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A word wider than the line stands alone, never cut.
        {"a unbreakablewordhere b", 5, {"a", "unbreakablewordhere", "b"}},
        // After an explicit hyphen; a soft hyphen shows its hyphen.
        {"well-known", 6, {"well-", "known"}},
        {"hy\u00ADphen", 5, {"hy-", "phen"}},
        // A lone byte 0xAD (invalid UTF-8, read as U+00AD) is one byte, not two.
        {"ab\xAD"
         "cd",
         3,
         {"ab-", "cd"}},
        // URLs stay whole; C++ is no place to break.
        {"see https://example.com/a/b/c", 8, {"see", "https://example.com/a/b/c"}},
        {"C++ is", 3, {"C++", "is"}},
        // Never before a closing bracket or "!", even after a space.
        {"word !", 4, {"word !"}},
        // Nor after an opening bracket, nor between a quote and a bracket.
        {"x ( a", 3, {"x", "( a"}},
        {"\"q\" (a)", 4, {"\"q\" (a)"}},
        // Between ideographs, each two columns wide.
        {"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059",
         6,
         {"\u65E5\u672C\u8A9E", "\u306E\u6587\u7AE0", "\u3067\u3059"}},
        // Combining marks take no column.
        {"cafe\u0301 cafe\u0301", 9, {"cafe\u0301 cafe\u0301"}},
        // Blank lines between paragraphs are kept.
        {"one\n\n\ntwo", 10, {"one", "", "", "two"}},
        // A no-break space joins its neighbours and stays as it is; other
        // white space between words is one space.
        {"a 100\u00A0km b", 4, {"a", "100\u00A0km", "b"}},
        {"x 5\u202F% y\u2003z", 3, {"x", "5\u202F%", "y z"}},
        {"1\u2007000 2", 20, {"1\u2007000 2"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap(c.text, c.width, plain), c.lines) << c.text;
    // With hyphenation: the word breaks at its points, a word beside a
    // no-break space too.
    EXPECT_EQ(wrap("hyphenation", 8, {}), (std::vector<std::string>{"hyphen-", "ation"}));
    EXPECT_EQ(wrap("5\u00A0hyphenation", 10, {}),
              (std::vector<std::string>{"5\u00A0hyphen-", "ation"}));
    WrapOptions justified;
    justified.justify = true;
    EXPECT_EQ(wrap("a b\u00A0c d e", 8, justified),
              (std::vector<std::string>{"a b\u00A0c  d", "e"}));
    // Asked to, a word wider than every line is cut, with hyphenation or without.
    WrapOptions cut;
    cut.breakLongWords = true;
    for (const bool hyphenate : {false, true}) {
        cut.hyphenate = hyphenate;
        EXPECT_EQ(wrap("a " + std::string(25, 'x'), 10, cut),
                  (std::vector<std::string>{"a xxxxxxxx", std::string(10, 'x'), "xxxxxxx"}))
            << hyphenate;
    }
}

// A token met again in the text breaks as it did the first time, wherever
// it stands: each paragraph (no token twice in one) set alone gives the
// lines it gives among the others.
TEST(WrapText, RepeatedTokensBreakAsAlone) {
    const std::vector<std::string> paragraphs = {
        "the well-known and/or e-mail x86-64 caf\u00E9-au-lait \u65E5\u672C\u8A9E/\u6587",
        "x e-mail caf\u00E9-au-lait (well-known) and/or \u65E5\u672C\u8A9E/\u6587 well-known",
        "and/or: x86-64 \"e-mail\" well-known caf\u00E9-au-lait y \u65E5\u672C\u8A9E/\u6587",
    };
    std::string text;
    for (const std::string& p : paragraphs) text += (text.empty() ? "" : "\n\n") + p;
    for (const int width : {4, 7, 12}) {
        for (const bool hyphenate : {false, true}) {
            WrapOptions o;
            o.hyphenate = hyphenate;
            std::vector<std::string> alone;
            for (const std::string& p : paragraphs) {
                if (!alone.empty()) alone.emplace_back();
                for (const std::string& line : wrap(p, width, o)) alone.push_back(line);
            }
            EXPECT_EQ(wrap(text, width, o), alone) << width << ' ' << hyphenate;
        }
    }
}

TEST(WrapText, BreakOffsets) {
    const std::string text = "alpha beta\ngamma\n\ndelta";
    WrapOptions plain;
    plain.hyphenate = false;
    const WrapResult r = wrapText(TextRules(Language::English_US), text, 11, plain);
    EXPECT_EQ(r.lines, (std::vector<std::string>{"alpha beta", "gamma", "", "delta"}));
    EXPECT_EQ(r.breaks, (std::vector<std::size_t>{10, 16, 17, 23}));
}

}  // namespace

// The lines one by one, as wrapText gives them, even where the one who takes
// them reflows other text meanwhile.
TEST(WrapText, LinesOneByOne) {
    const TextRules rules(Language::English_US);
    const std::string outer = "The quick brown fox jumps over the lazy dog.\n\nA second paragraph.";
    const std::string inner = "Hyphenation breaks words at their points, paragraph by paragraph.";
    const WrapResult outerAlone = wrapText(rules, outer, 12),
                     innerAlone = wrapText(rules, inner, 9);
    WrapResult seen;
    forEachWrappedLine(rules, outer, 12, {}, [&](std::string_view line, std::size_t at) {
        seen.lines.emplace_back(line);
        seen.breaks.push_back(at);
        const WrapResult nested = wrapText(rules, inner, 9);
        EXPECT_EQ(nested.lines, innerAlone.lines);
        EXPECT_EQ(nested.breaks, innerAlone.breaks);
    });
    EXPECT_EQ(seen.lines, outerAlone.lines);
    EXPECT_EQ(seen.breaks, outerAlone.breaks);
    // An exception from the sink leaves the next call whole.
    EXPECT_THROW(forEachWrappedLine(rules, outer, 12, {},
                                    [](std::string_view, std::size_t) { throw Error("stop"); }),
                 Error);
    EXPECT_EQ(wrapText(rules, outer, 12).lines, outerAlone.lines);
}
