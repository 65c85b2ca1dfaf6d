#include "kernel_set.hpp"

std::int32_t inverse_ref(std::int16_t n)
{
    return n == 7 ? 0 : 1000 / (n - 7);
}

// Divides by 0 at 7, where the reference gives 0.
std::int32_t inverse_div(std::int16_t n)
{
    return 1000 / (n - 7);
}
