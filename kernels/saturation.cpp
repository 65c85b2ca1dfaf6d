// Pass 3, saturation: a negative sample value becomes 0, one above 255 becomes 255, any other passes
// unchanged. Each kernel joins the lower-bound mask of less0 with the upper-bound mask of great255.
#include "kernels.hpp"

std::uint8_t saturation_ref(std::int16_t n)
{
    std::int16_t m = n;
    if (m < 0) {
        m = 0;
    } else if (m > 255) {
        m = 255;
    }
    return static_cast<std::uint8_t>(m);
}

std::uint8_t saturation_neg(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t non_negative = static_cast<std::int32_t>(x >= 0); // 1 when x >= 0, else 0
    const std::int32_t keep = value_barrier(-non_negative);              // all ones when x >= 0
    const std::int32_t above = static_cast<std::int32_t>(x >= 256);      // 1 when x > 255, else 0
    const std::int32_t high = value_barrier(-above);                     // all ones when x > 255
    return static_cast<std::uint8_t>((x & keep) | high);
}

std::uint8_t saturation_sar(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t diff = 255 - x;
    const std::int32_t diff16 = static_cast<std::int16_t>(diff); // its low 16 bits, read signed
    // All ones when x > 255, and also for the 256 lowest x, whose difference wraps negative in 16 bits.
    const std::int32_t high = value_barrier(diff16 >> 15);
    const std::int32_t sign = value_barrier(x >> 15); // all ones when x < 0
    const std::int32_t keep = value_barrier(~sign);   // all ones when x >= 0
    // OR first, AND second: the keep mask clears what the high mask set below zero.
    return static_cast<std::uint8_t>((x | high) & keep);
}
