// A kernel set of arrays, for the proof's own tests (matrix_of_set_arrays): functions as C libraries
// write them, with arrays in and out and void results (examples/buffers has more). A conditional mix of
// one array of limbs into another beside one that leaves the last limb out (wrong at the tuples that mix
// it, at an element that its line names), and a decoding of bytes into the bits of an array of words,
// every one of its inputs tried.
#pragma once

#include <cstdint>

extern "C" {
void mix_ref(std::uint64_t* a, const std::uint64_t* b, std::uint64_t bit);
void mix_mask(std::uint64_t* a, const std::uint64_t* b, std::uint64_t bit);
void mix_short(std::uint64_t* a, const std::uint64_t* b, std::uint64_t bit);
void bits_ref(std::int16_t* r, const std::uint8_t* m);
void bits_mask(std::int16_t* r, const std::uint8_t* m);
}

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(mix, inout<std::uint64_t>(4), in<std::uint64_t>(4), range(0, 2), mix_ref)                          \
    variant(mix, mask, mix_mask)                                                                             \
    variant(mix, short, mix_short)                                                                           \
    pass(bits, out<std::int16_t>(16), in<std::uint8_t>(2), bits_ref)                                        \
    variant(bits, mask, bits_mask)
// clang-format on
