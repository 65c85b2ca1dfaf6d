// A kernel set of leaks that no branch shows, for the proof's own tests: each variant gives its argument
// back, as the reference does, and leaks it by one means that the scan must name: a prefetch at an
// address taken from it, a divide behind a pointer, a multiply that its low bit runs or skips, a system
// call, and a copy from a table at an index taken from it (s390x's mvc, which no witness sees); and two
// that call a function with a divide: one at every call, one only where a check fails, which it never
// does (in code no call reached); one that calls the C library's memcpy through the PLT; and one that is an
// ifunc, whose bodies for two CPUs differ; and in a pass of its own, one that branches at a value that its
// pass does not try, one of its 2^32 values.
#pragma once

#include <cstdint>

std::uint8_t hidden_ref(std::uint8_t n);
std::uint8_t hidden_prefetch(std::uint8_t n);
std::uint8_t hidden_pointer(std::uint8_t n);
std::uint8_t hidden_predicated(std::uint8_t n);
std::uint8_t hidden_syscall(std::uint8_t n);
std::uint8_t hidden_copy(std::uint8_t n);
std::uint8_t hidden_called(std::uint8_t n);
std::uint8_t hidden_unreached(std::uint8_t n);
std::uint8_t hidden_library(std::uint8_t n);
std::uint8_t hidden_ifunc(std::uint8_t n);
std::uint32_t rare_ref(std::uint32_t n);
std::uint32_t hidden_rare(std::uint32_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(hidden, 0, 256, hidden_ref)                                                                         \
    variant(hidden, prefetch, hidden_prefetch)                                                               \
    variant(hidden, pointer, hidden_pointer)                                                                 \
    variant(hidden, predicated, hidden_predicated)                                                           \
    variant(hidden, syscall, hidden_syscall)                                                                 \
    variant(hidden, copy, hidden_copy)                                                                       \
    variant(hidden, called, hidden_called)                                                                   \
    variant(hidden, unreached, hidden_unreached)                                                             \
    variant(hidden, library, hidden_library)                                                                 \
    variant(hidden, ifunc, hidden_ifunc)                                                                     \
    pass(rare, every, rare_ref)                                                                              \
    variant(rare, value, hidden_rare)
// clang-format on
