// Pass 1, less0: a negative sample value becomes 0, any other passes unchanged.
#include "kernels.hpp"

std::uint8_t less0_ref(std::int16_t n)
{
    std::int16_t m = n;
    if (m < 0) {
        m = 0;
    }
    return static_cast<std::uint8_t>(m);
}

std::uint8_t less0_neg(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t non_negative = static_cast<std::int32_t>(x >= 0); // 1 when x >= 0, else 0
    const std::int32_t keep = value_barrier(-non_negative);              // all ones when x >= 0
    return static_cast<std::uint8_t>(x & keep);
}

std::uint8_t less0_sar(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t sign = value_barrier(x >> 15); // all ones when x < 0 (x holds a 16-bit value)
    const std::int32_t keep = value_barrier(~sign);   // all ones when x >= 0
    return static_cast<std::uint8_t>(x & keep);
}
