// The identity on 16 bits, four ways that no name finds.
#include "kernel_set.hpp"

std::uint16_t same_ref(std::uint16_t n)
{
    return n;
}

std::uint16_t codec::same_ns(std::uint16_t n)
{
    return n;
}

std::uint16_t same_clone(std::uint16_t n)
{
    return n;
}

#if defined(__x86_64__)
// A flag flipped at each entry: the first entry jumps back to the entry, the second returns. One call,
// one path, through the entry twice.
asm(R"(
    .data
same_twice_flag:
    .byte 0
    .text
    .globl same_twice
    .type same_twice, @function
same_twice:
    xorb $1, same_twice_flag(%rip)
    jnz same_twice
    movzwl %di, %eax
    ret
    .size same_twice, .-same_twice
)");
#else
extern "C" std::uint16_t same_twice(std::uint16_t n)
{
    return n;
}
#endif
