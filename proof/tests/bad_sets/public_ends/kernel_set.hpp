// A pass of one argument whose first and end values carry the public mark, which marks a range.
#include <cstdint>

std::uint8_t clamp_ref(std::int16_t x);
std::uint8_t clamp_masks(std::int16_t x);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, public_(-256), 256, clamp_ref) variant(clamp, masks, clamp_masks)
