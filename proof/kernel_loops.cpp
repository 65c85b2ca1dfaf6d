// The branch-free kernels as a codec uses them: inlined into a loop that saturates a row of samples into
// a row of result bytes, compiled with this build's flags, where the compiler may vectorise them or turn
// them into branches. Each loop (<kernel>_block) runs on a row filled with one sample value, for every
// value of its pass, and must give its reference's byte for every sample. Exits 1 after the first
// disagreement, with one line naming the loop, the sample value and both result bytes.
//
//   kernel_loops [--fixture]   with the fixture's loop, which is no clamp, checked last: the run must fail
//   kernel_loops --paths       every loop, the fixture's too, at every sample value of its pass, for
//                              path_witness.py, which watches the code that each call runs
#include <cstddef>

// The kernels' own sources, so that the compiler sees each kernel where it inlines it, as in a codec
// whose kernels are in its headers or joined at link time.
#include "great255.cpp"
#include "harness.hpp"
#include "less0.cpp"
#include "saturation.cpp"

namespace {

// The row of samples that each call saturates: long enough that the widest vector body the build's
// flags allow runs (an AVX-512 one of 64 lanes, unrolled four times, takes 256 samples at a time), and
// as many again less one, so that each narrower loop for the rest runs too (511 = 256 + 128 + ... + 1).
// Without vectors (or at -O0, where nothing is vectorised) 15: a body unrolled eight times, then the rest.
#if defined(__OPTIMIZE__) && defined(__AVX512BW__)
constexpr std::size_t row_length = 511;
#elif defined(__OPTIMIZE__) && defined(__AVX2__)
constexpr std::size_t row_length = 255;
#elif defined(__OPTIMIZE__) &&                                                                               \
    (defined(__SSE2__) || defined(__ARM_NEON) || defined(__ALTIVEC__) || defined(__wasm_simd128__) ||        \
     defined(__riscv_vector) || defined(__mips_msa) || defined(__VEC__))
constexpr std::size_t row_length = 127;
#else
constexpr std::size_t row_length = 15;
#endif

template <kernel k> void saturate(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = k(in[i]);
    }
}

} // namespace

// The loops, out of line and by their kernels' names, for the witness to find them.
#define SATWARDEN_LOOPS(p)                                                                                   \
    void p##_neg_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)                             \
    {                                                                                                        \
        saturate<p##_neg>(in, out, n);                                                                       \
    }                                                                                                        \
    void p##_sar_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)                             \
    {                                                                                                        \
        saturate<p##_sar>(in, out, n);                                                                       \
    }
SATWARDEN_PASSES(SATWARDEN_LOOPS)
void branching_fixture_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<branching_fixture>(in, out, n);
}

namespace {

constexpr const char* program = "kernel_loops";

using row_loop = void (*)(const std::int16_t* in, std::uint8_t* out, std::size_t n);

#define SATWARDEN_LOOP_ROWS(p)                                                                               \
    {#p "_neg_block", p##_pass, p##_neg_block, p##_ref}, {#p "_sar_block", p##_pass, p##_sar_block, p##_ref},
body<row_loop> bodies[] = {
    SATWARDEN_PASSES(SATWARDEN_LOOP_ROWS) // every neg and sar kernel's loop, then the fixture's
    {"branching_fixture_block", fixture_pass, branching_fixture_block, fixture_pass.ref},
};

// A call is the loop over a row filled with one sample value: a result byte for each sample. The row's
// length is read from where the compiler cannot see it, so that the loop is compiled for any length.
constexpr std::size_t results_per_call = row_length;
volatile std::size_t length = row_length;
std::int16_t row[row_length];
[[gnu::always_inline]] inline void call_one(const body<row_loop>& b, std::int16_t n, std::uint8_t* out)
{
    for (auto& sample : row) {
        sample = n;
    }
    b.code(row, out, length);
}

} // namespace

#include "program.hpp"
