// The paragraph breaker and text wrapping on arbitrary input:
// - breakLines on items made from the bytes (every kind, glue of every
//   order, every parameter) gives lines in order that end at legal breaks,
//   the last at the end;
// - wrapText (either setting, any width, the textwrap conventions too) loses
//   no text: without white space, hyphens and soft hyphens, its lines are the
//   input without them, in order, and each line's break lies in the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.hpp"
#include "Text/Hyphenation/Paragraph.hpp"

using namespace fuzzsupport;

namespace {

// Turns the input into choices, one byte each. Past the end it yields 0 instead of failing, so a
// short input still fills in every option.
struct Reader {
    const std::uint8_t* data;
    std::size_t size, at = 0;
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    // Needs a positive range and gives 0 to range - 1, never above 255 because it draws on a
    // single byte.
    int value(int range) { return int(next()) % range; }
};

// Draws the options first, then the items, and checks each line that breakLines returns against
// the list it was given.
void items(Reader& r) {
    BreakOptions o;
    o.hsize = (1 + r.value(40)) * kColumn + r.value(3) * 1000;
    const int tolerances[] = {-1, 0, 100, 200, 1000, 10000};
    o.pretolerance = tolerances[r.value(6)];
    o.tolerance = tolerances[r.value(6)];
    o.looseness = r.value(5) - 2;
    o.emergencyStretch = r.value(2) * kColumn;
    o.linePenalty = r.value(3) * 10 - 5;
    o.adjDemerits = r.value(3) * 10000;
    if (r.value(4) == 0) {
        o.hangIndent = (r.value(9) - 4) * kColumn;
        o.hangAfter = r.value(5) - 2;
    }
    if (r.value(4) == 0) o.parShape = {{0, 10 * kColumn}, {kColumn, 5 * kColumn}};
    if (r.value(4) == 0) o.rightSkip = {0, kColumn, 0, GlueOrder(r.value(4))};
    std::vector<Item> list;
    const std::size_t count = r.value(200);
    // The count is fixed beforehand, so if the bytes run out, the remaining items are boxes of
    // width 0.
    for (std::size_t k = 0; k < count; ++k) {
        switch (r.value(6)) {
            case 0:
            case 1:
            case 2:
                list.push_back(Item::box(r.value(8) * kColumn));
                break;
            case 3:
                // Integer division keeps the orders mostly 0: value(4) / 3 is 1 only for 3,
                // value(8) / 7 only for 7.
                list.push_back(Item::glue(r.value(2) * kColumn, r.value(3) * kColumn / 2,
                                          r.value(2) * kColumn / 3, GlueOrder(r.value(4) / 3),
                                          GlueOrder(r.value(8) / 7)));
                break;
            case 4:
                list.push_back(Item::hyphenation(50, kColumn));
                break;
            default:
                list.push_back(
                    Item::penalty((r.value(5) - 2) * 5000, r.value(2) * kColumn, r.value(2) == 0));
        }
    }
    const BreakResult result = breakLines(list, o);
    // An empty list must give no lines, and has to return here because back() below needs at least
    // one.
    if (list.empty()) {
        FUZZ_CHECK(result.lines.empty());
        return;
    }
    FUZZ_CHECK(!result.lines.empty() && result.lines.back().end == list.size());
    std::size_t previous = 0;
    for (std::size_t k = 0; k < result.lines.size(); ++k) {
        const Line& l = result.lines[k];
        // Only the first line may end at item 0. Later ones must start past the item the previous
        // line broke at: after an end of 5, the next start is 6 or more.
        FUZZ_CHECK(l.start <= l.end && (k == 0 || (l.end > previous && l.start > previous)));
        // The last line ends one past the final item, where there is nothing to look up.
        if (l.end < list.size()) {
            const Item& at = list[l.end];
            FUZZ_CHECK(at.kind != Item::Kind::Box);
            FUZZ_CHECK(at.kind != Item::Kind::Penalty || at.value < kInfinitePenalty);
        }
        previous = l.end;
    }
}

// Drops whatever wrapping may add, remove or move, so that equal results mean the remaining
// characters survived in order.
std::u32string letters(std::string_view text) {
    std::u32string out;
    for (char32_t c : decodeUtf8(text))
        if (c > 0x20 && c != U'-' && c != 0xAD && c != 0x85 && c != 0xA0 && c != 0x1680 &&
            !(c >= 0x2000 && c <= 0x200A) && c != 0x2028 && c != 0x2029 && c != 0x202F &&
            c != 0x205F && c != 0x3000)
            out.push_back(c);
    return out;
}

void text(Reader& r) {
    // Static, so the rules are built on the first call and reused for later inputs.
    static const TextRules english(Language::English_US);
    const int width = 1 + r.value(60);
    const std::uint8_t flags = r.next();
    WrapOptions o;
    o.justify = (flags & 1) != 0;
    o.hyphenate = (flags & 2) != 0;
    if ((flags & 4) != 0) {
        o.paragraphs = false;
        o.keepSpaces = true;
        o.firstIndent = r.value(4);
        o.nextIndent = r.value(4);
        o.breakLongWords = (flags & 8) != 0;
    }
    o.breakOnHyphens = (flags & 16) == 0;
    if ((flags & 32) != 0) o.breaking.pretolerance = -1;
    // Whatever the options left unread becomes the text, so they must be drawn first. The reader
    // never moves past its size, so the subtraction cannot wrap.
    const std::string_view input(reinterpret_cast<const char*>(r.data + r.at), r.size - r.at);
    const WrapResult result = wrapText(english, input, width, o);
    FUZZ_CHECK(result.lines.size() == result.breaks.size());
    std::string joined;
    for (std::size_t k = 0; k < result.lines.size(); ++k) {
        FUZZ_CHECK(result.breaks[k] <= input.size());
        joined += result.lines[k];
        // The added newline keeps lines apart and disappears again in letters.
        joined += '\n';
    }
    FUZZ_CHECK(letters(joined) == letters(input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the check by its parity, so there must be one; the reader starts after
    // it.
    if (size == 0) return 0;
    Reader r{data + 1, size - 1};
    if (data[0] % 2 == 0)
        items(r);
    else
        text(r);
    return 0;
}
