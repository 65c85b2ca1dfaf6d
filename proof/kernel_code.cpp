// Every kernel out of line, compiled and linked with this build's flags: branch_scan.py reads the
// machine code the compiler really emits for it, and this program runs that same code at every sample
// value of its pass against the reference. Exits 1 after the first disagreement, with one line naming
// the kernel, the sample value and both result bytes.
//
//   kernel_code [--fixture]   with the fixture, which is no clamp, checked last: the run must fail
//   kernel_code --paths       each neg and sar body, then the fixture, at every sample value of its
//                             pass, for path_witness.py, which watches the code that each call runs
#include "harness.hpp"

namespace {

constexpr const char* program = "kernel_code";

#define SATWARDEN_BODIES(p) {#p "_neg", p##_pass, p##_neg, p##_ref}, {#p "_sar", p##_pass, p##_sar, p##_ref},
body<kernel> bodies[] = {
    SATWARDEN_PASSES(SATWARDEN_BODIES) // every neg and sar kernel, then the fixture
    {"branching_fixture", fixture_pass, branching_fixture, fixture_pass.ref},
};

// A call is the body at one sample value: one result byte.
constexpr std::size_t results_per_call = 1;
[[gnu::always_inline]] inline void call_one(const body<kernel>& b, std::int16_t n, std::uint8_t* out)
{
    out[0] = b.code(n);
}

} // namespace

#include "program.hpp"
