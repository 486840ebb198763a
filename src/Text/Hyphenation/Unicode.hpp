// Kept so that existing includes keep working: the UTF-8 codec now lives in
// Utf8Codec.hpp.
#pragma once

#include "Text/Hyphenation/Utf8Codec.hpp"
