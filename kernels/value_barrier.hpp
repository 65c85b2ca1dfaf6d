// value_barrier, which every mask of a branch-free kernel goes through: the checker's kernels, and any
// kernel set's that includes this header. clang++ on RISC-V sees through a mask to a select, which
// rv64gc, with no conditional move, makes a branch; there an empty asm hides the mask's value from it.
// The build defines SATWARDEN_VALUE_BARRIER where proof/targets.txt says this mend applies, and not for
// the bare formulas; elsewhere the barrier is the mask itself, at every level.
#pragma once

#include <cstdint>

#if defined(SATWARDEN_VALUE_BARRIER)
[[gnu::always_inline]] inline std::int32_t value_barrier(std::int32_t mask)
{
    asm("" : "+r"(mask));
    return mask;
}
#else
#define value_barrier(mask) (mask)
#endif
