// A byte's share of 2^20 by a word taken from the argument, never 0: a divide, which is of variable time.
#include <stdint.h>

uint8_t share_c(int16_t n)
{
    return (uint8_t)(0xfffffU / ((uint32_t)(n + 32768) | 1U));
}
