// A kernel set of what the path witness must tell apart, for the proof's own tests (sets_check.py): a
// kernel that loads or stores one byte at one address by its argument's low bit, whose accesses differ
// in direction alone; and one whose key a function-local static makes at its first call, which no
// argument decides, so that it runs one path once its first call is made.
#pragma once

#include <cstdint>

std::uint8_t same_ref(std::uint8_t n);
std::uint8_t same_touch(std::uint8_t n);
std::uint8_t same_keyed(std::uint8_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(same, 0, 256, same_ref)                                                                             \
    variant(same, touch, same_touch)                                                                         \
    variant(same, keyed, same_keyed)
// clang-format on
