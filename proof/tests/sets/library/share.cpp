// A byte of the share of the argument's word, whose work is library_share's, in another source.
#include "kernel_set.hpp"

std::uint8_t share_ref(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 32768) | 1U));
}

std::uint8_t share_word(std::int16_t n)
{
    return static_cast<std::uint8_t>(library_share(static_cast<std::uint32_t>(n + 32768)));
}
