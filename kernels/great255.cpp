// Pass 2, great255: a sample value above 255 becomes 255, any other passes unchanged.
#include "kernels.hpp"

std::uint8_t great255_ref(std::int16_t n)
{
    std::int16_t m = n;
    if (m > 255) {
        m = 255;
    }
    return static_cast<std::uint8_t>(m);
}

std::uint8_t great255_neg(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t above = static_cast<std::int32_t>(x >= 256); // 1 when x > 255, else 0
    const std::int32_t high = value_barrier(-above);                // all ones when x > 255
    return static_cast<std::uint8_t>(x | high);
}

std::uint8_t great255_sar(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t diff = 255 - x;
    // The shift reads the sign of the 16-bit difference, not of the 32-bit one.
    const std::int32_t diff16 = static_cast<std::int16_t>(diff);
    const std::int32_t high = value_barrier(diff16 >> 15); // all ones when x > 255 (for x >= 0)
    return static_cast<std::uint8_t>(x | high);
}
