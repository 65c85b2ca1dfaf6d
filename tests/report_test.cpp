// The report of a pass whose kernels are wrong on purpose: one line per disagreement, in the order of
// value_table, with the right label, the sample value and the reference before the kernel's byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "check.hpp"

namespace {

// Runs one pass and returns everything it printed.
std::string report_of(const pass_def& pass)
{
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        ADD_FAILURE() << "tmpfile failed";
        return {};
    }
    run_pass(pass, file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    std::fclose(file);
    return text;
}

// The real pass with one of its branch-free kernels swapped for a fixture.
pass_def with_neg(pass_def pass, kernel neg)
{
    pass.neg = neg;
    return pass;
}

pass_def with_sar(pass_def pass, kernel sar)
{
    pass.sar = sar;
    return pass;
}

// Fixture kernels: a correct clamp, wrong on purpose at chosen sample values.
std::uint8_t clamp_byte(std::int16_t n)
{
    return static_cast<std::uint8_t>(n < 0 ? 0 : n > 255 ? 255 : n);
}

std::uint8_t one_too_high_at_200(std::int16_t n)
{
    return static_cast<std::uint8_t>(clamp_byte(n) + (n == 200));
}

// Wrong at the first and the last sample value of pass less0, and at both sides of zero.
std::uint8_t wrong_at_less0_edges(std::int16_t n)
{
    const bool wrong = n == -32768 || n == -1 || n == 0 || n == 255;
    return static_cast<std::uint8_t>(clamp_byte(n) ^ (wrong ? 0x10 : 0));
}

// Keeps the full 32-bit mask -1 at n == -1, as a kernel that forgot to clear it would.
std::uint8_t all_ones_at_minus_1(std::int16_t n)
{
    const std::int32_t full = n == -1 ? -1 : clamp_byte(n);
    return static_cast<std::uint8_t>(full);
}

std::uint8_t zero_at_7(std::int16_t n)
{
    return n == 7 ? 0 : clamp_byte(n);
}

std::uint8_t one_at_7(std::int16_t n)
{
    return n == 7 ? 1 : clamp_byte(n);
}

class Report : public testing::Test {
  protected:
    void SetUp() override { fill_value_table(); }
};

TEST_F(Report, CorrectPassesPrintTheirHeaderOnly)
{
    EXPECT_EQ(report_of(less0_pass), "[Test: less0]\n");
    EXPECT_EQ(report_of(great255_pass), "[Test: great255]\n");
    EXPECT_EQ(report_of(saturation_pass), "[Test: saturation]\n");
}

// 200 lies in all three passes, where every reference gives 200.
TEST_F(Report, EachPassAndVariantHasItsOwnLabel)
{
    const struct {
        pass_def pass;
        const char* expected;
    } cases[] = {
        {with_neg(less0_pass, one_too_high_at_200), "[Test: less0]\n[Error] 1.1 neg: [200] 200!=201\n"},
        {with_sar(less0_pass, one_too_high_at_200), "[Test: less0]\n[Error] 1.2 sar: [200] 200!=201\n"},
        {with_neg(great255_pass, one_too_high_at_200), "[Test: great255]\n[Error] 2.1 neg: [200] 200!=201\n"},
        {with_sar(great255_pass, one_too_high_at_200), "[Test: great255]\n[Error] 2.2 sar: [200] 200!=201\n"},
        {with_neg(saturation_pass, one_too_high_at_200),
         "[Test: saturation]\n[Error] 3.1 neg: [200] 200!=201\n"},
        {with_sar(saturation_pass, one_too_high_at_200),
         "[Test: saturation]\n[Error] 3.2 sar: [200] 200!=201\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(report_of(c.pass), c.expected);
    }
}

TEST_F(Report, EveryDisagreementInAscendingOrderToTheLastIndex)
{
    EXPECT_EQ(report_of(with_sar(less0_pass, wrong_at_less0_edges)), "[Test: less0]\n"
                                                                     "[Error] 1.2 sar: [-32768] 0!=16\n"
                                                                     "[Error] 1.2 sar: [-1] 0!=16\n"
                                                                     "[Error] 1.2 sar: [0] 0!=16\n"
                                                                     "[Error] 1.2 sar: [255] 255!=239\n");
}

TEST_F(Report, ResultBytePrintsFrom0To255)
{
    EXPECT_EQ(report_of(with_sar(saturation_pass, all_ones_at_minus_1)),
              "[Test: saturation]\n[Error] 3.2 sar: [-1] 0!=255\n");
}

TEST_F(Report, NegLineComesBeforeSarLineAtTheSameValue)
{
    EXPECT_EQ(report_of(with_sar(with_neg(saturation_pass, one_at_7), zero_at_7)),
              "[Test: saturation]\n"
              "[Error] 3.1 neg: [7] 7!=1\n"
              "[Error] 3.2 sar: [7] 7!=0\n");
}

// A disagreement neither stops its pass nor the passes after it.
TEST_F(Report, LaterPassRunsAfterADisagreement)
{
    EXPECT_EQ(report_of(with_neg(less0_pass, one_too_high_at_200)) + report_of(great255_pass),
              "[Test: less0]\n[Error] 1.1 neg: [200] 200!=201\n[Test: great255]\n");
}

TEST(ValueTable, HoldsEverySampleValueOnceInAscendingOrder)
{
    fill_value_table();
    EXPECT_EQ(value_table[0], -32768);
    EXPECT_EQ(value_table[0x8000], 0);
    EXPECT_EQ(value_table[0x8100], 256);
    EXPECT_EQ(value_table[0xFFFF], 32767);
    for (std::int32_t i = 1; i < 0x10000; ++i) {
        ASSERT_EQ(value_table[i], value_table[i - 1] + 1) << "at index " << i;
    }
}

} // namespace
