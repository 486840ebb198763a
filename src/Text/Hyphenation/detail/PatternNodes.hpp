// The persistent form's handles and helpers, shared by the units of the
// pattern trie (Pattern.cpp, TrieBuilder.cpp, PatternLookup.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation {

// Builds handles from the internal forms.
class PatternsAccess {
  public:
    static Patterns node(std::shared_ptr<const detail::PatternNode> n) {
        Patterns p;
        p.node_ = std::move(n);
        return p;
    }
    static Patterns flat(std::shared_ptr<const detail::FlatTrie> f, std::uint64_t slot) {
        Patterns p;
        p.flat_ = std::move(f);
        p.slot_ = std::uint32_t(slot);  // a flat trie has fewer than 2^32 slots
        return p;
    }
    static const std::shared_ptr<const detail::FlatTrie>& flatOf(const Patterns& p) {
        return p.flat_;
    }
    static bool isFlat(const Patterns& p) { return p.node_ == nullptr && p.flat_ != nullptr; }
    static std::uint32_t slotOf(const Patterns& p) { return p.slot_; }
    static std::shared_ptr<const detail::PatternNode>& nodeRef(Patterns& p) { return p.node_; }
};

namespace detail {

/// scorePattern into a reusable buffer.
void scoreInto(std::u32string_view pattern, Scores& out);
/// patternLetters into a reusable buffer.
void lettersInto(std::u32string_view pattern, std::u32string& out);
/// The children of `p` as handles, ascending.
[[nodiscard]] std::vector<std::pair<char32_t, Patterns>> childHandles(const Patterns& p);
/// Whether two cursors view the very same node.
[[nodiscard]] bool sameNode(PatternCursor a, PatternCursor b) noexcept;
/// Whether `p` has no scores and no children.
[[nodiscard]] bool isEmptyTrie(const Patterns& p);
/// A persistent node of these members.
[[nodiscard]] Patterns makeNode(Scores scores, std::vector<std::pair<char32_t, Patterns>> children);
/// `p` with the child for `letter` set to `child`.
[[nodiscard]] Patterns withChild(const Patterns& p, char32_t letter, Patterns child);

}  // namespace detail
}  // namespace Text::Hyphenation
