// The sum of two signed 16-bit samples, saturated to 16 bits, as an audio mixer's: the sum in 32 bits,
// then clamped by masks of its sign beyond either bound, each through value_barrier (value_barrier.h).
// The masks rely on two's complement integers, which every target of the proof has (and C23 requires).
#include <stdint.h>

#include "value_barrier.h"

int16_t add16_ref(int16_t a, int16_t b)
{
    const int32_t sum = (int32_t)a + b;
    if (sum > INT16_MAX) {
        return INT16_MAX;
    }
    if (sum < INT16_MIN) {
        return INT16_MIN;
    }
    return (int16_t)sum;
}

int16_t add16_masks(int16_t a, int16_t b)
{
    const int32_t sum = (int32_t)a + b;
    // all ones when the sum lies below INT16_MIN
    const int32_t low = value_barrier(-(int32_t)((uint32_t)(sum - INT16_MIN) >> 31));
    // all ones when the sum lies above INT16_MAX
    const int32_t high = value_barrier(-(int32_t)((uint32_t)(INT16_MAX - sum) >> 31));
    return (int16_t)((sum & ~low & ~high) | (INT16_MIN & low) | (INT16_MAX & high));
}
