// A kernel set whose one kernel traps at one argument value, for the proof's own tests (sets_check.py):
// a division by n - 7, which x86-64 traps at 7 (SIGFPE). The check must stop there and name the kernel,
// the value and the signal, and the build is broken, not passed.
#pragma once

#include <cstdint>

std::int32_t inverse_ref(std::int16_t n);
std::int32_t inverse_div(std::int16_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(inverse, -100, 100, inverse_ref)                                                                    \
    variant(inverse, div, inverse_div)
// clang-format on
