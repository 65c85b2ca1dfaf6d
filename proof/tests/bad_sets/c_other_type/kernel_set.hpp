// A variant defined in C with another type than its declaration here: a byte where a 16-bit word is
// declared. C names carry no types, so the program would link and read a byte's result as a word.
#include <cstdint>

extern "C" {
std::uint16_t clamp_ref(std::int16_t n);
std::uint16_t clamp_masks(std::int16_t n);
}

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref) variant(clamp, masks, clamp_masks)
