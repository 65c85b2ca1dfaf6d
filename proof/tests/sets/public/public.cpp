// The kernels rely on C++20: `>>` of a negative value is arithmetic, and a cast to a narrower integer
// keeps the low bits.
#include "kernel_set.hpp"

#include <bit>

std::uint32_t low_bits_ref(std::uint32_t x, std::uint32_t n)
{
    const std::uint32_t kept = n >= 32 ? x : x & ((std::uint32_t{1} << n) - 1);
    return static_cast<std::uint32_t>(std::popcount(kept));
}

// One step for each of the n low bits: its time is n's, and no bit of x decides a branch.
std::uint32_t low_bits_loop(std::uint32_t x, std::uint32_t n)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        count += (x >> i) & 1;
    }
    return count;
}
