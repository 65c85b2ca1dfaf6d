/* value_barrier for C sources, as value_barrier.hpp is for C++, in any build that includes it: clang on
   RISC-V sees through a mask to a select, which rv64gc, with no conditional move, makes a branch; there
   an empty asm hides the mask's value from it. Everywhere else the barrier is the mask itself.
   proof/targets.txt names where this mend applies, and every build of the proof checks that this header
   agrees; only the bare formulas' build turns it off, by defining SATWARDEN_BARE_FORMULAS. It takes a
   mask of 32 or 64 bits, signed or unsigned, and gives it back of its own type. */
#ifndef SATWARDEN_VALUE_BARRIER_H
#define SATWARDEN_VALUE_BARRIER_H

#if defined(__clang__) && defined(__riscv) && !defined(SATWARDEN_BARE_FORMULAS)
#define SATWARDEN_VALUE_BARRIER_ACTIVE 1
#define SATWARDEN_BARRIER_OF(type, name)                                                                     \
    __attribute__((always_inline)) static inline type name(type mask)                                        \
    {                                                                                                        \
        __asm__("" : "+r"(mask));                                                                            \
        return mask;                                                                                         \
    }
SATWARDEN_BARRIER_OF(int, satwarden_barrier_int)
SATWARDEN_BARRIER_OF(unsigned, satwarden_barrier_unsigned)
SATWARDEN_BARRIER_OF(long, satwarden_barrier_long)
SATWARDEN_BARRIER_OF(unsigned long, satwarden_barrier_unsigned_long)
SATWARDEN_BARRIER_OF(long long, satwarden_barrier_long_long)
SATWARDEN_BARRIER_OF(unsigned long long, satwarden_barrier_unsigned_long_long)
#define value_barrier(mask)                                                                                  \
    _Generic((mask), int: satwarden_barrier_int, unsigned: satwarden_barrier_unsigned,                       \
             long: satwarden_barrier_long, unsigned long: satwarden_barrier_unsigned_long,                   \
             long long: satwarden_barrier_long_long,                                                         \
             unsigned long long: satwarden_barrier_unsigned_long_long)(mask)
#else
#define SATWARDEN_VALUE_BARRIER_ACTIVE 0
#define value_barrier(mask) (mask)
#endif

#endif
