// A kernel set whose bodies no name would find, for the proof's own tests (sets_check.py): a template's
// instance, a function in a namespace, one whose symbol is named as a compiler's clone is, and, on
// x86-64, one that goes through its own entry once more before it returns. Each is the identity on
// 16 bits, as its reference is, and runs one path.
#pragma once

#include <cstdint>

std::uint16_t same_ref(std::uint16_t n);

template <class T> T same_t(T n)
{
    return static_cast<T>(n | 0U);
}

namespace codec {
std::uint16_t same_ns(std::uint16_t n);
}

// Its symbol, as the assembler names it, is that of a clone: "same.constprop.0".
std::uint16_t same_clone(std::uint16_t n) __asm__("same.constprop.0");

extern "C" std::uint16_t same_twice(std::uint16_t n);

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(same, 0, 65536, same_ref)                                                                           \
    variant(same, template, same_t<std::uint16_t>)                                                           \
    variant(same, namespaced, codec::same_ns)                                                                \
    variant(same, clone, same_clone)                                                                         \
    variant(same, twice, same_twice)
// clang-format on
