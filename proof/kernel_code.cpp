// Every kernel out of line, compiled and linked with this build's flags: branch_scan.py reads the
// machine code the compiler really emits for it, and this program runs that same code at every sample
// value of its pass against the reference. Exits 1 after the first disagreement, with one line naming
// the kernel, the sample value and both result bytes.
//
//   kernel_code [--fixture]   with the fixture, which is no clamp, checked last: the run must fail
//   kernel_code --paths       each neg and sar body, then the fixture, at every sample value of its
//                             pass, for path_witness.py, which watches the code that each call runs
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "harness.hpp"

namespace {

// A body and its reference, read from where the compiler cannot see what they hold, so that no body
// may be dropped, inlined or merged, and each call runs the very body that the scan reads.
struct body {
    const char* name;
    const pass_def& pass;
    kernel volatile code;
    kernel volatile ref;
};

#define SATWARDEN_BODIES(p) {#p "_neg", p##_pass, p##_neg, p##_ref}, {#p "_sar", p##_pass, p##_sar, p##_ref},
body bodies[] = {
    SATWARDEN_PASSES(SATWARDEN_BODIES) // every neg and sar kernel, then the fixture
    {"branching_fixture", fixture_pass, branching_fixture, fixture_pass.ref},
};
constexpr std::size_t kernels_only = std::size(bodies) - 1;

// Whether every body gives its reference's result byte at every sample value of its pass, the
// fixture's too, last, if asked.
bool check_every_value(bool with_fixture)
{
    for (std::size_t k = 0; k < (with_fixture ? std::size(bodies) : kernels_only); ++k) {
        const body& b = bodies[k];
        for (std::int32_t i = b.pass.first; i < b.pass.end; ++i) {
            const std::int16_t n = sample_value(i);
            const std::uint8_t ref = b.ref(n);
            if (const std::uint8_t got = b.code(n); got != ref) {
                std::printf("kernel_code: error: %s at %d gives %d, %s_ref gives %d\n", b.name, n, got,
                            b.pass.name, ref);
                return false;
            }
        }
    }
    std::printf("kernel_code: the neg and sar kernels agree with their references at every sample value\n");
    return true;
}

volatile std::uint8_t sink;

// Lists each body (when asked) and calls it at every sample value of its pass. The witness watches
// from a body's entry until control is back in this function, which calls nothing else in between, so
// that everything else that runs is the body's.
[[gnu::noinline]] void call_every_value(bool list)
{
    for (const body& b : bodies) {
        if (list) {
            list_body("kernel_code", b.name, b.pass);
        }
    }
    for (const body& b : bodies) {
        for (std::int32_t i = b.pass.first; i < b.pass.end; ++i) {
            sink = b.code(sample_value(i));
        }
    }
    calls_done();
}

} // namespace
