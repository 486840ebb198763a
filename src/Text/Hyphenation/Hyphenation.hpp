// The whole library: include this one header.
//
// Guarantees: results follow the Knuth-Liang rules exactly; every value is
// immutable and may be shared between threads without locks; the library
// reads no file and no environment variable (its data is compiled in).
#pragma once

#include "Text/Hyphenation/Error.hpp"
#include "Text/Hyphenation/Exception.hpp"
#include "Text/Hyphenation/Explain.hpp"
#include "Text/Hyphenation/Hyphenator.hpp"
#include "Text/Hyphenation/Language.hpp"
#include "Text/Hyphenation/Pattern.hpp"
#include "Text/Hyphenation/RunningText.hpp"
#include "Text/Hyphenation/Unicode.hpp"
#include "Text/Hyphenation/Utf8.hpp"
#include "Text/Hyphenation/Version.hpp"
#if TEXT_HYPHENATION_HAS_HTML
#include "Text/Hyphenation/Html.hpp"
#endif
