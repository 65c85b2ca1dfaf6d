// A kernel set of arrays, for the proof's own tests (matrix_of_set_arrays): functions as C libraries
// write them, with arrays in and out and void results (examples/buffers has more). A conditional swap of
// two arrays of limbs beside one that leaves the last limb out (wrong at the tuples that swap it, at an
// element that its line names), and a decoding of bytes into the bits of an array of words, every one
// of its inputs tried.
#pragma once

#include <cstdint>

extern "C" {
void swap_ref(std::uint64_t* a, std::uint64_t* b, std::uint64_t bit);
void swap_mask(std::uint64_t* a, std::uint64_t* b, std::uint64_t bit);
void swap_short(std::uint64_t* a, std::uint64_t* b, std::uint64_t bit);
void bits_ref(std::int16_t* r, const std::uint8_t* m);
void bits_mask(std::int16_t* r, const std::uint8_t* m);
}

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(swap, inout<std::uint64_t>(4), inout<std::uint64_t>(4), range(0, 2), swap_ref)                      \
    variant(swap, mask, swap_mask)                                                                           \
    variant(swap, short, swap_short)                                                                         \
    pass(bits, out<std::int16_t>(16), in<std::uint8_t>(2), bits_ref)                                        \
    variant(bits, mask, bits_mask)
// clang-format on
