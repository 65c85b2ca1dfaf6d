// The check driver: the table of sample values, the pass runner and the report.
#pragma once

#include <cstdint>
#include <cstdio>

#include "kernels.hpp"

// Every signed 16-bit sample value once, ascending: entry i holds i - 0x8000.
extern std::int16_t value_table[0x10000];

void fill_value_table();
void print_banner(std::FILE* out);
// Prints the pass's header, then one error line for every sample value at which its neg or sar kernel
// gives another result byte than its reference, in the order of value_table.
void run_pass(const pass_def& pass, std::FILE* out);
