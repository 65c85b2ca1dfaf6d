// A word's order below another, as a mask: the borrow out of a - b, from the top bits of a, b and a - b
// (where a's top bit is clear and b's set, or they agree and the difference's is set).
#include <stdint.h>

uint32_t lt32_ref(uint32_t a, uint32_t b)
{
    if (a < b) {
        return 0xffffffffU;
    }
    return 0;
}

uint32_t lt32_borrow(uint32_t a, uint32_t b)
{
    // the top bit set when a < b
    const uint32_t borrow = (~a & b) | ((~a | b) & (a - b));
    // all ones when a < b
    return 0U - (borrow >> 31);
}
