// The set is sound: its kernels are defined; its compile.txt is not.
#include "kernel_set.hpp"

std::uint16_t clamp_ref(std::int16_t n)
{
    return static_cast<std::uint16_t>(n < 0 ? 0 : n);
}

std::uint16_t clamp_masks(std::int16_t n)
{
    return static_cast<std::uint16_t>(n & ~(n >> 15));
}
