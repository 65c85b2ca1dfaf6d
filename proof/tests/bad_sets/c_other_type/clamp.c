// The reference, as declared; the variant, as a byte.
#include <stdint.h>

uint16_t clamp_ref(int16_t n)
{
    return (uint16_t)(n < 0 ? 0 : n);
}

uint8_t clamp_masks(int16_t n)
{
    return (uint8_t)(n & ~(n >> 15));
}
