// The languages' tables as compiled at build time: each language's flat trie,
// composed labels, character file and exception file, in the library's
// read-only data, used in place. Internal to the library.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/detail/CodePointTable.hpp"
#include "Text/Hyphenation/detail/Trie.hpp"

namespace Text::Hyphenation::detail {

/// One language's compiled tables (the members of its `FlatTrie`, and the
/// texts of the files the trie does not cover).
struct CompiledLanguage {
    bool present = false;  // whether this build compiled the language
    bool wide = false;
    bool wideCodes = false;
    std::span<const std::uint32_t> narrowSlots;
    std::span<const std::uint16_t> narrowMerged, narrowOwn;
    std::span<const std::uint64_t> wideSlots;
    std::span<const std::uint32_t> wideMerged, wideOwn;
    std::span<const ScoreRef> lists;
    std::span<const std::uint8_t> pool;
    std::span<const std::uint32_t> widePool;
    std::span<const std::int64_t> values;
    std::span<const char32_t> alphabet;
    CodePointTableParts<std::uint32_t> labels;      // code point -> trie label
    CodePointTableParts<std::uint32_t> wordLabels;  // code point -> label of its normal form
    std::uint32_t longestList = 0;
    std::uint32_t dotLabel = 0;
    std::uint32_t zeroCode = 0;
    std::uint32_t endedBase = 0;
    std::span<const FlatTrie::Pair> pairs;
    std::uint32_t pairStride = 0;
    std::string_view chars;       // the character file, UTF-8
    std::string_view exceptions;  // the exception file, UTF-8
};

/// Per language, in enumeration order; `present` is false for every entry
/// when the build leaves the compiled tables out.
extern const std::array<CompiledLanguage, languageCount> kCompiledLanguages;

/// A fresh hyphenator of `x` over its compiled tables: the trie and the
/// labels are used where they lie; the character map and the exception table,
/// small, are built from their texts. `loadHyphenator(x)` when the build has
/// no compiled tables.
[[nodiscard]] Hyphenator compiledHyphenator(Language x);

/// The affixes this build embeds, as given to the build ("all" for every
/// language), for error messages.
extern const std::string_view kEmbeddedLanguagesOption;

}  // namespace Text::Hyphenation::detail
