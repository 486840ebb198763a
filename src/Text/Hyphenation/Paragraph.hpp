// Paragraphs: breaking lines as TeX breaks them, and wrapping plain text.
//
//     // A paragraph as TeX's items, in scaled points (65,536 to a column):
//     std::vector<Item> items = {Item::box(3 * kColumn), Item::glue(kColumn, kColumn / 2, kColumn /
//     3),
//                                Item::box(5 * kColumn)};
//     BreakOptions o;
//     o.hsize = 6 * kColumn;
//     BreakResult r = breakLines(items, o);
//     // r.lines[0].end == 1: the first line ends at the glue
//
//     // Plain text, hyphenated where that makes better lines:
//     WrapResult w = wrapText(TextRules(Language::English_US), text, 72);
//     for (const std::string& line : w.lines) std::cout << line << '\n';
//     // Or each line as its paragraph is set, for a long text:
//     forEachWrappedLine(TextRules(Language::English_US), text, 72, {},
//                        [](std::string_view line, std::size_t) { std::cout << line << '\n'; });
//
// `breakLines` chooses the breaks that TeX's paragraph builder chooses for the
// same items and parameters, to the last tie: the same integer arithmetic
// (its approximation of badness, its demerits, its four fitness classes), the
// same passes (without the hyphenation points within `pretolerance`, then
// with them within `tolerance`, then with `emergencyStretch`), `looseness`,
// and an overfull line where no break keeps within the tolerance. The work
// grows with the items times the breaks that stay possible at once, never
// worse; sums are kept in 64 bits, so paragraphs far longer than TeX's own
// memory allows are fine.
//
// All functions are safe to call from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/RunningText.hpp"

namespace Text::Hyphenation {

/// A length in TeX's scaled points.
using Scaled = std::int32_t;
/// One column of monospace text, in scaled points (TeX's 1pt).
inline constexpr Scaled kColumn = 65536;
/// A penalty of this value or more forbids a break; its negative forces one.
inline constexpr int kInfinitePenalty = 10000;

/// The order of a glue's stretch or shrink: finite, or one of TeX's infinities.
enum class GlueOrder : std::uint8_t { Normal, Fil, Fill, Filll };

/// A glue's three sizes, as in TeX's `\skip` parameters.
struct Glue {
    Scaled width = 0;    ///< natural width
    Scaled stretch = 0;  ///< how far it may grow
    Scaled shrink = 0;   ///< how far it may shrink
    GlueOrder stretchOrder = GlueOrder::Normal;
    GlueOrder shrinkOrder = GlueOrder::Normal;
};

/// One item of a paragraph: a box, a glue or a penalty.
///
/// A break may be made at a glue that follows a box or a flagged penalty,
/// and at any penalty below `kInfinitePenalty`. A flagged penalty is a
/// hyphen's break and behaves as TeX's discretionary break: its `width` (the
/// hyphen's) is set only when the line breaks there, it is kept at the start
/// of a line, and a glue right after it is a legal break. Other penalties,
/// and glue, are dropped at the start of a line. A hyphenation point
/// (`automatic`) is a flagged penalty that the first pass does not see, as
/// TeX hyphenates a paragraph only when it cannot be set without.
struct Item {
    enum class Kind : std::uint8_t { Box, Glue, Penalty };
    Kind kind = Kind::Box;
    GlueOrder stretchOrder = GlueOrder::Normal;  ///< glue only
    GlueOrder shrinkOrder = GlueOrder::Normal;   ///< glue only
    bool flagged = false;    ///< penalty: the break shows a hyphen (TeX's discretionary)
    bool automatic = false;  ///< penalty: a hyphenation point, seen from the second pass on
    int value = 0;           ///< penalty: its value
    Scaled width = 0;        ///< box, glue: the width; penalty: the width set when breaking there
    Scaled stretch = 0;      ///< glue only
    Scaled shrink = 0;       ///< glue only

    /// A box of `width`.
    [[nodiscard]] static constexpr Item box(Scaled width) noexcept {
        Item i;
        i.width = width;
        return i;
    }
    /// A glue.
    [[nodiscard]] static constexpr Item glue(Scaled width, Scaled stretch = 0, Scaled shrink = 0,
                                             GlueOrder stretchOrder = GlueOrder::Normal,
                                             GlueOrder shrinkOrder = GlueOrder::Normal) noexcept {
        Item i;
        i.kind = Kind::Glue;
        i.width = width;
        i.stretch = stretch;
        i.shrink = shrink;
        i.stretchOrder = stretchOrder;
        i.shrinkOrder = shrinkOrder;
        return i;
    }
    /// A glue of the sizes of `g`.
    [[nodiscard]] static constexpr Item glue(const Glue& g) noexcept {
        return glue(g.width, g.stretch, g.shrink, g.stretchOrder, g.shrinkOrder);
    }
    /// A penalty of `value`; `width` is set when the line breaks here.
    [[nodiscard]] static constexpr Item penalty(int value, Scaled width = 0,
                                                bool flagged = false) noexcept {
        Item i;
        i.kind = Kind::Penalty;
        i.value = value;
        i.width = width;
        i.flagged = flagged;
        return i;
    }
    /// A hyphenation point worth `value` whose hyphen is `width` wide.
    [[nodiscard]] static constexpr Item hyphenation(int value, Scaled width) noexcept {
        Item i = penalty(value, width, true);
        i.automatic = true;
        return i;
    }
};

/// One line's indentation and width, as an entry of TeX's `\parshape`.
struct LineShape {
    Scaled indent = 0;
    Scaled width = 0;
};

/// The parameters of the line breaker, named and defaulted as in plain TeX.
/// Items carry their own penalty values; `hyphenPenalty` and
/// `exHyphenPenalty` are the values that `wrapText` gives the items it makes.
struct BreakOptions {
    Scaled hsize = 0;                  ///< the line width where no shape says otherwise
    int tolerance = 200;               ///< the worst badness allowed from the second pass on
    int pretolerance = 100;            ///< ... in the first pass; negative: no first pass
    int hyphenPenalty = 50;            ///< the value of a break in a word (items made from text)
    int exHyphenPenalty = 50;          ///< ... after an explicit hyphen, a dash or a slash
    int linePenalty = 10;              ///< added to every line's badness
    int adjDemerits = 10000;           ///< between lines of fitness classes that are not adjacent
    int doubleHyphenDemerits = 10000;  ///< for two hyphenated lines in a row
    int finalHyphenDemerits = 5000;    ///< for a hyphenated second-last line
    Scaled emergencyStretch = 0;       ///< added stretch for a third pass, when positive
    int looseness = 0;                 ///< lines more (or fewer) than the best, where possible
    Scaled hangIndent = 0;             ///< TeX's \hangindent: negative indents from the right
    int hangAfter = 1;                 ///< TeX's \hangafter: negative narrows the first lines
    std::vector<LineShape> parShape;   ///< when not empty, each line's shape (the last repeats)
    Glue leftSkip;                     ///< at the start of every line
    Glue rightSkip;                    ///< at the end of every line
    Glue parFillSkip = {0, 65536, 0, GlueOrder::Fil};  ///< at the end of the last line
};

/// One line of a broken paragraph.
struct Line {
    std::size_t start = 0;    ///< its first item (after the items dropped at the break)
    std::size_t end = 0;      ///< the item it breaks at; the items' count for the last line
    Scaled indent = 0;        ///< its indentation, from the line widths
    Scaled width = 0;         ///< the width it is set to
    bool hyphenated = false;  ///< it breaks at a flagged penalty
};

/// Where a paragraph breaks.
struct BreakResult {
    std::vector<Line> lines;    ///< in order; none for an empty paragraph
    int pass = 0;               ///< the pass that found them: 1, 2 or 3 (emergency stretch)
    std::int64_t demerits = 0;  ///< the total demerits of the chosen breaks
    int looseness = 0;          ///< the looseness achieved
};

/// The breaks that TeX chooses for `items` (a paragraph's horizontal list as
/// it stands at the end of the paragraph: a final glue is dropped, and a
/// penalty of 10000 and `parFillSkip` close it).
[[nodiscard]] TEXT_HYPHENATION_API BreakResult breakLines(const std::vector<Item>& items,
                                                          const BreakOptions& options = {});

/// How plain text is set in columns.
struct WrapOptions {
    /// The breaker's parameters; `hsize` and the line shapes come from the
    /// width and the paragraph's indentation, and the glue from the fields
    /// below. Tolerance 10000: only a word wider than the line overflows it.
    BreakOptions breaking = [] {
        BreakOptions o;
        o.tolerance = 10000;
        return o;
    }();
    bool justify = false;   ///< spaces stretch to fill every line but a paragraph's last
    bool hyphenate = true;  ///< break words at the running-text rules' points
    /// Between words: ragged, one column; justified, one column that
    /// stretches by one. In scaled points.
    Scaled space = kColumn;
    Scaled stretch = -1;  ///< negative: 0 when ragged, one column when justified
    Scaled shrink = 0;
    /// The end of each line: negative, 4 columns of stretch when ragged
    /// (TeX's \raggedright), none when justified.
    Scaled rightSkipStretch = -1;
    /// Which words are hyphenated (separators play no part here).
    TextOptions text;

    // For wrappers with other conventions (Python's textwrap):
    /// False: the whole text is one paragraph, its line feeds white space.
    bool paragraphs = true;
    /// Columns kept for the first line's and the other lines' indentation,
    /// which the caller writes; negative: the indentation of the
    /// paragraph's first and second line, written into the lines.
    int firstIndent = -1;
    int nextIndent = -1;
    /// White space between words and at the text's start stays as it
    /// stands (as many columns as it holds) instead of one space.
    bool keepSpaces = false;
    /// A word wider than the line may be cut anywhere.
    bool breakLongWords = false;
    /// Lines may break after explicit hyphens and dashes.
    bool breakOnHyphens = true;
};

/// Text set in lines.
struct WrapResult {
    /// The lines, without line feeds: the indentation kept from the
    /// paragraph's first and second line, the words joined by one space (or
    /// more in a justified line), a line that breaks in a word ends in its
    /// hyphen (after the changed letters, where the rules of a dictionary
    /// change the spelling at the break: "asz-" of "asszonnyal"). An empty
    /// string stands between paragraphs.
    std::vector<std::string> lines;
    /// Where each line (empty lines between paragraphs included) ends in the
    /// text: the byte offset of the break (of the white space, the
    /// hyphenation point, or the paragraph's end).
    std::vector<std::size_t> breaks;
};

/// `utf8` reflowed to `width` columns, paragraph by paragraph (paragraphs are
/// separated by blank lines), as `breakLines` breaks each paragraph. The
/// break opportunities besides white space and hyphenation points are
/// Unicode's (UAX #14, through ICU), and each character takes the columns of
/// its East Asian width (combining marks and zero-width characters none).
/// A no-break space (U+00A0, U+2007, U+202F) is no break and stays as it is.
/// Justified lines get their extra columns spread evenly over their spaces,
/// the last space always among them.
[[nodiscard]] TEXT_HYPHENATION_API WrapResult wrapText(const TextRules& rules,
                                                       std::string_view utf8, int width,
                                                       const WrapOptions& options = {});

/// Receives one line of reflowed text (valid only during the call) and the
/// byte offset of its break, as `WrapResult` holds them.
using LineSink = std::function<void(std::string_view line, std::size_t breakAt)>;

/// The lines of `wrapText` handed to `visit` one by one as each paragraph is
/// set, without keeping them: for writing a long text out.
TEXT_HYPHENATION_API void forEachWrappedLine(const TextRules& rules, std::string_view utf8,
                                             int width, const WrapOptions& options,
                                             const LineSink& visit);

}  // namespace Text::Hyphenation
