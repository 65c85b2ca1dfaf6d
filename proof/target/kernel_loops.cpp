// The set's branch-free kernels as a codec uses them: each inlined into a loop that maps a row of
// arguments to a row of results, compiled with this build's flags, where the compiler may vectorise it
// or turn it into branches. Each loop (<kernel>_block) runs on a row filled with one argument value, for
// every value of its pass, and must give its reference's result for every one. Exits 1 after any
// disagreement, each one line naming the pass, the variant's label, the argument value and both results.
//
//   kernel_loops [--fixture]   with the fixtures' loops, checked last: the branching one is no clamp,
//                              and the run must fail
//   kernel_loops --list        every loop, the fixtures' too, by its address, for the tools
//   kernel_loops --paths       every loop called at every argument value of its pass, for
//                              path_witness.py, which watches the code that each call runs
#include <cstddef>

// The set's own sources (kernel_set_sources.hpp, which the build writes), so that the compiler sees
// each kernel where it inlines it, as in a codec whose kernels are in its headers or joined at link time.
#include "harness.hpp"
#include "kernel_set_sources.hpp"

namespace {

// The row of arguments that each call maps: long enough that the widest vector body the build's flags
// allow runs (an AVX-512 one of 64 lanes, unrolled four times, takes 256 at a time), and as many again
// less one, so that each narrower loop for the rest runs too (511 = 256 + 128 + ... + 1). Without
// vectors (or at -O0, where nothing is vectorised) 15: a body unrolled eight times, then the rest.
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

template <auto k> void map_row(const argument_of<k>* in, result_of<k>* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = k(in[i]);
    }
}

} // namespace

// The loops, out of line, named after their kernels for whoever reads their machine code.
#define SATWARDEN_LOOP(p, label, fn)                                                                         \
    void p##_##label##_block(const argument_of<&fn>* in, result_of<&fn>* out, std::size_t n)                 \
    {                                                                                                        \
        map_row<&fn>(in, out, n);                                                                            \
    }
SATWARDEN_EACH_BODY(SATWARDEN_LOOP)

namespace {

constexpr const char* program = "kernel_loops";
constexpr const char* code = "inlined";

template <auto k> using row_loop = void (*)(const argument_of<k>* in, result_of<k>* out, std::size_t n);

// Each body is the loop that a kernel is inlined into.
#define SATWARDEN_LOOP_BODY(p, label, fn)                                                                    \
    body<row_loop<&fn>, decltype(&fn)> body_##p##_##label{#p "_" #label, #label, satwarden_set::pass_##p,    \
                                                          p##_##label##_block};
SATWARDEN_EACH_BODY(SATWARDEN_LOOP_BODY)

// A call is the loop over a row filled with one argument value: a result for each. The row's length is
// read from where the compiler cannot see it, so that the loop is compiled for any length.
constexpr std::size_t results_per_call = row_length;
volatile std::size_t length = row_length;
template <class A> A row[row_length];
template <class B, class A, class R> [[gnu::always_inline]] inline void call_one(const B& b, A n, R* out)
{
    for (auto& argument : row<A>) {
        argument = n;
    }
    b.function(row<A>, out, length);
}

} // namespace

#include "program.hpp"
