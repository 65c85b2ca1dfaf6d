// Every kernel out of line, compiled and linked with this build's flags: branch_scan.py reads the
// machine code the compiler really emits for it, and this program runs that same code at every sample
// value of its pass against the reference. Exits 1 after the first disagreement, with one line naming
// the kernel, the sample value and both result bytes.
//
//   kernel_code [--fixture]   the fixture stands in for saturation_sar, which it is not: the run must fail
//   kernel_code --paths       each neg and sar body at every sample value of its pass, and the fixture at
//                             those of less0 (0 among them), for path_witness.py, which watches the
//                             code that each call runs
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "kernels.hpp"

// Its if must stay a branch at any optimisation: no compiler may move the division, which may trap,
// ahead of the test.
std::uint8_t branching_fixture(std::int16_t n)
{
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255 / n);
}

namespace {

// Read from where the compiler cannot see what they hold, so no body may be dropped, inlined or merged,
// and each call runs the very body that the scan reads.
volatile kernel bodies[] = {
    less0_ref,    less0_neg,      less0_sar,      great255_ref,   great255_neg,
    great255_sar, saturation_ref, saturation_neg, saturation_sar, branching_fixture,
};
const char* const names[] = {
    "less0_ref",    "less0_neg",      "less0_sar",      "great255_ref",   "great255_neg",
    "great255_sar", "saturation_ref", "saturation_neg", "saturation_sar", "branching_fixture",
};
constexpr int fixture = 9;

// A pass and the indices of its reference and its two branch-free kernels in bodies.
struct row {
    const pass_def& pass;
    int ref, neg, sar;
};

// Whether both branch-free kernels give the reference's result byte at every sample value of the pass.
bool agrees(const row& r)
{
    for (std::int32_t i = r.pass.first; i < r.pass.end; ++i) {
        const auto n = static_cast<std::int16_t>(i - 0x8000);
        const std::uint8_t ref = bodies[r.ref](n);
        for (const int k : {r.neg, r.sar}) {
            if (const std::uint8_t got = bodies[k](n); got != ref) {
                std::printf("kernel_code: %s at %d gives %d, %s gives %d\n", names[k], n, got, names[r.ref],
                            ref);
                return false;
            }
        }
    }
    return true;
}

// Where the path witness stops watching.
[[gnu::noinline]] void paths_done()
{
    asm volatile("");
}

volatile std::uint8_t sink;

// Names each body and the sample values it is called at, in the order of the calls, then calls it at
// each. The witness watches from a body's entry until control is back in this function, which calls
// nothing else in between, so that everything else that runs is the body's.
[[gnu::noinline]] void call_every_value()
{
    const struct {
        int body;
        const pass_def& pass;
    } calls[] = {
        {1, less0_pass},      {2, less0_pass},      {4, great255_pass},    {5, great255_pass},
        {7, saturation_pass}, {8, saturation_pass}, {fixture, less0_pass},
    };
    for (const auto& c : calls) {
        std::printf("kernel_code: %s %d %d\n", names[c.body], c.pass.first - 0x8000, c.pass.end - 1 - 0x8000);
    }
    for (const auto& c : calls) {
        for (std::int32_t i = c.pass.first; i < c.pass.end; ++i) {
            sink = bodies[c.body](static_cast<std::int16_t>(i - 0x8000));
        }
    }
    paths_done();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--paths") == 0) {
        call_every_value();
        return 0;
    }
    const bool with_fixture = argc > 1 && std::strcmp(argv[1], "--fixture") == 0;
    const row rows[] = {
        {less0_pass, 0, 1, 2},
        {great255_pass, 3, 4, 5},
        {saturation_pass, 6, 7, with_fixture ? fixture : 8},
    };
    for (const row& r : rows) {
        if (!agrees(r)) {
            return 1;
        }
    }
    std::printf("kernel_code: the neg and sar kernels agree with their references at every sample value\n");
    return 0;
}
