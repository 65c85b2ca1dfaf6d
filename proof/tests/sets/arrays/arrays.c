/* The kernels of the set of arrays, in C as a library writes them. */
#include <stddef.h>
#include <stdint.h>

int equal_ref(const uint8_t *a, const uint8_t *b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) {
            return 1;
        }
    }
    return 0;
}

/* every byte's difference gathered, then one test of the gathered bits without a branch */
int equal_or(const uint8_t *a, const uint8_t *b, size_t length)
{
    uint32_t d = 0;
    for (size_t i = 0; i < length; ++i) {
        d |= (uint32_t)(a[i] ^ b[i]);
    }
    return (int)((0U - d) >> 31);
}

/* right at every value, but it stops at the first byte that differs: its time says where */
int equal_early(const uint8_t *a, const uint8_t *b, size_t length)
{
    size_t i = 0;
    while (i < length && a[i] == b[i]) {
        ++i;
    }
    return i != length;
}

void swap_ref(uint64_t *a, uint64_t *b, uint64_t bit)
{
    if (bit != 0) {
        for (size_t i = 0; i < 4; ++i) {
            const uint64_t t = a[i];
            a[i] = b[i];
            b[i] = t;
        }
    }
}

/* the mask all ones when bit is 1 */
void swap_mask(uint64_t *a, uint64_t *b, uint64_t bit)
{
    const uint64_t mask = 0 - bit;
    for (size_t i = 0; i < 4; ++i) {
        const uint64_t t = mask & (a[i] ^ b[i]);
        a[i] ^= t;
        b[i] ^= t;
    }
}

/* wrong: the last limb is left as it was */
void swap_short(uint64_t *a, uint64_t *b, uint64_t bit)
{
    const uint64_t mask = 0 - bit;
    for (size_t i = 0; i < 3; ++i) {
        const uint64_t t = mask & (a[i] ^ b[i]);
        a[i] ^= t;
        b[i] ^= t;
    }
}

void bits_ref(int16_t *r, const uint8_t *m)
{
    for (size_t i = 0; i < 16; ++i) {
        r[i] = (m[i / 8] >> (i % 8) & 1) ? 1665 : 0;
    }
}

/* the mask all ones when the bit is set */
void bits_mask(int16_t *r, const uint8_t *m)
{
    for (size_t i = 0; i < 16; ++i) {
        const int16_t mask = (int16_t)-(int16_t)(m[i / 8] >> (i % 8) & 1);
        r[i] = (int16_t)(mask & 1665);
    }
}
