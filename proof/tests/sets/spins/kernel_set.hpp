// A kernel set whose one kernel never returns at one argument value, for the proof's own tests
// (sets_check.py): it spins at 9. The check must be stopped at its time-out and name the kernel and the
// value, and the build timed out, not passed.
#pragma once

#include <cstdint>

std::int16_t same_ref(std::int16_t n);
std::int16_t same_spin(std::int16_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(same, -100, 100, same_ref)                                                                          \
    variant(same, spin, same_spin)
// clang-format on
