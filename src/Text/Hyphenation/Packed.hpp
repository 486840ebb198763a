// A language's rules in one compact byte string: the form in which the
// WebAssembly package ships each language, and a way to store rules of one's
// own and load them back in microseconds, without parsing pattern text.
//
//     const std::string bytes = packRules(languageRules(Language::German_1996));
//     const PackedRules rules = unpackRules(bytes);   // Error on damaged bytes
//     const Hyphenator h = packedHyphenator(rules);
//     hyphenate(h, U"Silbentrennung");                // {U"Sil", U"ben", U"tren", U"nung"}
//
// The trie is stored as its nodes in depth-first order, each as the letters
// it adds to the previous one, with the score lists apart from the letters,
// so that general-purpose compression (gzip) finds the repeats: the German
// rules take 35 KB after gzip -9, less than their pattern text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Text/Hyphenation/Export.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/Pattern.hpp"

namespace Text::Hyphenation {

/// The parts of a packed rules file.
struct PackedRules {
    /// The character file (UTF-8): the normalisation and the language's letters.
    std::string characters;
    /// The pattern trie.
    Patterns patterns;
    /// The exception file (UTF-8): one hyphenated word per line.
    std::string exceptions;
    /// The least number of characters in front of the first break.
    std::int64_t leftMin = 0;
    /// The least number of characters behind the last break.
    std::int64_t rightMin = 0;
    /// The licence of the rules (UTF-8), empty when none is given.
    std::string licence;
};

/// The files of a built-in language, with its minimums and licence.
[[nodiscard]] TEXT_HYPHENATION_API PackedRules languageRules(Language language);

/// The bytes of `rules`. Unpacking them gives the same parts: the trie with
/// the same nodes and score lists.
[[nodiscard]] TEXT_HYPHENATION_API std::string packRules(const PackedRules& rules);

/// The rules that `bytes` hold. Bytes that `packRules` did not write, or
/// that were damaged or cut short, raise `Error` with a message that starts
/// "damaged packed rules: " and names the fault and its byte offset.
[[nodiscard]] TEXT_HYPHENATION_API PackedRules unpackRules(std::string_view bytes);

/// The hyphenator of `rules`: the normalisation of its character file, its
/// trie, the table of its exception file and its minimums.
[[nodiscard]] TEXT_HYPHENATION_API Hyphenator packedHyphenator(const PackedRules& rules);

}  // namespace Text::Hyphenation
