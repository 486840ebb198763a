// The one exception type that the library raises.
#pragma once

#include <stdexcept>
#include <string>

#include "Text/Hyphenation/Export.hpp"

namespace Text::Hyphenation {

/// Raised by every failing operation of the library. `what()` is exactly the
/// documented message text of the failure, for example
/// "Malformed hyphenation score for abc" or "Could not find hyph-xx.pat.txt.gz".
class TEXT_HYPHENATION_API Error : public std::runtime_error {
  public:
    /// Makes an error whose `what()` is `message`, unchanged.
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Text::Hyphenation
