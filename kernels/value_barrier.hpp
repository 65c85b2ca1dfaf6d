// value_barrier, which every mask of a branch-free kernel goes through: the checker's kernels, and any
// code that includes this header, in any build. clang++ on RISC-V sees through a mask to a select, which
// rv64gc, with no conditional move, makes a branch: there an empty asm hides the mask's value from it.
// Everywhere else the barrier is the mask itself, at every level, as an asm would only keep a compiler
// from vectorising the code around it. proof/targets.txt names where this mend applies (riscv64 by
// clang++), and every build of the proof checks that this header agrees (CMakeLists.txt). Only the bare
// formulas' build, which shows what compilers do to the formulas, turns it off, by defining
// SATWARDEN_BARE_FORMULAS. It takes a mask of 32 or 64 bits, signed or unsigned.
#pragma once

#include <cstdint>
#include <type_traits>

#if defined(__clang__) && defined(__riscv) && !defined(SATWARDEN_BARE_FORMULAS)
#define SATWARDEN_VALUE_BARRIER_ACTIVE 1
template <class Mask>
requires(std::is_integral_v<Mask> && (sizeof(Mask) == 4 || sizeof(Mask) == 8))
    [[gnu::always_inline]] inline Mask value_barrier(Mask mask)
{
    asm("" : "+r"(mask));
    return mask;
}
#else
#define SATWARDEN_VALUE_BARRIER_ACTIVE 0
#define value_barrier(mask) (mask)
#endif
