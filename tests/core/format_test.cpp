/*
 * Checks the instrument's printf-style formatter against fixed expectations and against itself. It
 * covers ties rounded away from zero, signs, widths and zero padding, non-numbers, cutting to the
 * buffer and unknown conversions, and that format_whole agrees byte for byte with the general
 * "%0.0f" path. format_value returns the length the whole result would have, writes at most
 * capacity minus one characters and a terminator, and leaves the buffer alone when the capacity is
 * zero.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fixed_text.h"

namespace kolvex {
namespace {

// 512 bytes hold the longest result tested, the 309 digits of 1e308, so these comparisons see the
// output uncut.
std::string formatted(const char* pattern, double value) {
  char out[512];
  format_value(out, sizeof out, pattern, value);
  return out;
}

struct DoubleCase {
  const char* pattern;
  double value;
  const char* expected;
};

class FormatDouble : public ::testing::TestWithParam<DoubleCase> {};

TEST_P(FormatDouble, MatchesPrintfWithTiesAwayFromZero) {
  EXPECT_EQ(formatted(GetParam().pattern, GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDouble,
    ::testing::Values(
        // Exact binary ties go away from zero, whatever the C library does.
        DoubleCase{"%.2f", 0.125, "0.13"}, DoubleCase{"%0.0f", 190.5, "191"},
        DoubleCase{"%0.0f", 0.5, "1"}, DoubleCase{"%0.0f", 2.5, "3"},
        DoubleCase{"%0.0f", -2.5, "-3"}, DoubleCase{"%.1f", 0.25, "0.3"},
        // Values just below a tie in binary round down.
        DoubleCase{"%.2f", 0.145, "0.14"}, DoubleCase{"%.1f", 0.15, "0.1"},
        // Negative values that round to zero keep their sign.
        DoubleCase{"%5.0f", -0.2, "   -0"}, DoubleCase{"%03.0f", -0.4, "-00"},
        // Widths, zero padding, carries.
        DoubleCase{"%05.2f", 7.12, "07.12"}, DoubleCase{"%05.2f", 59.996, "60.00"},
        DoubleCase{"%5.1f", 55.575, " 55.6"}, DoubleCase{"%03.0f", 359.6, "360"},
        DoubleCase{"%08.3f", 12345.6789, "12345.679"},
        DoubleCase{"%014.8f", -2010.0, "-2010.00000000"},
        DoubleCase{"%014.8f", 3132.5, "03132.50000000"},
        DoubleCase{"%12.8f", 1500.0, "1500.00000000"}, DoubleCase{"%12.8f", 1.5, "  1.50000000"},
        DoubleCase{"%06.1f", 123.0, "0123.0"}, DoubleCase{"%4.0f", 27.78, "  28"},
        DoubleCase{"%5.0f", 99999.0, "99999"}, DoubleCase{"%.3f", 1e-300, "0.000"},
        DoubleCase{"%.0f", 1e22, "10000000000000000000000"},
        DoubleCase{"%.0f", 9007199254740993.0, "9007199254740992"},
        // Each side of the widths the conversion works in.
        DoubleCase{"%.8f", 0.00390625, "0.00390625"}, DoubleCase{"%.8f", 0.001953125, "0.00195313"},
        DoubleCase{"%.3f", 0.0005, "0.001"}, DoubleCase{"%.3f", 0.001, "0.001"},
        DoubleCase{"%.0f", 9223372036854775808.0, "9223372036854775808"},
        DoubleCase{"%.1f", 18446744073709551616.0, "18446744073709551616.0"},
        DoubleCase{"%.2f", 0.0, "0.00"}, DoubleCase{"%.2f", 5e-324, "0.00"},
        // Not numbers.
        DoubleCase{"%5.1f", std::numeric_limits<double>::quiet_NaN(), "  nan"},
        DoubleCase{"%05.1f", std::numeric_limits<double>::infinity(), "  inf"},
        DoubleCase{"%5.1f", -std::numeric_limits<double>::infinity(), " -inf"}));

TEST(Format, HugeValuesAreWrittenWholeAndCutToTheBuffer) {
  EXPECT_EQ(formatted("%.0f", 1e308).size(), 309u);
  FixedText<8> text;
  // A width is only a minimum, so 1e308 keeps all its digits until FixedText<8> cuts it to its
  // first seven characters.
  text.assign_format("%5.0f", 1e308);
  EXPECT_EQ(text.view(), "1000000");
  EXPECT_EQ(formatted("%.0f", std::numeric_limits<double>::max()).substr(0, 6), "179769");
}

TEST(Format, IntegersAndTexts) {
  char out[32];
  format_value(out, sizeof out, "%3d", 5);
  EXPECT_STREQ(out, "  5");
  format_value(out, sizeof out, "%1d", -12);
  EXPECT_STREQ(out, "-12");
  // The width is a minimum here too: the most negative int is written with all eleven characters.
  format_value(out, sizeof out, "%3d", std::numeric_limits<int>::min());
  EXPECT_STREQ(out, "-2147483648");
  format_value(out, sizeof out, "%-6s", "305M");
  EXPECT_STREQ(out, "305M  ");
  format_value(out, sizeof out, "%-4s", "");
  EXPECT_STREQ(out, "    ");
}

TEST(Format, NeverWritesPastTheBuffer) {
  char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  // With capacity 4, "0001.000" is cut to three characters and a terminator, out[4] and out[5]
  // keep their 'x', and the full length 8 is still returned.
  const std::size_t full = format_value(out, 4, "%08.3f", 1.0);
  EXPECT_EQ(full, 8u);
  EXPECT_STREQ(out, "000");
  EXPECT_EQ(out[4], 'x');
  // A capacity of zero writes nothing, not even a terminator, yet still returns the 3 that "%3d"
  // would take.
  EXPECT_EQ(format_value(out, 0, "%3d", 1), 3u);
  EXPECT_EQ(out[0], '0');  // untouched
}

// The loader's whole-number conversion writes exactly what "%0.0f" writes, cut the same way, with
// the same length returned, on each side of every limit of its own path.
TEST(Format, WholeNumbersAsTheGeneralConversionWritesThem) {
  // The values straddle the tie at a half, 1e8 and the 2^31 and 2^32 boundaries, and include both
  // zeros, the smallest subnormals and the non-numbers.
  const double kValues[] = {0.0,
                            -0.0,
                            0.4999999999999999,
                            0.5,
                            1.5,
                            2.5,
                            -2.5,
                            -0.2,
                            304.8,
                            304.5,
                            9.5,
                            99.5,
                            99999999.4,
                            99999999.49999999,
                            99999999.5,
                            99999999.6,
                            100000000.0,
                            2147483647.5,
                            4294967296.5,
                            1e300,
                            -1e300,
                            5e-324,
                            -5e-324,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  std::vector<double> values(std::begin(kValues), std::end(kValues));
  // A fixed seed makes the generated values, and any failing one, the same on every run.
  std::mt19937_64 random(20261212);
  for (int i = 0; i < 20000; ++i) {  // feet as metres, and halves near every size
    // Whole feet from -100000 to 99999 at 0.3048 metres each; for example, 1000 feet gives 304.8.
    values.push_back(static_cast<double>(static_cast<int>(random() % 200000) - 100000) * 0.3048);
    // An odd multiple of a half scaled by 2^-3 to 2^26: exponent 0 gives exact ties such as
    // 1234.5, larger exponents give whole numbers, and smaller ones give fractions such as 1234.5
    // / 8 = 154.3125.
    values.push_back(std::ldexp(static_cast<double>(random() % 4096) + 0.5,
                                static_cast<int>(random() % 30) - 3));
  }
  for (const double value : values) {
    // Capacities 0 and 1 leave no room for a character, 3 and 8 cut most results, and 40 lets a
    // call use the whole buffer.
    for (const std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{3},
                                       std::size_t{8}, std::size_t{15}, std::size_t{40}}) {
      char whole[40];
      char general[40];
      // Both buffers start as 'x', so the bytes each call leaves untouched must agree too; the
      // comparison below covers all 40 bytes, not just the text.
      std::memset(whole, 'x', sizeof whole);
      std::memset(general, 'x', sizeof general);
      const std::size_t whole_length = format_whole(whole, capacity, value);
      const std::size_t general_length = format_value(general, capacity, "%0.0f", value);
      ASSERT_EQ(whole_length, general_length) << value;
      ASSERT_EQ(std::string(whole, sizeof whole), std::string(general, sizeof general))
          << value << " in " << capacity;
    }
  }
}

TEST(Format, UnknownSpecWritesNothing) {
  char out[8] = "abc";
  // An unsupported conversion returns 0 and leaves an empty string, clearing "abc".
  EXPECT_EQ(format_value(out, sizeof out, "%x", 1.0), 0u);
  EXPECT_STREQ(out, "");
  // A precision on %d is refused the same way.
  EXPECT_EQ(format_value(out, sizeof out, "%5.1d", 1.0), 0u);
}

}  // namespace
}  // namespace kolvex
