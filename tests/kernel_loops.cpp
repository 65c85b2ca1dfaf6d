// The branch-free kernels as a codec uses them: inlined into a loop that saturates a block of samples
// into a block of result bytes, compiled with this build's flags, where the compiler may vectorise them
// or turn them into branches. Each loop runs on a block filled with one sample value, for every value of
// its pass, and must give its reference's byte for every sample. Exits 1 after the first disagreement,
// with one line naming the loop, the sample value and both result bytes.
//
//   kernel_loops [--paths]   with --paths, for path_witness.py, which watches the code each call runs
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

// The kernels' own sources, so that the compiler sees each kernel where it inlines it, as in a codec
// whose kernels are in its headers or joined at link time.
#include "great255.cpp"
#include "less0.cpp"
#include "saturation.cpp"

namespace {

// One row of an 8x8 block, which a codec saturates row by row.
constexpr std::size_t block = 8;

template <kernel k> void saturate(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = k(in[i]);
    }
}

} // namespace

// The loops, out of line and by the kernels' names, for the witness to find them.
void less0_neg_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<less0_neg>(in, out, n);
}
void less0_sar_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<less0_sar>(in, out, n);
}
void great255_neg_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<great255_neg>(in, out, n);
}
void great255_sar_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<great255_sar>(in, out, n);
}
void saturation_neg_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<saturation_neg>(in, out, n);
}
void saturation_sar_block(const std::int16_t* in, std::uint8_t* out, std::size_t n)
{
    saturate<saturation_sar>(in, out, n);
}

namespace {

using block_loop = void (*)(const std::int16_t* in, std::uint8_t* out, std::size_t n);

// Read from where the compiler cannot see what they hold, so that each call runs the loop out of line.
volatile block_loop loops[] = {
    less0_neg_block,    less0_sar_block,      great255_neg_block,
    great255_sar_block, saturation_neg_block, saturation_sar_block,
};
volatile std::size_t length = block;

const struct {
    const char* name;
    const pass_def& pass;
    kernel ref;
} rows[] = {
    {"less0_neg_block", less0_pass, less0_ref},
    {"less0_sar_block", less0_pass, less0_ref},
    {"great255_neg_block", great255_pass, great255_ref},
    {"great255_sar_block", great255_pass, great255_ref},
    {"saturation_neg_block", saturation_pass, saturation_ref},
    {"saturation_sar_block", saturation_pass, saturation_ref},
};

// Where the path witness stops watching.
[[gnu::noinline]] void paths_done()
{
    asm volatile("");
}

constexpr std::size_t loop_count = std::size(rows);
std::uint8_t expected[loop_count][0x10000];

// Calls each loop at every sample value of its pass, in order, and checks every byte. The witness
// watches from a loop's entry until control is back in this function, so that everything else that
// runs in between is the loop's; what this function does itself (fill the block, check it) it leaves
// out. So the references run first, and nothing but a disagreement calls out in between, at any level.
[[gnu::noinline]] bool call_every_value(bool list)
{
    for (std::size_t k = 0; k < loop_count; ++k) {
        const auto& r = rows[k];
        if (list) {
            std::printf("kernel_loops: %s %d %d\n", r.name, r.pass.first - 0x8000, r.pass.end - 1 - 0x8000);
        }
        for (std::int32_t i = r.pass.first; i < r.pass.end; ++i) {
            expected[k][static_cast<std::size_t>(i)] = r.ref(static_cast<std::int16_t>(i - 0x8000));
        }
    }
    std::int16_t in[block];
    std::uint8_t out[block];
    bool agrees = true;
    for (std::size_t k = 0; k < loop_count; ++k) {
        for (std::int32_t i = rows[k].pass.first; i < rows[k].pass.end; ++i) {
            const auto n = static_cast<std::int16_t>(i - 0x8000);
            for (auto& sample : in) {
                sample = n;
            }
            loops[k](in, out, length);
            const std::uint8_t ref = expected[k][static_cast<std::size_t>(i)];
            for (const std::uint8_t got : out) {
                if (got != ref && agrees) {
                    std::printf("kernel_loops: %s at %d gives %d, reference gives %d\n", rows[k].name, n, got,
                                ref);
                    agrees = false;
                }
            }
        }
    }
    paths_done();
    return agrees;
}

} // namespace

int main(int argc, char** argv)
{
    const bool list = argc > 1 && std::strcmp(argv[1], "--paths") == 0;
    if (!call_every_value(list)) {
        return 1;
    }
    if (!list) {
        std::printf("kernel_loops: every loop gives its reference's byte at every sample value\n");
    }
    return 0;
}
