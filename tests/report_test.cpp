// The report of passes whose kernels are wrong on purpose: one line per disagreement, in the order of
// value_table, with the right label, the sample value and the reference before the kernel's byte; and
// the same lines wherever a disagreement falls among the blocks that run_pass scans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "check.hpp"

namespace {

// Everything a function printed, read back from a file named after the test, in the working directory
// (the build's own under ctest). Not tmpfile(): under wine it names its files by the clock in the
// prefix's one temporary folder, and of two programs that pick the same name at once one fails.
template <typename Print> std::string printed_by(Print print)
{
    const std::string name = std::string("report_test.") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".out";
    std::FILE* file = std::fopen(name.c_str(), "w+b");
    if (file == nullptr) {
        ADD_FAILURE() << "cannot write " << name;
        return {};
    }
    print(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    std::remove(name.c_str());
    return text;
}

template <const pass_def& pass> std::string report_of()
{
    return printed_by(run_pass<pass>);
}

// The real pass with one of its branch-free kernels swapped for a fixture.
constexpr pass_def with_neg(pass_def pass, kernel neg)
{
    pass.neg = neg;
    return pass;
}

constexpr pass_def with_sar(pass_def pass, kernel sar)
{
    pass.sar = sar;
    return pass;
}

// Fixture kernels: a correct clamp, wrong on purpose at chosen sample values.
std::uint8_t clamp_byte(std::int16_t n)
{
    return static_cast<std::uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
}

// Flips bit 4 of the result byte at each of the sample values given.
template <std::int16_t... wrong> std::uint8_t wrong_at(std::int16_t n)
{
    return static_cast<std::uint8_t>(clamp_byte(n) ^ (((n == wrong) || ...) ? 0x10 : 0));
}

// Flips bit 4 of the result byte for every sample value from first to last.
template <std::int16_t first, std::int16_t last> std::uint8_t wrong_from_to(std::int16_t n)
{
    return static_cast<std::uint8_t>(clamp_byte(n) ^ (n >= first && n <= last ? 0x10 : 0));
}

std::uint8_t one_too_high_at_200(std::int16_t n)
{
    return static_cast<std::uint8_t>(clamp_byte(n) + (n == 200));
}

// Keeps the full 32-bit mask -1 at n == -1, as a kernel that forgot to clear it would.
std::uint8_t all_ones_at_minus_1(std::int16_t n)
{
    const std::int32_t full = n == -1 ? -1 : clamp_byte(n);
    return static_cast<std::uint8_t>(full);
}

// Wrong at every 97th and every 89th sample value: a few times in every block, now and then both at once.
std::uint8_t wrong_every_97th(std::int16_t n)
{
    return static_cast<std::uint8_t>(clamp_byte(n) ^ (static_cast<std::uint16_t>(n) % 97 == 5 ? 0x20 : 0));
}

std::uint8_t wrong_every_89th(std::int16_t n)
{
    return static_cast<std::uint8_t>(clamp_byte(n) ^ (static_cast<std::uint16_t>(n) % 89 == 7 ? 0x40 : 0));
}

TEST(Report, CorrectPassesPrintTheirHeaderOnly)
{
    EXPECT_EQ(report_of<less0_pass>(), "[Test: less0]\n");
    EXPECT_EQ(report_of<great255_pass>(), "[Test: great255]\n");
    EXPECT_EQ(report_of<saturation_pass>(), "[Test: saturation]\n");
}

// 200 lies in all three passes, where every reference gives 200.
constexpr pass_def less0_neg_200 = with_neg(less0_pass, one_too_high_at_200);
constexpr pass_def less0_sar_200 = with_sar(less0_pass, one_too_high_at_200);
constexpr pass_def great255_neg_200 = with_neg(great255_pass, one_too_high_at_200);
constexpr pass_def great255_sar_200 = with_sar(great255_pass, one_too_high_at_200);
constexpr pass_def saturation_neg_200 = with_neg(saturation_pass, one_too_high_at_200);
constexpr pass_def saturation_sar_200 = with_sar(saturation_pass, one_too_high_at_200);

TEST(Report, EachPassAndVariantHasItsOwnLabel)
{
    const struct {
        std::string (*report)();
        const char* expected;
    } cases[] = {
        {report_of<less0_neg_200>, "[Test: less0]\n[Error] 1.1 neg: [200] 200!=201\n"},
        {report_of<less0_sar_200>, "[Test: less0]\n[Error] 1.2 sar: [200] 200!=201\n"},
        {report_of<great255_neg_200>, "[Test: great255]\n[Error] 2.1 neg: [200] 200!=201\n"},
        {report_of<great255_sar_200>, "[Test: great255]\n[Error] 2.2 sar: [200] 200!=201\n"},
        {report_of<saturation_neg_200>, "[Test: saturation]\n[Error] 3.1 neg: [200] 200!=201\n"},
        {report_of<saturation_sar_200>, "[Test: saturation]\n[Error] 3.2 sar: [200] 200!=201\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.report(), c.expected);
    }
}

constexpr pass_def less0_edges = with_sar(less0_pass, wrong_at<-32768, -1, 0, 255>);

TEST(Report, EveryDisagreementInAscendingOrderToTheLastIndex)
{
    EXPECT_EQ(report_of<less0_edges>(), "[Test: less0]\n"
                                        "[Error] 1.2 sar: [-32768] 0!=16\n"
                                        "[Error] 1.2 sar: [-1] 0!=16\n"
                                        "[Error] 1.2 sar: [0] 0!=16\n"
                                        "[Error] 1.2 sar: [255] 255!=239\n");
}

constexpr pass_def minus_1_all_ones = with_sar(saturation_pass, all_ones_at_minus_1);

TEST(Report, ResultBytePrintsFrom0To255)
{
    EXPECT_EQ(report_of<minus_1_all_ones>(), "[Test: saturation]\n[Error] 3.2 sar: [-1] 0!=255\n");
}

constexpr pass_def interleaved = with_sar(with_neg(saturation_pass, wrong_at<7, 9, 11>), wrong_at<8, 9>);

TEST(Report, LinesFollowTheSampleValueThenNegBeforeSar)
{
    EXPECT_EQ(report_of<interleaved>(), "[Test: saturation]\n"
                                        "[Error] 3.1 neg: [7] 7!=23\n"
                                        "[Error] 3.2 sar: [8] 8!=24\n"
                                        "[Error] 3.1 neg: [9] 9!=25\n"
                                        "[Error] 3.2 sar: [9] 9!=25\n"
                                        "[Error] 3.1 neg: [11] 11!=27\n");
}

// Pass saturation starts at -32768, so its blocks start at -32768 + k * scan_block.
constexpr std::int16_t block_1 = -32768 + scan_block;
constexpr pass_def at_block_edges =
    with_neg(saturation_pass, wrong_at<-32768, block_1 - 1, block_1, 2 * block_1 + 32768 - 1, 32767>);

TEST(Report, DisagreementsInFirstAndLastBlockAndAtBothSidesOfABoundary)
{
    const std::string label = "[Error] 3.1 neg: [";
    EXPECT_EQ(report_of<at_block_edges>(),
              "[Test: saturation]\n" + label + "-32768] 0!=16\n" + label + std::to_string(block_1 - 1) +
                  "] 0!=16\n" + label + std::to_string(block_1) + "] 0!=16\n" + label +
                  std::to_string(block_1 + scan_block - 1) + "] 0!=16\n" + label + "32767] 255!=239\n");
}

constexpr std::int16_t whole_block = 5 * scan_block; // a block of great255, which starts at 0
constexpr pass_def every_sample_of_a_block =
    with_sar(great255_pass, wrong_from_to<whole_block, whole_block + scan_block - 1>);

TEST(Report, DisagreementAtEverySampleOfABlock)
{
    std::string expected = "[Test: great255]\n";
    for (int n = whole_block; n < whole_block + scan_block; ++n) {
        expected += "[Error] 2.2 sar: [" + std::to_string(n) + "] 255!=239\n";
    }
    EXPECT_EQ(report_of<every_sample_of_a_block>(), expected);
}

// A range that ends inside a block: its last index is reported, the value just past it is not visited.
constexpr std::int16_t short_end = scan_block + 44;
constexpr pass_def ends_mid_block{
    .number = 2,
    .name = "great255",
    .first = 0x8000,
    .end = 0x8000 + short_end,
    .ref = great255_ref,
    .neg = wrong_at<short_end - 1, short_end>,
    .sar = great255_sar,
};

TEST(Report, RangeEndingInsideABlockStopsAtItsLastIndex)
{
    EXPECT_EQ(report_of<ends_mid_block>(),
              "[Test: great255]\n[Error] 2.1 neg: [" + std::to_string(short_end - 1) + "] 255!=239\n");
}

// The scan by blocks prints exactly what walking the whole pass sample by sample prints.
constexpr pass_def scattered = with_sar(with_neg(saturation_pass, wrong_every_97th), wrong_every_89th);

TEST(Report, ScanByBlocksPrintsWhatAWalkOfEverySamplePrints)
{
    const std::string walked = printed_by([](std::FILE* out) {
        print_header(scattered, out);
        report_block(scattered, scattered.first, scattered.end, out);
    });
    EXPECT_EQ(std::count(walked.begin(), walked.end(), '\n'), 1 + 676 + 737);
    EXPECT_EQ(report_of<scattered>(), walked);
}

// A disagreement neither stops its pass nor the passes after it.
TEST(Report, LaterPassRunsAfterADisagreement)
{
    EXPECT_EQ(report_of<less0_neg_200>() + report_of<great255_pass>(),
              "[Test: less0]\n[Error] 1.1 neg: [200] 200!=201\n[Test: great255]\n");
}

TEST(ValueTable, HoldsEverySampleValueOnceInAscendingOrder)
{
    EXPECT_EQ(value_table[0], -32768);
    EXPECT_EQ(value_table[0x8000], 0);
    EXPECT_EQ(value_table[0x8100], 256);
    EXPECT_EQ(value_table[0xFFFF], 32767);
    for (std::size_t i = 1; i < value_table.size(); ++i) {
        ASSERT_EQ(value_table[i], value_table[i - 1] + 1) << "at index " << i;
    }
}

} // namespace
