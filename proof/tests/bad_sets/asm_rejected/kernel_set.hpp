// A set whose C source holds an instruction that the assembler rejects, built by g++ and GNU as
// (options.txt), which says "Error:".
#include <cstdint>

extern "C" {
std::uint16_t clamp_ref(std::int16_t n);
std::uint16_t clamp_masks(std::int16_t n);
}

#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref) variant(clamp, masks, clamp_masks)
