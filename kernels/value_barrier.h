/* value_barrier for a kernel set's C sources, as value_barrier.hpp is for C++: clang on RISC-V sees
   through a mask to a select, which rv64gc, with no conditional move, makes a branch; there an empty asm
   hides the mask's value from it. The build defines SATWARDEN_VALUE_BARRIER where proof/targets.txt says
   this mend applies, and not for the bare formulas; elsewhere the barrier is the mask itself. */
#ifndef SATWARDEN_VALUE_BARRIER_H
#define SATWARDEN_VALUE_BARRIER_H

#include <stdint.h>

#if defined(SATWARDEN_VALUE_BARRIER)
__attribute__((always_inline)) static inline int32_t value_barrier(int32_t mask)
{
    __asm__("" : "+r"(mask));
    return mask;
}
#else
#define value_barrier(mask) (mask)
#endif

#endif
