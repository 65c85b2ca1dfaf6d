// min8: the smaller of the two bytes a pair holds.
#include "kernel_set.hpp"

std::uint8_t min8_ref(std::uint16_t pair)
{
    const int a = pair & 0xff;
    const int b = pair >> 8;
    if (a < b) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(b);
}

std::uint8_t min8_mask(std::uint16_t pair)
{
    const std::int32_t a = pair & 0xff;
    const std::int32_t b = pair >> 8;
    const std::int32_t less = value_barrier(-static_cast<std::int32_t>(a < b)); // all ones when a < b
    return static_cast<std::uint8_t>(b ^ ((a ^ b) & less));
}
