// Both functions defined, so that only their types are wrong.
#include "kernel_set.hpp"

std::uint16_t clamp_ref(std::int16_t n)
{
    return static_cast<std::uint16_t>(n < 0 ? 0 : n);
}

std::uint8_t clamp_narrow(std::int16_t n)
{
    return static_cast<std::uint8_t>(n < 0 ? 0 : n);
}
