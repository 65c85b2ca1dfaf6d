// Each pass's three kernels at the sample values where a formula is likeliest to slip, against result
// bytes written out by hand, then over the pass's whole range against std::clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "kernels.hpp"

namespace {

constexpr int unvisited = -1;

// A sample value and the result byte each pass's kernels must give for it, written out by hand.
struct boundary_case {
    std::int16_t n;
    int less0;
    int great255;
    int saturation;
};

// clang-format off
constexpr boundary_case boundary_cases[] = {
    // n            less0  great255   saturation
    {-32768,            0, unvisited,   0}, // 255 - n wraps negative in 16 bits: sar's high mask is set
    {-32768 + 255,      0, unvisited,   0}, // the last value whose difference wraps
    {-32768 + 256,      0, unvisited,   0}, // the first whose difference does not
    {-256,              0, unvisited,   0}, // low byte 0x00
    {-255,              0, unvisited,   0}, // low byte 0x01: only the mask clears it
    {-1,                0, unvisited,   0}, // low byte 0xFF
    {0,                 0,         0,   0},
    {1,                 1,         1,   1},
    {128,             128,       128, 128},
    {255,             255,       255, 255}, // 255 - n is 0: no high mask
    {256,       unvisited,       255, 255}, // low byte 0x00: only the mask sets it
    {257,       unvisited,       255, 255},
    {511,       unvisited,       255, 255},
    {0x7F00,    unvisited,       255, 255},
    {32767,     unvisited,       255, 255}, // 255 - n still fits in 16 bits
};
// clang-format on

void expect_kernels_give(const pass_def& pass, std::int16_t n, int expected)
{
    if (expected == unvisited) {
        return;
    }
    EXPECT_EQ(pass.ref(n), expected) << pass.name << "_ref(" << n << ")";
    EXPECT_EQ(pass.neg(n), expected) << pass.name << "_neg(" << n << ")";
    EXPECT_EQ(pass.sar(n), expected) << pass.name << "_sar(" << n << ")";
}

TEST(Kernels, GiveTheWrittenBytesAtBoundaries)
{
    for (const boundary_case& c : boundary_cases) {
        expect_kernels_give(less0_pass, c.n, c.less0);
        expect_kernels_give(great255_pass, c.n, c.great255);
        expect_kernels_give(saturation_pass, c.n, c.saturation);
    }
}

// std::clamp is an oracle the kernels share nothing with: it catches a reference that is wrong in the
// same way as its branch-free kernels, which the report itself cannot see.
TEST(Kernels, EveryPassMatchesClampOverItsRange)
{
    for (const pass_def* pass : {&less0_pass, &great255_pass, &saturation_pass}) {
        int wrong = 0;
        for (std::int32_t i = pass->first; i < pass->end; ++i) {
            const std::int16_t n = sample_value(i);
            const auto expected = static_cast<std::uint8_t>(std::clamp<std::int32_t>(n, 0, 255));
            for (kernel k : {pass->ref, pass->neg, pass->sar}) {
                if (k(n) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << pass->name << " kernel at " << n << " gives " << int{k(n)}
                                  << ", expected " << int{expected};
                }
            }
        }
        EXPECT_EQ(wrong, 0) << pass->name << ": wrong result bytes";
    }
}

} // namespace
