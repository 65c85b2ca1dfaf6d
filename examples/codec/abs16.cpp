// abs16: a residual's magnitude, which for -32768 is 32768, as 16 unsigned bits hold it.
#include "kernel_set.hpp"

std::uint16_t abs16_ref(std::int16_t n)
{
    if (n < 0) {
        return static_cast<std::uint16_t>(-n);
    }
    return static_cast<std::uint16_t>(n);
}

std::uint16_t abs16_sar(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t sign = value_barrier(x >> 31); // all ones when x < 0
    return static_cast<std::uint16_t>((x ^ sign) - sign);
}
