// tiny.c's functions as the proof tries them: each pass, its arguments' values and its reference; each
// variant, the library's function.
#pragma once

#include <cstdint>

extern "C" {
std::uint32_t tiny_select_ref(std::uint32_t a, std::uint32_t b, std::uint32_t bit);
std::uint32_t tiny_select(std::uint32_t a, std::uint32_t b, std::uint32_t bit);
int tiny_equal_ref(const std::uint8_t* a, const std::uint8_t* b);
int tiny_equal(const std::uint8_t* a, const std::uint8_t* b);
int tiny_equal_early(const std::uint8_t* a, const std::uint8_t* b);
}

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(select, every, every, range(0, 2), tiny_select_ref)                                                 \
    variant(select, mask, tiny_select)                                                                       \
    pass(equal, in<std::uint8_t>(8), in<std::uint8_t>(8), tiny_equal_ref)                                   \
    variant(equal, or, tiny_equal)                                                                           \
    variant(equal, early, tiny_equal_early)
// clang-format on
