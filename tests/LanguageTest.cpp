/*
 * Checks the Language enumeration: conversion to and from indices, ordering, stepping, ranges,
 * text output and the table of affixes and minimums. Ranges are described by a start, an optional
 * second value that fixes the step, and an optional limit; two helpers turn them into vectors for
 * comparison. A range with step zero can be infinite, so such ranges must be read through the
 * helper that stops after a given count.
 */
#include <ranges>
#include <set>
#include <sstream>

#include "TestSupport.hpp"
#include "Text/Hyphenation/detail/Language.hpp"

namespace {

using namespace testsupport;
using L = Language;

// Collects at most n values, which makes it usable on infinite ranges. A shorter range gives fewer
// values.
std::vector<Language> take(const LanguageRange& r, std::size_t n) {
    std::vector<Language> out;
#if defined(__clang__) && __clang_major__ < 15
    // clang 14 cannot instantiate libstdc++ 12's range adaptors at all.
    for (auto it = r.begin(); it != r.end() && out.size() < n; ++it) out.push_back(*it);
#else
    // The view is lazy, so the range is advanced no further than the count requires.
    for (Language x : r | std::views::take(n)) out.push_back(x);
#endif
    return out;
}

// Reads the range to its end, so it must be given a finite one; a range with step zero that
// repeats its start would keep growing the vector.
std::vector<std::int64_t> indices(const LanguageRange& r) {
    std::vector<std::int64_t> out;
    for (Language x : r) out.push_back(fromEnum(x));
    return out;
}

TEST(Language, IndicesAndOrder) {
    EXPECT_EQ(fromEnum(L::Afrikaans), 0);
    EXPECT_EQ(fromEnum(L::Welsh), 72);
    EXPECT_LT(L::English_US, L::English_GB);
    EXPECT_EQ(compare(L::English_US, L::English_GB), std::strong_ordering::less);
    EXPECT_EQ(compare(L::Welsh, L::Welsh), std::strong_ordering::equal);
    EXPECT_EQ(min(L::Thai, L::Czech), L::Czech);
    EXPECT_EQ(max(L::Thai, L::Czech), L::Thai);
    EXPECT_EQ(firstLanguage, L::Afrikaans);
    EXPECT_EQ(lastLanguage, L::Welsh);
    // The indices run from 0 to 72 without gaps, and converting there and back must return the
    // same number.
    for (std::int64_t i = 0; i < 73; ++i) EXPECT_EQ(fromEnum(toEnum(i)), i);
    EXPECT_EQ(toEnum(72), L::Welsh);
    EXPECT_EQ(succ(L::English_US), L::English_GB);
    EXPECT_EQ(pred(L::English_GB), L::English_US);
}

TEST(Language, Errors) {
    // The cast discards the result, since only the error and its exact text matter.
    expectError([] { (void)toEnum(73); },
                "toEnum{Language}: tag (73) is outside of enumeration's range (0,72)");
    expectError([] { (void)toEnum(-1); },
                "toEnum{Language}: tag (-1) is outside of enumeration's range (0,72)");
    // The low 32 bits of this value are all zero, so narrowing it before the range check would
    // turn it into the valid index 0. The message must also print the full number.
    expectError([] { (void)toEnum(std::numeric_limits<std::int64_t>::min()); },
                "toEnum{Language}: tag (-9223372036854775808) is outside of enumeration's "
                "range (0,72)");
    // Stepping past either end is an error and does not wrap around.
    expectError([] { (void)succ(L::Welsh); },
                "succ{Language}: tried to take `succ' of last tag in enumeration");
    expectError([] { (void)pred(L::Afrikaans); },
                "pred{Language}: tried to take `pred' of first tag in enumeration");
}

TEST(Language, Ranges) {
    EXPECT_EQ(indices(enumFrom(L::Welsh)), (std::vector<std::int64_t>{72}));
    EXPECT_EQ(indices(enumFrom(L::Afrikaans)).size(), 73U);
    EXPECT_EQ(indices(enumFromTo(L::Czech, L::Czech)), (std::vector<std::int64_t>{10}));
    // An ascending range whose limit lies before its start is empty, not an error.
    EXPECT_TRUE(indices(enumFromTo(L::Welsh, L::Afrikaans)).empty());

    // The second value sets the step: 0 then 2 gives 0, 2, ..., 72, which is 37 values.
    const auto evens = indices(enumFromThen(L::Afrikaans, L::Assamese));
    EXPECT_EQ(evens.size(), 37U);
    EXPECT_EQ(evens.back(), 72);
    // Starting at 1 with step 2, the next value after 71 would be 73, so the range ends at
    // Uppersorbian.
    const auto odds = indices(enumFromThen(L::Armenian, L::Basque));
    EXPECT_EQ(odds.size(), 36U);
    EXPECT_EQ(odds.back(), fromEnum(L::Uppersorbian));
    // A second value below the start makes the range run down, here 72, 71, ..., 0.
    const auto down = indices(enumFromThen(L::Welsh, L::Uppersorbian));
    EXPECT_EQ(down.size(), 73U);
    EXPECT_EQ(down.back(), 0);
    EXPECT_EQ(indices(enumFromThen(L::Afrikaans, L::Welsh)), (std::vector<std::int64_t>{0, 72}));
    EXPECT_EQ(indices(enumFromThen(L::Welsh, L::Afrikaans)), (std::vector<std::int64_t>{72, 0}));
    // Equal first and second values give step zero, and the start repeats without end.
    EXPECT_TRUE(enumFromThen(L::Czech, L::Czech).infinite());
    EXPECT_EQ(take(enumFromThen(L::Czech, L::Czech), 5), std::vector<Language>(5, L::Czech));

    // The limit need not be hit exactly: from 0 with step 3 and limit 1, only 0 fits.
    EXPECT_EQ(indices(enumFromThenTo(L::Afrikaans, L::Basque, L::Armenian)),
              (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(indices(enumFromThenTo(L::Armenian, L::Basque, L::Afrikaans)).empty());
    // Running down from 3 with step 2 to limit 2 gives 3 alone, as the next value, 1, is past the
    // limit.
    EXPECT_EQ(indices(enumFromThenTo(L::Basque, L::Armenian, L::Assamese)),
              (std::vector<std::int64_t>{3}));
    // For a descending range, a limit above the start means no values at all.
    EXPECT_TRUE(indices(enumFromThenTo(L::Basque, L::Armenian, L::Bengali)).empty());
    // From 72 with step -5 the values are 72, 67, ..., 2; that is 15 values, and the next would be
    // negative.
    const auto fives = indices(enumFromThenTo(L::Welsh, L::Thai, L::Afrikaans));
    EXPECT_EQ(fives.size(), 15U);
    EXPECT_EQ(fives.back(), fromEnum(L::Assamese));
    EXPECT_EQ(indices(enumFromThenTo(L::Afrikaans, L::Basque, L::Welsh)).back(), 72);
    EXPECT_EQ(indices(enumFromThenTo(L::Afrikaans, L::Basque, L::Turkmen)).back(), 69);
    // With step zero the limit still decides: at or above the start the range is infinite, below
    // the start it is empty.
    EXPECT_TRUE(enumFromThenTo(L::Czech, L::Czech, L::Welsh).infinite());
    EXPECT_EQ(take(enumFromThenTo(L::Czech, L::Czech, L::Welsh), 3),
              std::vector<Language>(3, L::Czech));
    EXPECT_TRUE(indices(enumFromThenTo(L::Czech, L::Czech, L::Afrikaans)).empty());

    const LanguageRange r = enumFromTo(L::Thai, L::Welsh);
    // Builds from an iterator pair, which needs begin and end to have the same type. Indices 67 to
    // 72 give six values.
    const std::vector<Language> whole(r.begin(), r.end());
    EXPECT_EQ(whole.size(), 6U);
}

TEST(Language, Rendering) {
    EXPECT_EQ(show(L::Norwegian_Nynorsk), "Norwegian_Nynorsk");
    // The last argument is text appended after the name. A high precedence adds no parentheses,
    // because the name is a single word.
    EXPECT_EQ(showsPrec(11, L::English_US, " rest"), "English_US rest");
    EXPECT_EQ(showList(std::span<const Language>()), "[]");
    const Language two[] = {L::English_US, L::German_1901};
    EXPECT_EQ(showList(two), "[English_US,German_1901]");
    std::ostringstream os;
    os << L::Serbocroatian_Latin;
    EXPECT_EQ(os.str(), "Serbocroatian_Latin");
}

TEST(LanguageTable, AffixesAndMinimums) {
    EXPECT_EQ(languageAffix(L::English_US), "en-us");
    EXPECT_EQ(languageAffix(L::English_GB), "en-gb");
    EXPECT_EQ(languageAffix(L::Afrikaans), "af");
    EXPECT_EQ(languageAffix(L::Welsh), "cy");
    EXPECT_EQ(languageAffix(L::Chinese), "zh-latn-pinyin");
    EXPECT_EQ(languageAffix(L::German_Swiss), "de-ch-1901");
    EXPECT_EQ(languageAffix(L::Latin_Classic), "la-x-classic");
    EXPECT_EQ(languageAffix(L::Ethiopic), "mul-ethi");

    // A set drops duplicates, so reaching 73 entries below proves that no two languages share an
    // affix.
    std::set<std::string_view> affixes;
    // Groups the languages by their pair of left and right minimums. The group sizes checked
    // below, 42, 17, 10, 3 and 1, add up to 73, so no language can have another pair.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Language>> groups;
    std::size_t twoLetters = 0;
    for (Language x : enumFrom(firstLanguage)) {
        const auto a = languageAffix(x);
        affixes.insert(a);
        if (a.size() == 2) ++twoLetters;
        EXPECT_GE(a.size(), 2U);
        // The longest affix is "zh-latn-pinyin", with 14 characters.
        EXPECT_LE(a.size(), 14U);
        groups[languageMinimums(x)].push_back(x);
    }
    EXPECT_EQ(affixes.size(), 73U);
    EXPECT_EQ(twoLetters, 53U);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((groups[{2, 2}].size()), 42U);
    EXPECT_EQ((groups[{1, 1}].size()), 17U);
    EXPECT_EQ((groups[{2, 3}].size()), 10U);
    // The loop visits languages in enumeration order, so each group is in that order too.
    EXPECT_EQ((groups[{1, 2}]), (std::vector<Language>{L::Afrikaans, L::Armenian, L::Georgian}));
    EXPECT_EQ((groups[{1, 3}]), (std::vector<Language>{L::Sanskrit}));
    EXPECT_EQ(languageMinimums(L::Thai), (std::pair<std::int64_t, std::int64_t>{2, 3}));
    EXPECT_EQ(languageMinimums(L::Hindi), (std::pair<std::int64_t, std::int64_t>{1, 1}));
}

}  // namespace
