// What kernel_code and kernel_loops share, included first: the kernels they run, the fixture that stands
// for a kernel that branches, what each body they call is, and how they tell path_witness.py which body
// each call runs. program.hpp, included last, is the rest of both programs.
#pragma once

#include <cstdint>
#include <cstdio>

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

// A body that a program calls, named as its symbol is, with its pass and the pass's reference. It is
// read from where the compiler cannot see what it holds, so that no body may be dropped, inlined or
// merged, and each call runs the very body that the scan reads; how it is called is the program's own.
template <class Code> struct body {
    const char* name;
    const pass_def& pass;
    Code volatile code;
    kernel ref;
};

// Tells path_witness.py that the calls that follow run this body at every sample value of the pass, in
// ascending order: "<program>: <body> <first value> <last value>".
void list_body(const char* program, const char* name, const pass_def& pass)
{
    std::printf("%s: %s %d %d\n", program, name, sample_value(pass.first), sample_value(pass.end - 1));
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

} // namespace
