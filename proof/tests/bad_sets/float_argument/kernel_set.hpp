// A pass whose reference takes a floating-point argument.
#include <cstdint>

std::uint8_t half_ref(double x);
std::uint8_t half_cut(double x);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(half, every, half_ref) variant(half, cut, half_cut)
