// Whether two buffers of a public length differ: 1 where they do, 0 where they are equal.
#include <stddef.h>
#include <stdint.h>

int verify_ref(const uint8_t* a, const uint8_t* b, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (a[i] != b[i]) {
            return 1;
        }
    }
    return 0;
}

// Every byte's difference gathered into d, then d's bits folded into the sign of 0 - d: no branch on
// any byte.
int verify_or(const uint8_t* a, const uint8_t* b, size_t length)
{
    uint32_t d = 0;
    for (size_t i = 0; i < length; ++i) {
        d |= (uint32_t)(a[i] ^ b[i]);
    }
    // the top bit set when d is not 0
    return (int)((0U - d) >> 31);
}

// Right at every value, and a leak: it stops at the first byte that differs, so its time says where.
int verify_early(const uint8_t* a, const uint8_t* b, size_t length)
{
    size_t i = 0;
    while (i < length && a[i] == b[i]) {
        ++i;
    }
    return i != length;
}
