// Two field elements of eight 64-bit limbs swapped where bit is 1, kept where it is 0.
#include <stdint.h>

void cswap_ref(uint64_t* a, uint64_t* b, uint64_t bit)
{
    if (bit != 0) {
        for (int i = 0; i < 8; ++i) {
            const uint64_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

void cswap_mask(uint64_t* a, uint64_t* b, uint64_t bit)
{
    // all ones when bit is 1
    const uint64_t mask = 0 - bit;
    for (int i = 0; i < 8; ++i) {
        const uint64_t t = mask & (a[i] ^ b[i]);
        a[i] ^= t;
        b[i] ^= t;
    }
}
