// The saturation kernels and the pass definitions that pair them with their reference clamps. The
// definitions are constants, so that the driver's loop calls each kernel directly and, built with
// interprocedural optimisation, inlines it from its pass's source.
#pragma once

#include <cstdint>

#include "value_barrier.hpp"

// A kernel maps a sample value to a result byte; it is pure and never prints. The branch-free ones work
// on the sample value widened to 32 bits and rely on C++20: `>>` of a negative value is arithmetic, and
// a cast to a narrower integer keeps the low bits (the cuts to 16 and 8 bits are written as casts).
using kernel = std::uint8_t (*)(std::int16_t n);

// The sample value that value_table holds at an index: every signed 16-bit value once, ascending.
constexpr std::int16_t sample_value(std::int32_t index)
{
    return static_cast<std::int16_t>(index - 0x8000);
}

struct pass_def {
    int number;         // first digit of the pass's error labels
    const char* name;   // word in the pass's header line
    std::int32_t first; // first index of value_table visited
    std::int32_t end;   // index at which the pass stops (excluded)
    kernel ref;         // branching clamp
    kernel neg;         // masks from a negated comparison, error label number .1
    kernel sar;         // masks from an arithmetic shift by 15, error label number .2
};

// Pass 1, kernels/less0.cpp: clamp at the lower bound 0, over -32768..255.
std::uint8_t less0_ref(std::int16_t n);
std::uint8_t less0_neg(std::int16_t n);
std::uint8_t less0_sar(std::int16_t n);
inline constexpr pass_def less0_pass{
    .number = 1,
    .name = "less0",
    .first = 0,
    .end = 0x8100,
    .ref = less0_ref,
    .neg = less0_neg,
    .sar = less0_sar,
};

// Pass 2, kernels/great255.cpp: clamp at the upper bound 255, over 0..32767.
std::uint8_t great255_ref(std::int16_t n);
std::uint8_t great255_neg(std::int16_t n);
std::uint8_t great255_sar(std::int16_t n);
inline constexpr pass_def great255_pass{
    .number = 2,
    .name = "great255",
    .first = 0x8000,
    .end = 0x10000,
    .ref = great255_ref,
    .neg = great255_neg,
    .sar = great255_sar,
};

// Pass 3, kernels/saturation.cpp: saturate to 0..255, over -32768..32767.
std::uint8_t saturation_ref(std::int16_t n);
std::uint8_t saturation_neg(std::int16_t n);
std::uint8_t saturation_sar(std::int16_t n);
inline constexpr pass_def saturation_pass{
    .number = 3,
    .name = "saturation",
    .first = 0,
    .end = 0x10000,
    .ref = saturation_ref,
    .neg = saturation_neg,
    .sar = saturation_sar,
};
