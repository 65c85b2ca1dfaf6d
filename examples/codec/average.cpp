// average: (a + b + 1) / 2 of the two bytes a pair holds, as a SIMD average instruction rounds it.
#include "kernel_set.hpp"

std::uint8_t average_ref(std::uint16_t pair)
{
    const int a = pair & 0xff;
    const int b = pair >> 8;
    return static_cast<std::uint8_t>((a + b + 1) / 2);
}

// Without a carry out of the byte: a | b is the sum's upper half rounded up, less half of the bits in
// which a and b differ.
std::uint8_t average_carry(std::uint16_t pair)
{
    const std::uint32_t a = pair & 0xffU;
    const std::uint32_t b = pair >> 8U;
    return static_cast<std::uint8_t>((a | b) - ((a ^ b) >> 1U));
}
