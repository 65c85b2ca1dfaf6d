// A 64-bit limb negated where a flag is 1 (a conditional negation of a multiword integer's limb): the
// two's complement is the bits flipped, then one added, both by a mask of the flag.
#include <stdint.h>

uint64_t cneg64_ref(uint64_t limb, uint32_t flag)
{
    if (flag) {
        return 0U - limb;
    }
    return limb;
}

uint64_t cneg64_masks(uint64_t limb, uint32_t flag)
{
    // all ones when the flag is 1
    const uint64_t mask = 0U - (uint64_t)flag;
    return (limb ^ mask) - mask;
}
