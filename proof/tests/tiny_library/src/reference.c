/* The branching references of tiny.c's functions, for the proof alone. */
#include "tiny.h"

uint32_t tiny_select_ref(uint32_t a, uint32_t b, uint32_t bit)
{
    return bit ? a : b;
}

int tiny_equal_ref(const uint8_t a[8], const uint8_t b[8])
{
    int equal = 1;
    for (int i = 0; i < 8; i++)
        if (a[i] != b[i])
            equal = 0;
    return equal;
}
