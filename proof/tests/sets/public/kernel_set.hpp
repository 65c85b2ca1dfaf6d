// A kernel set of a public argument, for the proof's own tests (sets_check.py): a count of the set bits
// among the n low bits of a word, by a loop of n steps, whose paths differ by n alone. Where n is public
// (a length, as a library's caller knows it), its calls are compared only with those of the same n, and
// the loop is no leak; where the same n is secret, the loop leaks it.
#pragma once

#include <cstdint>

std::uint32_t low_bits_ref(std::uint32_t x, std::uint32_t n);
std::uint32_t low_bits_loop(std::uint32_t x, std::uint32_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(counted, every, public_(range(0, 33)), low_bits_ref)                                                \
    variant(counted, loop, low_bits_loop)                                                                    \
    pass(uncounted, every, range(0, 33), low_bits_ref)                                                       \
    variant(uncounted, loop, low_bits_loop)
// clang-format on
