// A clamp to a byte by masks, its mask of the top by a static helper named top, as sign.cpp's is.
#include "kernel_set.hpp"

static std::int32_t top(std::int32_t x)
{
    return (255 - x) >> 31; // all ones above 255
}

std::uint8_t clamp_ref(std::int16_t n)
{
    if (n < 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(n > 255 ? 255 : n);
}

std::uint8_t clamp_masks(std::int16_t n)
{
    const std::int32_t above0 = n & ~(n >> 15);
    return static_cast<std::uint8_t>(above0 | top(above0));
}
