// A pass with its reference and no variant.
#include <cstdint>

std::uint8_t lone_ref(std::int16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(lone, -32768, 32768, lone_ref)
