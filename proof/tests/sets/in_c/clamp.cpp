// The clamp by masks, in C++; the division's reference.
#include "kernel_set.hpp"

std::uint8_t clamp_cpp(std::int16_t n)
{
    const std::int32_t above0 = n & ~(n >> 15);
    return static_cast<std::uint8_t>(above0 | ((255 - above0) >> 31));
}

std::uint8_t share_ref(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 32768) | 1U));
}
