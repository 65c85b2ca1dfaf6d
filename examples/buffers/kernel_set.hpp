// An example kernel set in C: four functions of the shapes that constant-time crypto code has, on
// buffers, as a library writes them (each source compiled as C17 by the C compiler of the build's
// toolchain), each with a branching reference beside it. The proof tries each at the tuples its pass
// tries (each buffer's edge fillings, buffers equal and one byte apart, then drawn ones) and watches its
// machine code on every target, compiler and level (README.md beside this file).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// verify.c: whether two 32-byte buffers differ (1) or not (0); verify_early stops at the first byte
// that differs, a leak planted to show how one looks.
int verify_ref(const std::uint8_t* a, const std::uint8_t* b, std::size_t length);
int verify_or(const std::uint8_t* a, const std::uint8_t* b, std::size_t length);
int verify_early(const std::uint8_t* a, const std::uint8_t* b, std::size_t length);
// cmov.c: x copied into r where the secret byte b is 1, r kept where it is 0.
void cmov_ref(std::uint8_t* r, const std::uint8_t* x, std::size_t length, std::uint8_t b);
void cmov_mask(std::uint8_t* r, const std::uint8_t* x, std::size_t length, std::uint8_t b);
// frommsg.c: the 32 bytes of a message, bit by bit, as 256 coefficients of 0 or (q + 1) / 2.
void frommsg_ref(std::int16_t* r, const std::uint8_t* message);
void frommsg_mask(std::int16_t* r, const std::uint8_t* message);
// cswap.c: two field elements of eight 64-bit limbs swapped where bit is 1, kept where it is 0.
void cswap_ref(std::uint64_t* a, std::uint64_t* b, std::uint64_t bit);
void cswap_mask(std::uint64_t* a, std::uint64_t* b, std::uint64_t bit);
}

// Each pass: its name, each argument's values (an array by its element type and length: in, read;
// inout, read and written; out, written alone; a length that the caller knows, public), its reference;
// each variant: its pass, its label, its function.
// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(verify, in<std::uint8_t>(32), in<std::uint8_t>(32), public_(range(32, 33)), verify_ref)            \
    variant(verify, or, verify_or)                                                                           \
    variant(verify, early, verify_early)                                                                     \
    pass(cmov, inout<std::uint8_t>(32), in<std::uint8_t>(32), public_(range(32, 33)), range(0, 2), cmov_ref) \
    variant(cmov, mask, cmov_mask)                                                                           \
    pass(frommsg, out<std::int16_t>(256), in<std::uint8_t>(32), frommsg_ref)                                \
    variant(frommsg, mask, frommsg_mask)                                                                     \
    pass(cswap, inout<std::uint64_t>(8), inout<std::uint64_t>(8), range(0, 2), cswap_ref)                    \
    variant(cswap, mask, cswap_mask)
// clang-format on
