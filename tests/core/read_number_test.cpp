#include "core/read_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <random>
#include <string>

namespace kolvex {
namespace {

struct NumberCase {
  const char* text;
  double expected;
};

class ReadNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumber, ReadsTheDecimalNumberAtTheStart) {
  EXPECT_EQ(read_number(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadNumber,
    ::testing::Values(
        NumberCase{"123", 123.0}, NumberCase{"  \t+12.5km", 12.5}, NumberCase{"-0.75", -0.75},
        NumberCase{".5", 0.5}, NumberCase{"5.", 5.0}, NumberCase{"1000F ", 1000.0},
        NumberCase{"1e3", 1000.0}, NumberCase{"1E-2x", 0.01}, NumberCase{"2e+2", 200.0},
        // An "e" without digits after it is not consumed.
        NumberCase{"5e", 5.0}, NumberCase{"5e+", 5.0}, NumberCase{"5eF", 5.0},
        // Not numbers: hexadecimal, inf, nan, a lone point or sign.
        NumberCase{"0x1A", 0.0}, NumberCase{"inf", 0.0}, NumberCase{"nan", 0.0},
        NumberCase{"INFINITY", 0.0}, NumberCase{".", 0.0}, NumberCase{"-", 0.0},
        NumberCase{"", 0.0}, NumberCase{"F", 0.0}, NumberCase{"  ", 0.0}, NumberCase{"12 3", 12.0},
        NumberCase{"0.1", 0.1}, NumberCase{"12.5       ", 12.5},
        // Whole numbers: up to 15 digits exactly, longer ones correctly rounded.
        NumberCase{"-0", -0.0}, NumberCase{"+007F", 7.0}, NumberCase{"\v\f\r\n-42,", -42.0},
        NumberCase{"999999999999999", 999999999999999.0},
        NumberCase{"9007199254740993", 9007199254740992.0},
        NumberCase{"000000000000000000001", 1.0},
        NumberCase{"12345678901234567890123", 1.2345678901234568e22}, NumberCase{"15e2", 1500.0},
        NumberCase{"15.", 15.0},
        // Hard cases for rounding, each expected as the compiler reads the same literal: halfway
        // and just past it, long digit strings, the ends of the range and the subnormals.
        NumberCase{"9007199254740993.0000000000000000001", 9007199254740993.0000000000000000001},
        NumberCase{"0.1000000000000000055511151231257827021181583404541015625",
                   0.1000000000000000055511151231257827021181583404541015625},
        NumberCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
        NumberCase{"2.2250738585072014e-308", 2.2250738585072014e-308},
        NumberCase{"4.9e-324", 4.9e-324}, NumberCase{"2.4703282292062328e-324", 4.9e-324},
        NumberCase{"1.7976931348623157e308", 1.7976931348623157e308},
        NumberCase{"123456789012345678901234567890e-10", 123456789012345678901234567890e-10},
        NumberCase{"7.038531e-26", 7.038531e-26}, NumberCase{"1448.4731", 1448.4731}));

#if !defined(_WIN32)
// Whole numbers of every length, signed or not, with what may follow them, read as the C library
// reads them. Native only: glibc's strtod is correctly rounded, as read_number is everywhere;
// Windows C libraries need not be.
TEST(ReadNumberWhole, AsTheCLibraryReadsThem) {
  std::mt19937 random(20261212);
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 3 == 0 ? "-" : i % 3 == 1 ? "+" : "";
    const int digits = 1 + i % 22;
    for (int d = 0; d < digits; ++d) {
      text += static_cast<char>('0' + random() % 10);
    }
    static const char* const kBehind[] = {"", "F", "M ", ",", " 1", "e", "e5", ".", ".25"};
    text += kBehind[random() % std::size(kBehind)];
    const double expected = std::strtod(text.c_str(), nullptr);
    const double read = read_number(text);
    ASSERT_EQ(std::signbit(read), std::signbit(expected)) << text;
    ASSERT_EQ(read, expected) << text;
  }
}

// Decimals with a point and an exponent over the whole range, against the C library likewise.
TEST(ReadNumberDecimal, AsTheCLibraryReadsThem) {
  std::mt19937 random(20261213);
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 2 == 0 ? "-" : "";
    const int digits = 1 + i % 25;
    for (int d = 0; d < digits; ++d) {
      text += static_cast<char>('0' + random() % 10);
      if (d == static_cast<int>(random() % static_cast<unsigned>(digits))) {
        text += '.';
      }
    }
    text += "e" + std::to_string(static_cast<int>(random() % 661) - 330);
    const double expected = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(read_number(text), expected) << text;
  }
}
#endif

TEST(ReadNumberRange, OutOfRangeValuesSaturate) {
  EXPECT_EQ(read_number("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(read_number("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(read_number("1e-999"), 0.0);
  EXPECT_EQ(read_number("0e999"), 0.0);
  EXPECT_EQ(read_number("1e99999999999999999999"), std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace kolvex
