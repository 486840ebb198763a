// The text wrapper's Unicode data and line breaking rules, from ICU.
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <memory>

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/detail/LineBreaks.hpp"

namespace Text::Hyphenation::detail {

int wideColumns(char32_t c) {
    const auto type = u_charType(UChar32(c));
    // Spacing combining marks are not in this list, so they go on to the width test below.
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR) return 0;
    // Hangul vowels and finals have the category of letters, so the test above misses them and
    // only their range tells them apart.
    if (c >= 0x1160 && c <= 0x11FF) return 0;
    const int ea = u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH);
    // Ambiguous width counts as one column, like narrow and neutral.
    return ea == U_EA_WIDE || ea == U_EA_FULLWIDTH ? 2 : 1;
}

bool isDashPunctuation(char32_t c) { return u_charType(UChar32(c)) == U_DASH_PUNCTUATION; }

namespace {

// ICU's line breaker and a text for it, made once per thread (making the
// breaker reads its rules).
struct LineBreaker {
    std::unique_ptr<icu::BreakIterator> breaker;
    // Null until the first text is opened, then reused for each later one.
    UText* text = nullptr;
    LineBreaker() {
        UErrorCode status = U_ZERO_ERROR;
        breaker.reset(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !breaker) throw Error("ICU has no line breaking rules");
    }
    // A copy would close the same `text` twice.
    LineBreaker(const LineBreaker&) = delete;
    LineBreaker& operator=(const LineBreaker&) = delete;
    ~LineBreaker() {
        if (text != nullptr) utext_close(text);
    }
};

LineBreaker& lineBreaker() {
    thread_local LineBreaker made;
    return made;
}

}  // namespace

void lineBreakOpportunities(const char16_t* text, std::size_t length,
                            std::vector<std::uint32_t>& out) {
    LineBreaker& b = lineBreaker();
    UErrorCode status = U_ZERO_ERROR;
    // The UText refers to the caller's buffer without copying it. A failure here makes `setText`
    // do nothing, so one check covers both calls.
    b.text = utext_openUChars(b.text, text, std::int64_t(length), &status);
    b.breaker->setText(b.text, status);
    if (U_FAILURE(status)) throw Error("ICU cannot read the text");
    // The start, offset 0, is passed over: "a b" appends 2 and 3, an empty text nothing.
    b.breaker->first();
    for (std::int32_t at; (at = b.breaker->next()) != icu::BreakIterator::DONE;)
        out.push_back(std::uint32_t(at));
}

}  // namespace Text::Hyphenation::detail
