// A pass of an array of no element.
#include <cstdint>

int zero_ref(const std::uint8_t* x);
int zero_or(const std::uint8_t* x);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(zero, in<std::uint8_t>(0), zero_ref) variant(zero, or, zero_or)
