// The compiled tables of a build that leaves them out: every language is
// built from its text on first use.
#include "Text/Hyphenation/detail/CompiledTables.hpp"

namespace Text::Hyphenation::detail {

constinit const std::array<CompiledLanguage, languageCount> kCompiledLanguages{};

}  // namespace Text::Hyphenation::detail
