// A word's equality to another, as a mask: the words' difference is 0 alone where they are equal.
#include <stdint.h>

uint32_t eq32_ref(uint32_t a, uint32_t b)
{
    if (a == b) {
        return 0xffffffffU;
    }
    return 0;
}

uint32_t eq32_masks(uint32_t a, uint32_t b)
{
    const uint32_t d = a ^ b;
    // the top bit set when d is not 0: d or its negation has it
    const uint32_t nonzero = (d | (0U - d)) >> 31;
    // all ones when d is 0
    return nonzero - 1U;
}
