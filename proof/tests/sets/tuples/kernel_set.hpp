// A kernel set of passes of several arguments and of wide ones, for the proof's own tests
// (sets_check.py): a saturating add of two 12-bit samples wrong at one pair alone, which only a
// comparison at every pair meets (16,777,216 of them, which a native build compares in a moment); a clamp of
// a 32-bit value to 16 bits whose upper bound is off by one, wrong at 32768 alone, a power of two, which the
// choice of a sampled pass tries; and a select of one of two nibbles by a third, whose 4,096 tuples are tried
// every one.
#pragma once

#include <cstdint>

std::uint16_t add12_ref(std::uint16_t a, std::uint16_t b);
std::uint16_t add12_wrong_once(std::uint16_t a, std::uint16_t b);
std::int16_t narrow_ref(std::int32_t n);
std::int16_t narrow_off_by_one(std::int32_t n);
std::uint8_t pick_ref(std::uint8_t which, std::uint8_t a, std::uint8_t b);
std::uint8_t pick_mask(std::uint8_t which, std::uint8_t a, std::uint8_t b);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(add12, range(0, 4096), range(0, 4096), add12_ref)                                                   \
    variant(add12, wrong_once, add12_wrong_once)                                                             \
    pass(narrow, every, narrow_ref)                                                                          \
    variant(narrow, off_by_one, narrow_off_by_one)                                                           \
    pass(pick, range(0, 16), range(0, 16), range(0, 16), pick_ref)                                           \
    variant(pick, mask, pick_mask)
// clang-format on
