#include "tiny.h"

uint32_t tiny_select(uint32_t a, uint32_t b, uint32_t bit)
{
    uint32_t mask = 0u - bit; /* all ones when bit is 1 */
    return (a & mask) | (b & ~mask);
}

int tiny_equal(const uint8_t a[8], const uint8_t b[8])
{
    uint32_t differ = 0; /* a bit set for every bit that differs */
    for (int i = 0; i < 8; i++)
        differ |= (uint32_t)(a[i] ^ b[i]);
    return (int)(1u & ((differ - 1u) >> 8)); /* 1 when differ is 0 */
}

int tiny_equal_early(const uint8_t a[8], const uint8_t b[8])
{
    for (int i = 0; i < 8; i++)
        if (a[i] != b[i])
            return 0;
    return 1;
}
