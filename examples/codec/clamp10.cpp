// clamp10: a negative sample becomes 0, one above 1023 becomes 1023, any other passes unchanged.
#include "kernel_set.hpp"

std::uint16_t clamp10_ref(std::int16_t n)
{
    if (n < 0) {
        return 0;
    }
    if (n > 1023) {
        return 1023;
    }
    return static_cast<std::uint16_t>(n);
}

std::uint16_t clamp10_masks(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t keep = value_barrier(-static_cast<std::int32_t>(x >= 0));   // all ones when x >= 0
    const std::int32_t high = value_barrier(-static_cast<std::int32_t>(x > 1023)); // all ones when x > 1023
    return static_cast<std::uint16_t>(((x & keep) | high) & 1023);
}

std::uint16_t clamp10_sar(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t sign = value_barrier(x >> 31);          // all ones when x < 0
    const std::int32_t high = value_barrier((1023 - x) >> 31); // all ones when x > 1023
    return static_cast<std::uint16_t>(((x & ~sign) | high) & 1023);
}
