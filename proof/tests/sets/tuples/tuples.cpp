// The kernels rely on C++20: `>>` of a negative value is arithmetic, and a cast to a narrower integer
// keeps the low bits.
#include "kernel_set.hpp"

std::uint16_t add12_ref(std::uint16_t a, std::uint16_t b)
{
    const unsigned sum = unsigned{a} + b;
    return static_cast<std::uint16_t>(sum > 4095 ? 4095 : sum);
}

// The saturated sum, with its lowest bit flipped at (1234, 3456) alone.
std::uint16_t add12_wrong_once(std::uint16_t a, std::uint16_t b)
{
    const std::uint32_t sum = std::uint32_t{a} + b;
    // all ones when the sum carries out of 12 bits
    const std::uint32_t over = 0 - (sum >> 12);
    const std::uint32_t differs = (a ^ 1234U) | (b ^ 3456U);
    // 1 when both are those values: differs - 1 wraps to all ones at 0 alone
    const std::uint32_t there = (differs - 1) >> 31;
    return static_cast<std::uint16_t>(((sum | over) & 4095) ^ there);
}

std::int16_t narrow_ref(std::int32_t n)
{
    if (n < -32768) {
        return -32768;
    }
    if (n > 32767) {
        return 32767;
    }
    return static_cast<std::int16_t>(n);
}

// Its upper bound is 32768, not 32767: at 32768 alone it gives the cut -32768.
std::int16_t narrow_off_by_one(std::int32_t n)
{
    const std::int64_t wide = n;
    // all ones when n lies below -32768
    const std::int64_t low = (wide + 32768) >> 63;
    // all ones when n lies above 32768
    const std::int64_t high = (32768 - wide) >> 63;
    const std::int64_t clamped = (wide & ~low & ~high) | (-32768 & low) | (32767 & high);
    return static_cast<std::int16_t>(clamped);
}

std::uint8_t pick_ref(std::uint8_t which, std::uint8_t a, std::uint8_t b)
{
    return which & 1 ? a : b;
}

std::uint8_t pick_mask(std::uint8_t which, std::uint8_t a, std::uint8_t b)
{
    // all ones when which is odd
    const auto mask = static_cast<std::uint8_t>(0 - (which & 1));
    return static_cast<std::uint8_t>((a & mask) | (b & ~mask));
}
