// The saturation kernels and the pass definitions that pair them with their reference clamps.
#pragma once

#include <cstdint>

// A kernel maps a sample value to a result byte; it is pure and never prints.
using kernel = std::uint8_t (*)(std::int16_t n);

struct pass_def {
    int number;         // first digit of the pass's error labels
    const char* name;   // word in the pass's header line
    std::int32_t first; // first index of value_table visited
    std::int32_t end;   // index at which the pass stops (excluded)
    kernel ref;         // branching clamp
    kernel neg;         // masks from a negated comparison, error label number .1
    kernel sar;         // masks from an arithmetic shift by 15, error label number .2
};

// Pass 1: clamp at the lower bound 0, over -32768..255.
std::uint8_t less0_ref(std::int16_t n);
std::uint8_t less0_neg(std::int16_t n);
std::uint8_t less0_sar(std::int16_t n);
extern const pass_def less0_pass;

// Pass 2: clamp at the upper bound 255, over 0..32767.
std::uint8_t great255_ref(std::int16_t n);
std::uint8_t great255_neg(std::int16_t n);
std::uint8_t great255_sar(std::int16_t n);
extern const pass_def great255_pass;

// Pass 3: saturate to 0..255, over -32768..32767.
std::uint8_t saturation_ref(std::int16_t n);
std::uint8_t saturation_neg(std::int16_t n);
std::uint8_t saturation_sar(std::int16_t n);
extern const pass_def saturation_pass;
