// A pass whose reference takes an array of floating-point numbers.
#include <cstdint>

std::uint8_t sign_ref(const float* x);
std::uint8_t sign_bits(const float* x);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(sign, in<float>(4), sign_ref) variant(sign, bits, sign_bits)
