// The fixtures: kernels that leak their argument through time, each in its own way, which the tools
// must find at every level, else they are blind. They are compiled in a unit of their own
// (fixtures.cpp), at the build's level as the set's own code is, whatever level the rest of the programs
// is compiled at; harness.hpp makes each a pass of its own, named after its way, whose one variant is
// the fixture, over the argument values -256 to 255.
#pragma once

#include <cstddef>
#include <cstdint>

// A prefetch fixture only where the target has a prefetch instruction that its compiler emits: x86 with
// SSE, ARM from ARMv5TE, AArch64, s390x, POWER, and MIPS by g++. Elsewhere (i686 without SSE, RISC-V
// without Zicbop, WebAssembly, MIPS by clang++) the compiler drops the prefetch.
#if defined(__SSE__) || defined(__aarch64__) || defined(__arm__) && __ARM_ARCH >= 5 || defined(__s390x__) || \
    defined(__powerpc64__) || defined(__mips__) && !defined(__clang__)
#define SATWARDEN_PREFETCH_FIXTURE 1
#define SATWARDEN_PREFETCH_WAY(each, x) each(x, prefetch)
#else
#define SATWARDEN_PREFETCH_FIXTURE 0
#define SATWARDEN_PREFETCH_WAY(each, x)
#endif

// each(x, <way>) for each fixture's way, in the order that the programs check them.
#define SATWARDEN_FIXTURE_WAYS(each, x)                                                                      \
    each(x, branching) each(x, table) each(x, division) each(x, called) each(x, indirect)                    \
        each(x, predicated) each(x, tainted) SATWARDEN_PREFETCH_WAY(each, x)

// Each fixture, <way>_fixture, and its loop over a row of arguments, <way>_fixture_block, as kernel_loops
// calls a kernel's.
#define SATWARDEN_DECLARE_FIXTURE(x, way)                                                                    \
    std::uint8_t way##_fixture(std::int16_t n);                                                              \
    void way##_fixture_block(const std::int16_t* in, std::uint8_t* out, std::size_t n);
SATWARDEN_FIXTURE_WAYS(SATWARDEN_DECLARE_FIXTURE, ~)

// The functions that the fixtures call, which the listing names as helpers (harness.hpp's list_helpers).
std::uint32_t called_division(std::uint32_t divisor);
std::uint8_t indirect_step(std::int16_t n);
std::uint8_t rare_value(std::int16_t n);

// The table that the table fixture reads, entry by entry: no line of it that a compiler could compute
// instead of reading it.
constexpr int table_entry(int i)
{
    return (i * i * 31 + i * 7 + 3) % 251;
}

// How many samples a row of kernel_loops holds, as the build's level and machine flags decide
// (fixtures.cpp), read where the compiler cannot see it, so that each loop is compiled for any length;
// at most longest_row.
extern const volatile std::size_t loop_row_length;
constexpr std::size_t longest_row = 511;
