// An example kernel set: four branch-free kernels of a video codec's inner loops, each a function of
// one 16-bit argument, with a branching reference beside it. The proof tries each variant at every
// argument value of its pass and watches its machine code on every target, compiler and level
// (README.md beside this file).
// The kernels rely on C++20: `>>` of a negative value is arithmetic, and a cast to a narrower integer
// keeps the low bits (every cut to 16 or 8 bits is written as a cast).
#pragma once

#include <cstdint>

#include "value_barrier.hpp"

// clamp10.cpp: a signed 16-bit sample clamped to a 10-bit pixel, 0..1023.
std::uint16_t clamp10_ref(std::int16_t n);
std::uint16_t clamp10_masks(std::int16_t n);
std::uint16_t clamp10_sar(std::int16_t n);
// average.cpp: the average of two bytes, rounded up (a motion compensation's half-pixel): the argument
// holds one byte in its low 8 bits, the other in its high 8.
std::uint8_t average_ref(std::uint16_t pair);
std::uint8_t average_carry(std::uint16_t pair);
// min8.cpp: the smaller of two bytes, held as average's are: a select by a mask.
std::uint8_t min8_ref(std::uint16_t pair);
std::uint8_t min8_mask(std::uint16_t pair);
// abs16.cpp: the magnitude of a signed 16-bit residual, 0..32768.
std::uint16_t abs16_ref(std::int16_t n);
std::uint16_t abs16_sar(std::int16_t n);

// Each pass: its name, the half-open range of argument values it tries, its reference; each variant:
// its pass, its label, its function.
// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp10, -32768, 32768, clamp10_ref)                                                                \
    variant(clamp10, masks, clamp10_masks)                                                                   \
    variant(clamp10, sar, clamp10_sar)                                                                       \
    pass(average, 0, 65536, average_ref)                                                                     \
    variant(average, carry, average_carry)                                                                   \
    pass(min8, 0, 65536, min8_ref)                                                                           \
    variant(min8, mask, min8_mask)                                                                           \
    pass(abs16, -32768, 32768, abs16_ref)                                                                    \
    variant(abs16, sar, abs16_sar)
// clang-format on
