// The kernels of the set of arrays, in C as a library writes them.
#include <stddef.h>
#include <stdint.h>

void swap_ref(uint64_t* a, uint64_t* b, uint64_t bit)
{
    if (bit != 0) {
        for (size_t i = 0; i < 4; ++i) {
            const uint64_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

// the mask all ones when bit is 1
void swap_mask(uint64_t* a, uint64_t* b, uint64_t bit)
{
    const uint64_t mask = 0 - bit;
    for (size_t i = 0; i < 4; ++i) {
        const uint64_t t = mask & (a[i] ^ b[i]);
        a[i] ^= t;
        b[i] ^= t;
    }
}

// wrong: the last limb is left as it was
void swap_short(uint64_t* a, uint64_t* b, uint64_t bit)
{
    const uint64_t mask = 0 - bit;
    for (size_t i = 0; i < 3; ++i) {
        const uint64_t t = mask & (a[i] ^ b[i]);
        a[i] ^= t;
        b[i] ^= t;
    }
}

void bits_ref(int16_t* r, const uint8_t* m)
{
    for (size_t i = 0; i < 16; ++i) {
        r[i] = (m[i / 8] >> (i % 8) & 1) ? 1665 : 0;
    }
}

// the mask all ones when the bit is set
void bits_mask(int16_t* r, const uint8_t* m)
{
    for (size_t i = 0; i < 16; ++i) {
        const int16_t mask = (int16_t) - (int16_t)(m[i / 8] >> (i % 8) & 1);
        r[i] = (int16_t)(mask & 1665);
    }
}
