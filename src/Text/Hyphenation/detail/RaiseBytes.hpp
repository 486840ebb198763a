// Raising a run of byte scores to another, sixteen at a time where the
// processor has SSE2.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Text::Hyphenation::detail {

/// Raises `to[k]` to `from[k]` for every k below `count` rounded up to 16:
/// both runs must reach that far (zeros after `from`'s own entries leave
/// `to` as it was).
inline void raiseBytes16(std::uint8_t* to, const std::uint8_t* from, std::size_t count) noexcept {
#if defined(__SSE2__)
    for (std::size_t k = 0; k < count; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + k));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_max_epu8(a, b));
    }
#else
    for (std::size_t k = 0; k < count; ++k)
        if (from[k] > to[k]) to[k] = from[k];
#endif
}

}  // namespace Text::Hyphenation::detail
