#include "kernel_set.hpp"

std::uint8_t same_ref(std::uint8_t n)
{
    return n;
}

namespace {
volatile std::uint8_t cell;
}

// Stores its argument in the cell where it is odd, else loads the cell: one byte at one address, either
// way, so that its sequences of accesses differ by their direction alone.
std::uint8_t same_touch(std::uint8_t n)
{
    if ((n & 1) != 0) {
        cell = n;
        return n;
    }
    return static_cast<std::uint8_t>(n + (cell & 0));
}

// A key that the first call makes (a static's initialisation, guarded), the same for every argument.
[[gnu::noinline]] std::uint8_t made_key()
{
    return static_cast<std::uint8_t>(cell | 0x5a);
}
std::uint8_t same_keyed(std::uint8_t n)
{
    static const std::uint8_t key = made_key();
    return static_cast<std::uint8_t>(n ^ key ^ key);
}
