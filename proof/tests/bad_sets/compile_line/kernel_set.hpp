// A sound set whose compile.txt has a line that is none of its kinds.
#include <cstdint>

std::uint16_t clamp_ref(std::int16_t n);
std::uint16_t clamp_masks(std::int16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref) variant(clamp, masks, clamp_masks)
