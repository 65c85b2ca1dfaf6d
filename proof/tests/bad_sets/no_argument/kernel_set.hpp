// A pass whose reference takes no argument.
#include <cstdint>

std::uint8_t zero_ref();
std::uint8_t zero_const();

#define SATWARDEN_KERNEL_SET(pass, variant) pass(zero, zero_ref) variant(zero, const, zero_const)
