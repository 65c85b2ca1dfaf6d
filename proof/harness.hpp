// What kernel_code and kernel_loops share: the kernels they run, the fixture that stands for a kernel
// that branches, how they tell path_witness.py which body each call runs, and their main.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "kernels.hpp"

// Every pass whose neg and sar kernels the test programs run, scan and watch, by the name that its
// definition and its kernels share (<pass>_pass, <pass>_neg...). tables.py reads this line for the
// kernels' names, so a pass added here is tested everywhere.
#define SATWARDEN_PASSES(pass) pass(less0) pass(great255) pass(saturation)

// A kernel with an if, which both witnesses must see branch, at every level: no compiler may move the
// division, which may trap, ahead of the test. It runs over the sample values -256 to 255, 0 among them,
// against less0's reference, which it does not match.
std::uint8_t branching_fixture(std::int16_t n)
{
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint8_t>(255 / n);
}
inline constexpr pass_def fixture_pass = [] {
    pass_def pass = less0_pass;
    pass.first = less0_pass.end - 512;
    return pass;
}();

namespace {

// Tells path_witness.py that the calls that follow run this body at every sample value of the pass, in
// ascending order: "<program>: <body> <first value> <last value>".
void list_body(const char* program, const char* body, const pass_def& pass)
{
    std::printf("%s: %s %d %d\n", program, body, sample_value(pass.first), sample_value(pass.end - 1));
}

// Where the path witness stops watching.
[[gnu::noinline]] void paths_done()
{
    asm volatile("");
}

// Ends the watched calls: paths_done is called, never jumped to, for qemu may translate a jump to it
// (a tail call) into one block with the caller's last, where it is not seen (clang++ -Os on s390x).
// The empty asm after the call keeps it a call; calls_done itself is inlined at every level, so that
// it is the caller that calls paths_done.
[[gnu::always_inline]] inline void calls_done()
{
    paths_done();
    asm volatile("");
}

// Each program's own: calls each body at every sample value of its pass, listing them first if asked,
// from where the witness does not watch, then calls_done.
void call_every_value(bool list);
// Each program's own: whether every body gives its reference's result bytes, the fixture too if asked
// (it must not); prints the first disagreement, or that there is none.
bool check_every_value(bool with_fixture);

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
