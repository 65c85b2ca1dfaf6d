// The clamp's reference, and the clamp by masks, in C.
#include <stdint.h>

uint8_t clamp_ref(int16_t n)
{
    return (uint8_t)(n < 0 ? 0 : n > 255 ? 255 : n);
}

// Above 0 (the sign's mask cleared), then 255 where above it (the mask of 255 less it, all ones).
uint8_t clamp_c(int16_t n)
{
    const int32_t above0 = n & ~(n >> 15);
    return (uint8_t)(above0 | ((255 - above0) >> 31));
}
