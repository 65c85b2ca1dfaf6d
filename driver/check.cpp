/*
 * Formats the report as text on the given stream: report_block recomputes the kernels and hands
 * each mismatch to print_error.
 */
#include "check.hpp"

// Results of printing are not looked at: the report is all the program says, and its status stays 0.
void print_banner(std::FILE* out)
{
    std::fprintf(out, "== satWarden ==\n");
}

void print_header(const pass_def& pass, std::FILE* out)
{
    std::fprintf(out, "[Test: %s]\n", pass.name);
}

static void print_error(const pass_def& pass, int variant, const char* label, std::int16_t n,
                        std::uint8_t ref, std::uint8_t r, std::FILE* out)
{
    // The reference's byte comes before the variant's: were great255's neg to give 44 at 300, the
    // line would read "[Error] 2.1 neg: [300] 255!=44".
    std::fprintf(out, "[Error] %d.%d %s: [%d] %d!=%d\n", pass.number, variant, label, n, ref, r);
}

void report_block(const pass_def& pass, std::int32_t first, std::int32_t end, std::FILE* out)
{
    // The indices must lie within 0..65536, since the table lookup is unchecked; an empty range
    // prints nothing.
    for (std::int32_t i = first; i < end; ++i) {
        const std::int16_t n = value_table[static_cast<std::size_t>(i)];
        const std::uint8_t ref = pass.ref(n);
        if (const std::uint8_t r = pass.neg(n); r != ref) {
            print_error(pass, 1, "neg", n, ref, r, out);
        }
        // Tested independently of neg, so one sample value can give two lines.
        if (const std::uint8_t r = pass.sar(n); r != ref) {
            print_error(pass, 2, "sar", n, ref, r, out);
        }
    }
}
