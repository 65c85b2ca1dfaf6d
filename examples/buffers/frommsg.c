// A message's 32 bytes as 256 coefficients, one for each bit: (q + 1) / 2 where the bit is 1, 0 where it
// is 0, for q = 3329.
#include <stdint.h>

#define HALF_Q 1665

void frommsg_ref(int16_t* r, const uint8_t* message)
{
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 8; ++j) {
            r[8 * i + j] = ((message[i] >> j) & 1) != 0 ? HALF_Q : 0;
        }
    }
}

void frommsg_mask(int16_t* r, const uint8_t* message)
{
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 8; ++j) {
            // all ones when bit j of the byte is 1
            const int16_t mask = (int16_t) - (int16_t)((message[i] >> j) & 1);
            r[8 * i + j] = (int16_t)(mask & HALF_Q);
        }
    }
}
