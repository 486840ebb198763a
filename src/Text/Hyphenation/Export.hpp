// The mark that exports a declaration from the shared library.
#pragma once

#if defined(__cplusplus) && __cplusplus < 202002L && (!defined(_MSVC_LANG) || _MSVC_LANG < 202002L)
#error "Text::Hyphenation needs C++20"
#endif

/// Put on every public class and function: the shared library exports what
/// carries it and hides everything else.
#if defined(__GNUC__) || defined(__clang__)
#define TEXT_HYPHENATION_API __attribute__((visibility("default")))
#else
#define TEXT_HYPHENATION_API
#endif
