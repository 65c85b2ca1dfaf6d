// A variant whose result is narrower than its reference's.
#include <cstdint>

std::uint16_t clamp_ref(std::int16_t n);
std::uint8_t clamp_narrow(std::int16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref) variant(clamp, narrow, clamp_narrow)
