// The pattern trie: Knuth-Liang hyphenation patterns and their lookup.
//
// A pattern such as "hen5at" is a run of letters with a score written in
// front of some of them. The trie keeps each pattern's score list at the node
// of its letters; `lookupPattern` gives, for a word, the highest score that any
// pattern assigns to each boundary of the word. Odd scores permit a break.
//
//     Patterns t = parsePatterns(U"hy3ph\nhe2n\nhena4\nhen5at\n1na\nn2at\n1tio\n2io\no2n\n");
//     lookupPattern(U"hyphenation", t);   // {0,0,3,0,0,2,5,4,2,0,2}
//
// `Patterns` is an immutable value: copying it copies a pointer, operations
// that add or combine return new tries that share every unchanged subtree with
// their arguments, and any number of threads may read one trie at once.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Scores.hpp"

namespace Text::Hyphenation {

namespace detail {
struct PatternNode;
struct FlatTrie;
struct PatternCursor;
}  // namespace detail

/// One node of a pattern trie and, at the same time, the whole trie below it:
/// a score list (empty where no pattern ends) and children keyed by code point.
class TEXT_HYPHENATION_API Patterns {
  public:
    /// The empty trie: an empty score list and no children.
    Patterns() noexcept;
    /// A node with the given score list and children.
    Patterns(Scores scores, const std::map<char32_t, Patterns>& children);

    /// This node's score list.
    [[nodiscard]] Scores patternsScores() const;
    /// This node's children, ascending by code point.
    [[nodiscard]] std::map<char32_t, Patterns> patternsChildren() const;
    /// The child reached by `letter`, or nothing.
    [[nodiscard]] std::optional<Patterns> patternsChild(char32_t letter) const;

    /// Structural equality: the same score lists at the same letter sequences.
    friend bool operator==(const Patterns& a, const Patterns& b);

  private:
    friend struct detail::PatternNode;
    friend struct detail::PatternCursor;
    friend class PatternsAccess;
    std::shared_ptr<const detail::PatternNode> node_;
    std::shared_ptr<const detail::FlatTrie> flat_;
    std::uint32_t slot_ = 0;
};

/// Structural equality of two tries (declared here so that it is exported).
TEXT_HYPHENATION_API bool operator==(const Patterns& a, const Patterns& b);

/// This node's score list (the record's first member).
[[nodiscard]] TEXT_HYPHENATION_API Scores patternsScores(const Patterns& trie);
/// This node's children, ascending by code point (the record's second member).
[[nodiscard]] TEXT_HYPHENATION_API std::map<char32_t, Patterns> patternsChildren(
    const Patterns& trie);

/// The empty trie.
[[nodiscard]] TEXT_HYPHENATION_API Patterns emptyPatterns() noexcept;

/// The score list of one pattern: the digit in front of each letter (0 where
/// none) and the digit after the last one. ".ach4" gives {0,0,0,0,4}; "4m1p"
/// gives {4,1,0}; "" gives {0}. A digit takes the character after it as its
/// letter, so "a12b" gives {0,1,0,0}.
[[nodiscard]] TEXT_HYPHENATION_API Scores scorePattern(std::u32string_view pattern);

/// The letters of a pattern: its characters without the digits "0" to "9".
[[nodiscard]] TEXT_HYPHENATION_API std::u32string patternLetters(std::u32string_view pattern);

/// `trie` with `pattern` added at the node of its letters; a pattern with the
/// same letters is replaced, not merged. Copies only the path it changes.
[[nodiscard]] TEXT_HYPHENATION_API Patterns insertPattern(std::u32string_view pattern,
                                                          const Patterns& trie);

/// The trie of every line of `text` (lines end at U+000A only). Where two lines
/// have the same letters, the earlier line's scores are kept.
[[nodiscard]] TEXT_HYPHENATION_API Patterns parsePatterns(std::u32string_view text);

/// The score list of `word`: entry j is the score of the boundary in front of
/// letter j, entry n (for a word of n letters, when present) the score after
/// the last letter. The word is matched between two "." boundary markers.
/// Throws `Error` only on an internal inconsistency ("lookupPattern.scores0:
/// Impossible (word)" or "lookupPattern.scores1: Impossible (word)").
[[nodiscard]] TEXT_HYPHENATION_API Scores lookupPattern(std::u32string_view word,
                                                        const Patterns& trie);

/// All elements but the last, and the last; nothing for an empty sequence.
/// unsnoc({1,2,3}) gives ({1,2}, 3).
template <class T>
[[nodiscard]] std::optional<std::pair<std::vector<T>, T>> unsnoc(std::span<const T> items) {
    if (items.empty()) return std::nullopt;
    return std::pair<std::vector<T>, T>{std::vector<T>(items.begin(), items.end() - 1),
                                        items.back()};
}

/// `unsnoc` of a vector.
template <class T>
[[nodiscard]] std::optional<std::pair<std::vector<T>, T>> unsnoc(const std::vector<T>& items) {
    return unsnoc(std::span<const T>(items));
}

/// The larger score at each index; the longer list's tail is kept.
/// maxMerge({0,3}, {2,1,4}) gives {2,3,4}.
[[nodiscard]] TEXT_HYPHENATION_API Scores maxMerge(std::span<const std::int64_t> a,
                                                   std::span<const std::int64_t> b);

/// The union of two tries: at a letter sequence present in both, the maximum
/// merge of the two score lists. The empty trie is the identity.
[[nodiscard]] TEXT_HYPHENATION_API Patterns combine(const Patterns& left, const Patterns& right);
/// `combine` of two tries, as an operator.
[[nodiscard]] TEXT_HYPHENATION_API Patterns operator|(const Patterns& left, const Patterns& right);
/// t1 | (t2 | (... | (tk | empty))); the empty sequence gives the empty trie.
[[nodiscard]] TEXT_HYPHENATION_API Patterns combine(std::span<const Patterns> tries);

/// The rendering "Patterns [scores] (fromList [(letter,child),...])", in
/// parentheses when `precedence` is 11 or more. Never throws on any trie.
[[nodiscard]] TEXT_HYPHENATION_API std::string show(const Patterns& trie, int precedence = 0);
/// The rendering of `trie` at `precedence`, followed by `following`.
[[nodiscard]] TEXT_HYPHENATION_API std::string showsPrec(int precedence, const Patterns& trie,
                                                         std::string_view following = {});
/// "[" + the tries rendered at precedence 0, separated by "," + "]".
[[nodiscard]] TEXT_HYPHENATION_API std::string showList(std::span<const Patterns> tries);
/// Writes `show(trie)`.
TEXT_HYPHENATION_API std::ostream& operator<<(std::ostream& out, const Patterns& trie);

}  // namespace Text::Hyphenation
