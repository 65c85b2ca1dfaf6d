// A kernel set in C and C++, for the proof's own tests (matrix_of_set_in_c): a clamp to a byte by masks,
// in C and in C++, against a reference in C, and a division in C, whose divide the scan names in its
// loop as the loop's own only where the C compiler inlined the kernel there (else "divl@share_c").
#pragma once

#include <cstdint>

extern "C" {
std::uint8_t clamp_ref(std::int16_t n);
std::uint8_t clamp_c(std::int16_t n);
std::uint8_t share_c(std::int16_t n);
}
std::uint8_t clamp_cpp(std::int16_t n);
std::uint8_t share_ref(std::int16_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(clamp, -32768, 32768, clamp_ref)                                                                    \
    variant(clamp, c, clamp_c)                                                                               \
    variant(clamp, cpp, clamp_cpp)                                                                           \
    pass(share, -32768, 32768, share_ref)                                                                    \
    variant(share, c, share_c)
// clang-format on
