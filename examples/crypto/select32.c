// A word of the bits of a where the mask's are set and of b where they are clear: a select without a
// branch where the mask comes from a comparison (eq32, lt32).
#include <stdint.h>

uint32_t select32_ref(uint32_t mask, uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (unsigned bit = 0; bit < 32; ++bit) {
        const uint32_t one = 1U << bit;
        if (mask & one) {
            out |= a & one;
        } else {
            out |= b & one;
        }
    }
    return out;
}

uint32_t select32_masks(uint32_t mask, uint32_t a, uint32_t b)
{
    return (a & mask) | (b & ~mask);
}
