// A kernel set of one kernel of each kind of result, for the proof's own tests (sets_check.py): a clamp
// to 10 bits whose upper mask is off by one, a count of bits in a loop of 16 steps, which branches the
// same way at every argument value, a division guarded by an if, whose path depends on its argument and
// whose divide takes a time that depends on its operands, and a byte's square read from a table, at an
// address that depends on its argument.
#pragma once

#include <cstdint>

std::uint16_t clamp10_ref(std::int16_t n);
std::uint16_t clamp10_off_by_one(std::int16_t n);
std::uint8_t bits_ref(std::uint16_t n);
std::uint8_t bits_steps(std::uint16_t n);
std::uint8_t share_ref(std::int16_t n);
std::uint8_t share_guarded(std::int16_t n);
std::uint16_t square_ref(std::uint8_t n);
std::uint16_t square_table(std::uint8_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp10, -32768, 32768, clamp10_ref)                                                                \
    variant(clamp10, off_by_one, clamp10_off_by_one)                                                         \
    pass(bits, 0, 65536, bits_ref)                                                                           \
    variant(bits, steps, bits_steps)                                                                         \
    pass(share, -32768, 32768, share_ref)                                                                    \
    variant(share, guarded, share_guarded)                                                                   \
    pass(square, 0, 256, square_ref)                                                                         \
    variant(square, table, square_table)
// clang-format on
