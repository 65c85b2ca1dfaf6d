// The check driver: the table of sample values, the pass runner and the report.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

#include "kernels.hpp"

using sample_table = std::array<std::int16_t, 0x10000>;

// Every signed 16-bit sample value once, ascending: entry i holds sample_value(i), i - 0x8000.
extern const sample_table value_table;

// How many sample values run_pass scans before it looks at whether any of them disagreed.
inline constexpr std::int32_t scan_block = 256;

void print_banner(std::FILE* out);
void print_header(const pass_def& pass, std::FILE* out);
// Prints an error line for every sample value of value_table[first, end) at which the pass's neg or sar
// kernel gives another result byte than its reference: in table order, neg before sar.
void report_block(const pass_def& pass, std::int32_t first, std::int32_t end, std::FILE* out);

// Prints the pass's header, then its error lines. The pass is a constant, so its kernels inline here.
template <const pass_def& pass> void run_pass(std::FILE* out)
{
    print_header(pass, out);
    for (std::int32_t first = pass.first; first < pass.end; first += scan_block) {
        // not std::min: <algorithm> would double the time that each unit including this header takes to build
        const std::int32_t end = first + scan_block < pass.end ? first + scan_block : pass.end;
        // Scanned without a branch on any result, which lets the compiler vectorise it; the kernels are
        // pure, so the rare block that disagreed is simply walked again in order to print its lines.
        std::uint8_t disagreed = 0;
        for (std::int32_t i = first; i < end; ++i) {
            const std::int16_t n = value_table[static_cast<std::size_t>(i)];
            const std::uint8_t ref = pass.ref(n);
            disagreed |= static_cast<std::uint8_t>((pass.neg(n) ^ ref) | (pass.sar(n) ^ ref));
        }
        if (disagreed != 0) {
            report_block(pass, first, end, out);
        }
    }
}
