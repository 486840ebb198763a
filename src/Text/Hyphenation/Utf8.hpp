// Kept so that existing includes keep working: the UTF-8 entry points now
// live in Utf8Hyphenation.hpp.
#pragma once

#include "Text/Hyphenation/Utf8Hyphenation.hpp"
