#include "check.hpp"

std::int16_t value_table[0x10000];

void fill_value_table()
{
    for (std::int32_t i = 0; i < 0x10000; ++i) {
        value_table[i] = static_cast<std::int16_t>(i - 0x8000);
    }
}

void print_banner(std::FILE* out)
{
    std::fprintf(out, "== satWarden ==\n");
}

// Results of printing are not looked at: the report is all the program says, and its status stays 0.
static void report(const pass_def& pass, int variant, const char* label, std::int16_t n, std::uint8_t ref,
                   std::uint8_t r, std::FILE* out)
{
    std::fprintf(out, "[Error] %d.%d %s: [%d] %d!=%d\n", pass.number, variant, label, n, ref, r);
}

void run_pass(const pass_def& pass, std::FILE* out)
{
    std::fprintf(out, "[Test: %s]\n", pass.name);
    for (std::int32_t i = pass.first; i < pass.end; ++i) {
        const std::int16_t n = value_table[i];
        const std::uint8_t ref = pass.ref(n);
        if (const std::uint8_t r = pass.neg(n); r != ref) {
            report(pass, 1, "neg", n, ref, r, out);
        }
        if (const std::uint8_t r = pass.sar(n); r != ref) {
            report(pass, 2, "sar", n, ref, r, out);
        }
    }
}
