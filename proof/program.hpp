// The rest of kernel_code and kernel_loops, one program in two shapes, included last: each defines
// before it, in an unnamed namespace,
//   program              its name, which begins each line it prints
//   bodies               every body it calls (harness.hpp's body), the fixture last
//   results_per_call     how many result bytes a call gives
//   call_one(b, n, out)  calls body b at sample value n, inlined into the caller at every level, and
//                        writes the result bytes to out
#pragma once

#include <cstring>
#include <iterator>

namespace {

std::uint8_t results[results_per_call];
constexpr std::size_t kernels_only = std::size(bodies) - 1;

// Whether every body gives its reference's result byte at every sample value of its pass, the fixture
// too, last, if asked (it must not); prints the first disagreement, or that there is none.
bool check_every_value(bool with_fixture)
{
    for (std::size_t k = 0; k < (with_fixture ? std::size(bodies) : kernels_only); ++k) {
        const auto& b = bodies[k];
        for (std::int32_t i = b.pass.first; i < b.pass.end; ++i) {
            const std::int16_t n = sample_value(i);
            const std::uint8_t ref = b.ref(n);
            call_one(b, n, results);
            for (const std::uint8_t got : results) {
                if (got != ref) {
                    std::printf("%s: error: %s at %d gives %d, %s_ref gives %d\n", program, b.name, n, got,
                                b.pass.name, ref);
                    return false;
                }
            }
        }
    }
    std::printf("%s: every body gives its reference's result bytes at every sample value\n", program);
    return true;
}

// Lists each body (when asked), from where the witness does not watch, then calls it at every sample
// value of its pass, then calls_done. The witness watches from a body's entry until control is back in
// this function, which calls nothing else in between (call_one is inlined into it), so that everything
// else that runs is the body's.
[[gnu::noinline]] void call_every_value(bool list)
{
    for (const auto& b : bodies) {
        if (list) {
            list_body(program, b.name, b.pass);
        }
    }
    for (const auto& b : bodies) {
        for (std::int32_t i = b.pass.first; i < b.pass.end; ++i) {
            call_one(b, sample_value(i), results);
        }
    }
    calls_done();
}

} // namespace

//   <program> [--fixture]   the check, of the fixture too, last: exits 1 after the first disagreement
//   <program> --paths       the listing and the calls, for path_witness.py
int main(int argc, char** argv)
{
    if (argc == 0) {
        return 0; // not even the program's name: a host that runs the exports (below)
    }
    if (argc > 1 && std::strcmp(argv[1], "--paths") == 0) {
        call_every_value(true);
        return 0;
    }
    return check_every_value(argc > 1 && std::strcmp(argv[1], "--fixture") == 0) ? 0 : 1;
}

#ifdef __wasm__
// wasm-interp, under which path_witness.py traces a WebAssembly program, has no WASI: it runs each
// export in turn (_start first, which gets no arguments at all, so main returns at once), and cannot
// print. This export calls the bodies as --paths does, unlisted; Node.js runs --paths for the listing.
[[clang::export_name("satwarden_paths")]] void satwarden_paths()
{
    call_every_value(false);
}
#endif
