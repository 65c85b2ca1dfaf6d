// A pass whose range holds no argument value.
#include <cstdint>

std::uint16_t clamp_ref(std::int16_t n);
std::uint16_t clamp_masks(std::int16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant) pass(clamp, 10, 10, clamp_ref) variant(clamp, masks, clamp_masks)
