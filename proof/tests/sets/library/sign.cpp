// The sign of a sample, -1, 0 or 1, by masks: its top bit by a static helper named top, as clamp.cpp's
// is, and its result narrowed without a cast, as library code does, which -Wconversion warns of.
#include "kernel_set.hpp"

static std::int32_t top(std::int32_t x)
{
    return x >> 31; // all ones below 0
}

std::int8_t sign_ref(std::int16_t n)
{
    if (n < 0) {
        return -1;
    }
    return n > 0 ? 1 : 0;
}

std::int8_t sign_masks(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int8_t sign = top(x) | static_cast<std::int32_t>(static_cast<std::uint32_t>(-x) >> 31);
    return sign;
}
