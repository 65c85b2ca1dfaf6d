// A set with a C source, configured with a C compiler that is not there (options.txt).
#include <cstdint>

extern "C" std::uint16_t clamp_ref(std::int16_t n);
extern "C" std::uint16_t clamp_masks(std::int16_t n);

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref) variant(clamp, masks, clamp_masks)
