#include "kernel_set.hpp"

std::int16_t same_ref(std::int16_t n)
{
    return n;
}

// At 9 it spins for ever: the empty asm keeps the compiler from taking the loop for one that ends.
std::int16_t same_spin(std::int16_t n)
{
    while (n == 9) {
        asm volatile("");
    }
    return n;
}
