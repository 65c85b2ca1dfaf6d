// The variant's mask through an instruction that no x86 has.
#include <stdint.h>

uint16_t clamp_ref(int16_t n)
{
    return (uint16_t)(n < 0 ? 0 : n);
}

uint16_t clamp_masks(int16_t n)
{
    __asm__("frobnicate");
    return (uint16_t)(n & ~(n >> 15));
}
