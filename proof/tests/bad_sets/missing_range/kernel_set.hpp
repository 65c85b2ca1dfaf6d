// A pass of two arguments that gives a range for one.
#include <cstdint>

std::uint8_t pair_ref(std::uint8_t a, std::uint8_t b);
std::uint8_t pair_min(std::uint8_t a, std::uint8_t b);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(pair, range(0, 256), pair_ref) variant(pair, min, pair_min)
