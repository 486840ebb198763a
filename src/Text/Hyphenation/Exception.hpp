// The exception table: words whose break points are fixed in advance.
//
// Each exception is written with a hyphen at every permitted break, as in
// "as-so-ciate"; a word written without hyphens is never broken. The table
// maps the word without its hyphens to a score list of 0s and 1s (1 marks a
// break), aligned like the result of `lookupPattern`:
//
//     Exceptions t = parseExceptions(U"as-so-ciate\nta-ble\npresent\n");
//     lookupException(U"table", t);   // {0,0,1,0,0,0}
//     lookupException(U"tables", t);  // std::nullopt
//
// `Exceptions` is an immutable value: copying it copies a pointer, adding or
// combining returns a new table that shares unchanged parts with its
// arguments, and any number of threads may read one table at once.
#pragma once

#include <cstddef>
#include <cstdint>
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
struct ExceptionNode;
}

/// An immutable map from word to score list.
class TEXT_HYPHENATION_API Exceptions {
  public:
    /// The empty table.
    Exceptions() noexcept;

    /// Number of words in the table.
    [[nodiscard]] std::size_t size() const noexcept;
    /// Whether the table holds no word.
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    /// Every entry, ascending by word (code point order).
    [[nodiscard]] std::vector<std::pair<std::u32string, Scores>> entries() const;

    /// Equal when both hold the same words with the same score lists.
    friend bool operator==(const Exceptions& a, const Exceptions& b);

    /// The stored list of `word`, or nullptr; valid while the table lives.
    [[nodiscard]] const Scores* find(std::u32string_view word) const noexcept;

  private:
    friend class ExceptionsAccess;
    std::shared_ptr<const detail::ExceptionNode> root_;
    std::size_t size_ = 0;
};

/// Structural equality of two tables (declared here so that it is exported).
TEXT_HYPHENATION_API bool operator==(const Exceptions& a, const Exceptions& b);

/// The empty table.
[[nodiscard]] TEXT_HYPHENATION_API Exceptions emptyExceptions() noexcept;

/// The score list of a hyphenated word: per character, 1 where a "-" stands
/// in front of it and 0 elsewhere, then a closing 0. "ta-ble" gives
/// {0,0,1,0,0,0}; "abc-" gives {0,0,0,1}; "a--b" gives {0,1,0,0}.
[[nodiscard]] TEXT_HYPHENATION_API Scores scoreException(std::u32string_view hyphenatedWord);

/// `table` with the hyphenated word added under its key (the word without its
/// hyphens). A word already present keeps a break only where both forms have
/// one (`zipMin` of the new list and the stored one).
[[nodiscard]] TEXT_HYPHENATION_API Exceptions addException(std::u32string_view hyphenatedWord,
                                                           const Exceptions& table);

/// The table of every line of `text` (lines end at U+000A only; every line,
/// an empty one included, is one hyphenated word).
[[nodiscard]] TEXT_HYPHENATION_API Exceptions parseExceptions(std::u32string_view text);

/// The stored list of `word`, compared code point for code point, or nothing.
[[nodiscard]] TEXT_HYPHENATION_API std::optional<Scores> lookupException(std::u32string_view word,
                                                                         const Exceptions& table);

/// The pairwise minimum, as long as the shorter list. zipMin({0,1,1}, {1,0})
/// gives {0,0}.
[[nodiscard]] TEXT_HYPHENATION_API Scores zipMin(std::span<const std::int64_t> a,
                                                 std::span<const std::int64_t> b);

/// The union of two tables; a word in both gets `zipMin` of (left, right).
[[nodiscard]] TEXT_HYPHENATION_API Exceptions combine(const Exceptions& left,
                                                      const Exceptions& right);
/// `combine` of two tables, as an operator.
[[nodiscard]] TEXT_HYPHENATION_API Exceptions operator|(const Exceptions& left,
                                                        const Exceptions& right);
/// t1 | (t2 | (... | (tk | empty))); the empty sequence gives the empty table.
[[nodiscard]] TEXT_HYPHENATION_API Exceptions combine(std::span<const Exceptions> tables);

/// The rendering "Exceptions (fromList [(\"word\",[0,1,0]),...])", entries
/// ascending by word, in parentheses when `precedence` is 11 or more.
[[nodiscard]] TEXT_HYPHENATION_API std::string show(const Exceptions& table, int precedence = 0);
/// The rendering of `table` at `precedence`, followed by `following`.
[[nodiscard]] TEXT_HYPHENATION_API std::string showsPrec(int precedence, const Exceptions& table,
                                                         std::string_view following = {});
/// "[" + the tables rendered at precedence 0, separated by "," + "]".
[[nodiscard]] TEXT_HYPHENATION_API std::string showList(std::span<const Exceptions> tables);
/// Writes `show(table)`.
TEXT_HYPHENATION_API std::ostream& operator<<(std::ostream& out, const Exceptions& table);

}  // namespace Text::Hyphenation
