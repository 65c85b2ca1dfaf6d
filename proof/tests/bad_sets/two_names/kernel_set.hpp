// Two variants of one pass under one label.
#include <cstdint>

std::uint16_t clamp_ref(std::int16_t n);
std::uint16_t clamp_masks(std::int16_t n);
std::uint16_t clamp_sar(std::int16_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref)                                                                    \
    variant(clamp, masks, clamp_masks)                                                                       \
    variant(clamp, masks, clamp_sar)
// clang-format on
