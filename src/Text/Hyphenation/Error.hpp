// The one exception type that the library raises.
#pragma once

#include <stdexcept>
#include <string>

// Everything declared here is part of the library's public interface.
#pragma GCC visibility push(default)

namespace Text::Hyphenation {

/// Raised by every failing operation of the library. `what()` is exactly the
/// documented message text of the failure, for example
/// "Malformed hyphenation score for abc" or "Could not find hyph-xx.pat.txt.gz".
class Error : public std::runtime_error {
public:
    /// Makes an error whose `what()` is `message`, unchanged.
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Text::Hyphenation

#pragma GCC visibility pop
