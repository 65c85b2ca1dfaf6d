// x copied into r, both of a public length, where the secret byte b is 1; r kept where b is 0.
#include <stddef.h>
#include <stdint.h>

void cmov_ref(uint8_t* r, const uint8_t* x, size_t length, uint8_t b)
{
    if (b != 0) {
        for (size_t i = 0; i < length; ++i) {
            r[i] = x[i];
        }
    }
}

void cmov_mask(uint8_t* r, const uint8_t* x, size_t length, uint8_t b)
{
    // all ones when b is 1, 0 when it is 0
    const uint8_t mask = (uint8_t)(0U - b);
    for (size_t i = 0; i < length; ++i) {
        r[i] ^= (uint8_t)(mask & (r[i] ^ x[i]));
    }
}
