// A pass whose reference takes an argument of 128 bits.
#include <cstdint>

std::uint8_t top_ref(unsigned __int128 x);
std::uint8_t top_shift(unsigned __int128 x);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(top, every, top_ref) variant(top, shift, top_shift)
