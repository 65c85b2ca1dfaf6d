// A kernel set without the kernel_set.hpp that would list its passes.
#include <cstdint>

std::uint16_t clamp_ref(std::int16_t n)
{
    return static_cast<std::uint16_t>(n < 0 ? 0 : n);
}
