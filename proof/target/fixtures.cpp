// The fixtures (fixtures.hpp says what they are for), in a unit of their own, which the build compiles at
// its level, as it compiles the set's code: what the tools find in them is what they find in a set's
// kernels at that level. Here too the loops of the fixtures, which kernel_loops calls, and how long its
// rows are.
#include "fixtures.hpp"

namespace {

// The table of the table fixture, and a pointer to it that the compiler cannot see through (the
// predicated fixture's).
struct byte_table {
    std::uint8_t at[256];
};
constexpr byte_table fixture_table = [] {
    byte_table t{};
    for (int i = 0; i < 256; ++i) {
        t.at[i] = static_cast<std::uint8_t>(table_entry(i));
    }
    return t;
}();
const std::uint8_t* volatile table_pointer = fixture_table.at;

} // namespace

// An if, which both witnesses must see branch: no compiler may move the division, which may trap, ahead
// of the test. It is checked against a clamp at 0, which it does not match, so that the programs' check
// must see it give wrong results.
std::uint8_t branching_fixture(std::int16_t n)
{
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255 / n);
}

// A table read at an index taken from the argument, one path and no branch, at an address that the path
// witness must see move with the argument. The table holds no line that a compiler could compute
// instead of reading it. The entry is mixed with the argument, so that a loop of them is no copy from
// the table to the results, which s390x does in one instruction (mvc) whose accesses qemu does not show.
std::uint8_t table_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(fixture_table.at[static_cast<std::uint8_t>(n)] ^ n);
}

// A division by a word taken from the argument, never 0, which the scan must name on every target: a
// divide instruction, or a call of the runtime's division where the target has none.
std::uint8_t division_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U));
}

// A division in a function that the body calls at every argument value, never inlined into it: the scan
// must name it as of variable time (or, where it cannot follow the call, the call as one of code that
// it did not read), never as code that no call reached, else what the witness says ran is wrong.
[[gnu::noinline]] std::uint32_t called_division(std::uint32_t divisor)
{
    return 0xfffffU / divisor;
}
std::uint8_t called_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(called_division(static_cast<std::uint32_t>(n + 256) | 1U) + 1U);
}

// A call through a pointer that no compiler can see through, to a function that divides, with work after
// it so that it is no jump: the scan must follow the call where the witness saw where it went, and name
// the divide there as of variable time; where it cannot (no witness, WebAssembly's call_indirect), it
// must name the call as one of code that it did not read.
std::uint8_t indirect_step(std::int16_t n)
{
    return static_cast<std::uint8_t>(0xfffffU / (static_cast<std::uint32_t>(n + 256) | 1U));
}
namespace {
std::uint8_t (*volatile indirect_target)(std::int16_t) = indirect_step;
} // namespace
std::uint8_t indirect_fixture(std::int16_t n)
{
    return static_cast<std::uint8_t>(indirect_target(n) + 1);
}

// A load made or not by the argument's low bit, through a pointer that the compiler cannot see, so that
// no compiler may make it always: a branch, or on ARM a load that the condition runs or skips, which the
// scan must name in the body.
std::uint8_t predicated_fixture(std::int16_t n)
{
    const std::uint8_t* table = table_pointer;
    return (n & 1) != 0 ? table[static_cast<std::uint8_t>(n)] : std::uint8_t{0};
}

// A branch at one argument value alone, 300, which no tuple of its pass (-256 to 255) reaches: the path
// witness sees it go one way, and the data-flow witness must see that the argument decides it. The call
// of a function that the compiler cannot see through keeps it a branch.
[[gnu::noinline]] std::uint8_t rare_value(std::int16_t n)
{
    asm volatile("");
    return static_cast<std::uint8_t>(n);
}
std::uint8_t tainted_fixture(std::int16_t n)
{
    if (n == 300) {
        return rare_value(n);
    }
    return static_cast<std::uint8_t>(n);
}

#if SATWARDEN_PREFETCH_FIXTURE
// A prefetch at an address taken from the argument, which no witness sees and the scan must name.
std::uint8_t prefetch_fixture(std::int16_t n)
{
    __builtin_prefetch(&fixture_table.at[static_cast<std::uint8_t>(n)]);
    return static_cast<std::uint8_t>(n);
}
#endif

// Each fixture's loop, as the set's are (kernel_set.cmake): a row of arguments to a row of results.
#define SATWARDEN_FIXTURE_LOOP(x, way)                                                                       \
    void way##_fixture_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)                       \
    {                                                                                                        \
        for (std::size_t i = 0; i < n; ++i) {                                                                \
            out[i] = way##_fixture(in[i]);                                                                   \
        }                                                                                                    \
    }
SATWARDEN_FIXTURE_WAYS(SATWARDEN_FIXTURE_LOOP, ~)

// The row that each call of a loop maps: long enough that the widest vector body the build's flags allow
// runs (an AVX-512 one of 64 lanes, unrolled four times, takes 256 at a time), and as many again less
// one, so that each narrower loop for the rest runs too (511 = 256 + 128 + ... + 1). Without vectors
// (or at -O0, where nothing is vectorised) 15: a body unrolled eight times, then the rest. Decided here,
// where the level is the loops' own.
#if defined(__OPTIMIZE__) && defined(__AVX512BW__)
const volatile std::size_t loop_row_length = 511;
#elif defined(__OPTIMIZE__) && defined(__AVX2__)
const volatile std::size_t loop_row_length = 255;
#elif defined(__OPTIMIZE__) &&                                                                               \
    (defined(__SSE2__) || defined(__ARM_NEON) || defined(__ALTIVEC__) || defined(__wasm_simd128__) ||        \
     defined(__riscv_vector) || defined(__mips_msa) || defined(__VEC__))
const volatile std::size_t loop_row_length = 127;
#else
const volatile std::size_t loop_row_length = 15;
#endif
