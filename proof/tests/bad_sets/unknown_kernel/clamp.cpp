// The set is sound: its kernels are defined; its findings.txt is not.
#include "kernel_set.hpp"

std::uint16_t clamp_ref(std::int16_t n)
{
    return static_cast<std::uint16_t>(n < 0 ? 0 : n);
}

std::uint16_t clamp_masks(std::int16_t n)
{
    const std::int32_t x = n;
    return static_cast<std::uint16_t>(x & -static_cast<std::int32_t>(x >= 0)); // all ones when x >= 0
}
