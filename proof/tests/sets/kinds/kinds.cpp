// One kernel of each kind of result. The kernels rely on C++20: `>>` of a negative value is arithmetic,
// and a cast to a narrower integer keeps the low bits.
#include "kernel_set.hpp"

std::uint16_t clamp10_ref(std::int16_t n)
{
    if (n < 0) {
        return 0;
    }
    if (n > 1023) {
        return 1023;
    }
    return static_cast<std::uint16_t>(n);
}

// Wrong at one argument value: the upper mask is for x > 1024, so 1024 becomes 1024 & 1023, 0.
std::uint16_t clamp10_off_by_one(std::int16_t n)
{
    const std::int32_t x = n;
    const std::int32_t keep = -static_cast<std::int32_t>(x >= 0);   // all ones when x >= 0
    const std::int32_t high = -static_cast<std::int32_t>(x > 1024); // all ones when x > 1024
    return static_cast<std::uint16_t>(((x & keep) | high) & 1023);
}

std::uint8_t bits_ref(std::uint16_t n)
{
    std::uint8_t count = 0;
    for (std::uint16_t rest = n; rest != 0; rest = static_cast<std::uint16_t>(rest & (rest - 1))) {
        ++count;
    }
    return count;
}

// The count of steps is read where no compiler can see it, so that the loop stays a loop: its back edge
// branches the same way at every argument value.
volatile int bits_step_count = 16;

std::uint8_t bits_steps(std::uint16_t n)
{
    std::uint32_t count = 0;
    const int steps = bits_step_count;
    for (int i = 0; i < steps; ++i) {
        count += (static_cast<std::uint32_t>(n) >> i) & 1U;
    }
    return static_cast<std::uint8_t>(count);
}

std::uint8_t share_ref(std::int16_t n)
{
    return n == 0 ? 0 : static_cast<std::uint8_t>(255 / n);
}

// The division may trap, so no compiler runs it ahead of the test: a branch on the argument.
std::uint8_t share_guarded(std::int16_t n)
{
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255 / n);
}

std::uint16_t square_ref(std::uint8_t n)
{
    return static_cast<std::uint16_t>(n * n);
}

// Each square read from a table, where the argument is the index.
struct squares {
    std::uint16_t of[256];
};
constexpr squares square_of = [] {
    squares t{};
    for (int i = 0; i < 256; ++i) {
        t.of[i] = static_cast<std::uint16_t>(i * i);
    }
    return t;
}();

std::uint16_t square_table(std::uint8_t n)
{
    return square_of.of[n];
}
