// The checker's kernels as a kernel set, the one the proof runs by default (proof/README.md): each
// pass with the half-open range of sample values it tries, which its definition holds, and its
// reference; each variant with its pass, its label and its function.
#pragma once

#include "kernels.hpp"

// The range of a pass's definition, from its first index of value_table up to its end, as sample values.
constexpr std::int32_t first_value(const pass_def& pass)
{
    return sample_value(pass.first);
}
constexpr std::int32_t end_value(const pass_def& pass)
{
    return sample_value(pass.end - 1) + 1;
}

// clang-format off
#define SATWARDEN_KERNEL_SET(pass, variant)                                                                  \
    pass(less0, first_value(less0_pass), end_value(less0_pass), less0_ref)                                   \
    variant(less0, neg, less0_neg)                                                                           \
    variant(less0, sar, less0_sar)                                                                           \
    pass(great255, first_value(great255_pass), end_value(great255_pass), great255_ref)                       \
    variant(great255, neg, great255_neg)                                                                     \
    variant(great255, sar, great255_sar)                                                                     \
    pass(saturation, first_value(saturation_pass), end_value(saturation_pass), saturation_ref)               \
    variant(saturation, neg, saturation_neg)                                                                 \
    variant(saturation, sar, saturation_sar)
// clang-format on
