// The branch-free kernels as a codec uses them: inlined into a loop that saturates a block of samples
// into a block of result bytes, compiled with this build's flags, where the compiler may vectorise them
// or turn them into branches. Each loop runs on a block filled with one sample value, for every value of
// its pass, and must give its reference's byte for every sample. Exits 1 after the first disagreement,
// with one line naming the loop, the sample value and both result bytes.
//
//   kernel_loops [--fixture]   with the fixture's loop, which is no clamp, checked last: the run must fail
//   kernel_loops --paths       every loop, the fixture's too, at every sample value of its pass, for
//                              path_witness.py, which watches the code that each call runs
#include <cstddef>
#include <cstdio>
#include <iterator>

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
constexpr std::size_t block = 511;
#elif defined(__OPTIMIZE__) && defined(__AVX2__)
constexpr std::size_t block = 255;
#elif defined(__OPTIMIZE__) &&                                                                               \
    (defined(__SSE2__) || defined(__ARM_NEON) || defined(__ALTIVEC__) || defined(__wasm_simd128__) ||        \
     defined(__riscv_vector) || defined(__mips_msa) || defined(__VEC__))
constexpr std::size_t block = 127;
#else
constexpr std::size_t block = 15;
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

using block_loop = void (*)(const std::int16_t* in, std::uint8_t* out, std::size_t n);

// A loop and its kernel's reference; the loop is read from where the compiler cannot see what it holds,
// so that each call runs the loop out of line.
struct loop {
    const char* name;
    const pass_def& pass;
    block_loop volatile code;
    kernel ref;
};

#define SATWARDEN_LOOP_ROWS(p)                                                                               \
    {#p "_neg_block", p##_pass, p##_neg_block, p##_ref}, {#p "_sar_block", p##_pass, p##_sar_block, p##_ref},
loop loops[] = {
    SATWARDEN_PASSES(SATWARDEN_LOOP_ROWS) // every neg and sar kernel's loop, then the fixture's
    {"branching_fixture_block", fixture_pass, branching_fixture_block, fixture_pass.ref},
};
constexpr std::size_t kernels_only = std::size(loops) - 1;
volatile std::size_t length = block;

// Whether every loop gives its reference's byte for every sample of a block filled with each sample
// value of its pass, the fixture's loop too, last, if asked.
bool check_every_value(bool with_fixture)
{
    std::int16_t in[block];
    std::uint8_t out[block];
    for (std::size_t k = 0; k < (with_fixture ? std::size(loops) : kernels_only); ++k) {
        const loop& l = loops[k];
        for (std::int32_t i = l.pass.first; i < l.pass.end; ++i) {
            const std::int16_t n = sample_value(i);
            for (auto& sample : in) {
                sample = n;
            }
            l.code(in, out, length);
            const std::uint8_t ref = l.ref(n);
            for (const std::uint8_t got : out) {
                if (got != ref) {
                    std::printf("kernel_loops: error: %s at %d gives %d, %s_ref gives %d\n", l.name, n, got,
                                l.pass.name, ref);
                    return false;
                }
            }
        }
    }
    std::printf("kernel_loops: every loop gives its reference's byte at every sample value\n");
    return true;
}

// Lists each loop (when asked) and calls it at every sample value of its pass, on a block filled with it.
// The witness watches from a loop's entry until control is back in this function, which calls nothing
// else in between, so that everything else that runs is the loop's; what this function does itself
// (fill the block) it leaves out.
[[gnu::noinline]] void call_every_value(bool list)
{
    for (const loop& l : loops) {
        if (list) {
            list_body("kernel_loops", l.name, l.pass);
        }
    }
    std::int16_t in[block];
    std::uint8_t out[block];
    for (const loop& l : loops) {
        for (std::int32_t i = l.pass.first; i < l.pass.end; ++i) {
            for (auto& sample : in) {
                sample = sample_value(i);
            }
            l.code(in, out, length);
        }
    }
    calls_done();
}

} // namespace
