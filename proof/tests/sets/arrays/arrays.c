// The kernels of the set of arrays, in C as a library writes them.
#include <stddef.h>
#include <stdint.h>

void mix_ref(uint64_t* a, const uint64_t* b, uint64_t bit)
{
    if (bit != 0) {
        for (size_t i = 0; i < 4; ++i) {
            a[i] ^= b[i];
        }
    }
}

// the mask all ones when bit is 1
void mix_mask(uint64_t* a, const uint64_t* b, uint64_t bit)
{
    const uint64_t mask = 0 - bit;
    for (size_t i = 0; i < 4; ++i) {
        a[i] ^= mask & b[i];
    }
}

// wrong: the last limb is left as it was
void mix_short(uint64_t* a, const uint64_t* b, uint64_t bit)
{
    const uint64_t mask = 0 - bit;
    a[0] ^= mask & b[0];
    a[1] ^= mask & b[1];
    a[2] ^= mask & b[2];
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
