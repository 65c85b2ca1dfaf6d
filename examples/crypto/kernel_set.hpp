// An example kernel set in C: five constant-time words of a crypto library, each with a branching
// reference beside it, all in C (each source compiled as C17 by the C compiler of the build's
// toolchain). The proof tries each at the tuples of argument values its pass tries (the edge values of
// each 32- and 64-bit word crossed, then drawn ones; every pair of two 16-bit samples natively) and
// watches its machine code on every target, compiler and level (README.md beside this file).
#pragma once

#include <cstdint>

extern "C" {
// eq32.c, lt32.c: a comparison of two words, as a mask: all ones when it holds, else 0.
std::uint32_t eq32_ref(std::uint32_t a, std::uint32_t b);
std::uint32_t eq32_masks(std::uint32_t a, std::uint32_t b);
std::uint32_t lt32_ref(std::uint32_t a, std::uint32_t b);
std::uint32_t lt32_borrow(std::uint32_t a, std::uint32_t b);
// select32.c: each bit of a where the mask's is set, else of b.
std::uint32_t select32_ref(std::uint32_t mask, std::uint32_t a, std::uint32_t b);
std::uint32_t select32_masks(std::uint32_t mask, std::uint32_t a, std::uint32_t b);
// cneg64.c: a 64-bit limb negated where the flag is 1, kept where it is 0.
std::uint64_t cneg64_ref(std::uint64_t limb, std::uint32_t flag);
std::uint64_t cneg64_masks(std::uint64_t limb, std::uint32_t flag);
// add16.c: the sum of two signed 16-bit samples, saturated to 16 bits.
std::int16_t add16_ref(std::int16_t a, std::int16_t b);
std::int16_t add16_masks(std::int16_t a, std::int16_t b);
}

// Each pass: its name, the range of each argument (every: each value of its type), its reference; each
// variant: its pass, its label, its function.
// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(eq32, every, every, eq32_ref)                                                                       \
    variant(eq32, masks, eq32_masks)                                                                         \
    pass(lt32, every, every, lt32_ref)                                                                       \
    variant(lt32, borrow, lt32_borrow)                                                                       \
    pass(select32, every, every, every, select32_ref)                                                        \
    variant(select32, masks, select32_masks)                                                                 \
    pass(cneg64, every, range(0, 2), cneg64_ref)                                                             \
    variant(cneg64, masks, cneg64_masks)                                                                     \
    pass(add16, every, every, add16_ref)                                                                     \
    variant(add16, masks, add16_masks)
// clang-format on
