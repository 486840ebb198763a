// The paragraph breaker: TeX's choice of line breaks over a list of boxes,
// glue and penalties.
#include "Text/Hyphenation/Paragraph.hpp"

#include "Text/Hyphenation/detail/Paragraph.hpp"

namespace Text::Hyphenation {

BreakResult breakLines(const std::vector<Item>& items, const BreakOptions& options) {
    BreakResult result;
    if (items.empty()) return result;
    detail::Breaker::Buffers buffers;
    detail::Breaker b(items, options, buffers);
    b.run(1, false, result);
    return result;
}

}  // namespace Text::Hyphenation
