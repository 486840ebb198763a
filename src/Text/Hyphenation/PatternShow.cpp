// The renderings of pattern tries.
#include <string>
#include <vector>

#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/detail/PatternNodes.hpp"
#include "Text/Hyphenation/detail/Text.hpp"

namespace Text::Hyphenation {

using detail::PatternCursor;

std::string showsPrec(int precedence, const Patterns& trie, std::string_view following) {
    std::string out;
    // Each stack entry is a node still to close, with its children left.
    struct Frame {
        std::vector<std::pair<char32_t, PatternCursor>> kids;
        std::size_t next = 0;
    };
    auto openNode = [&out](PatternCursor c, bool parens) {
        if (parens) out.push_back('(');
        out += "Patterns ";
        detail::appendScores(out, c.scores());
        out += " (fromList [";
        Frame f;
        c.forEachChild([&](char32_t l, PatternCursor k) { f.kids.emplace_back(l, k); });
        return f;
    };
    const bool outer = precedence >= 11;
    std::vector<Frame> stack;
    stack.push_back(openNode(PatternCursor::of(trie), outer));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.kids.size()) {
            const auto [letter, child] = top.kids[top.next];
            if (top.next != 0) out.push_back(',');
            ++top.next;
            out.push_back('(');
            detail::appendQuoted(out, std::u32string_view(&letter, 1), U'\'');
            out.push_back(',');
            Frame f = openNode(child, false);
            stack.push_back(std::move(f));
            continue;
        }
        out += "])";
        stack.pop_back();
        if (!stack.empty()) out.push_back(')');  // closes the (letter,child) pair
    }
    if (outer) out.push_back(')');
    out += following;
    return out;
}

std::string show(const Patterns& trie, int precedence) { return showsPrec(precedence, trie); }

std::string showList(std::span<const Patterns> tries) { return detail::showListOf(tries); }

std::ostream& operator<<(std::ostream& out, const Patterns& trie) { return out << show(trie); }

}  // namespace Text::Hyphenation
