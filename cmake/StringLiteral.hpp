// Shared by the build-time generators: bytes written as a C++ string literal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string_view>

namespace generators {

/// Writes `bytes` as one string literal, split into lines of about 100
/// columns that start with `indent`. Octal escapes always take three digits,
/// so no following character can be read as part of one; printable
/// characters stay as they are.
inline void writeStringLiteral(std::ostream& out, std::string_view bytes,
                               std::string_view indent = "") {
    std::size_t column = 0;
    out << indent << '"';
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (column >= 96) {
            out << "\"\n" << indent << '"';
            column = 0;
        }
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out << ch;
            ++column;
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\%03o", unsigned(c));
            out << buf;
            column += 4;
        }
    }
    out << '"';
}

}  // namespace generators
