// A variant defined in C, but declared here as a C++ function: its name is C's, not C++'s.
#include <cstdint>

std::uint16_t clamp_ref(std::int16_t n);
std::uint16_t clamp_masks(std::int16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref) variant(clamp, masks, clamp_masks)
