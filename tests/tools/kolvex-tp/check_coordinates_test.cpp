// check: coordinates the instrument reads otherwise than written.
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

std::string point(std::string_view latitude, std::string_view longitude) {
  return std::string(kHomeLine) + "2," + std::string(latitude) + "," + std::string(longitude) +
         ",100M,T,Point,\n";
}

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

TEST(CheckCoordinates, ReportsWhatTheInstrumentMisreads) {
  // The row's last two numbers count the errors and warnings expected. A nullptr message with 0, 0
  // marks a form the check accepts: minutes with decimals, whole seconds, and shortened decimals.
  // Some faults are only warnings: a lower-case "s" (while lower-case "n" is an error), and a
  // space just before the hemisphere letter (while a leading space or one after the colon is an
  // error).
  const CheckCase cases[] = {
      {point("52:10.500N", "010:00.000E"), 2, E, nullptr, 0, 0},
      {point("52:10:30N", "005:34:34E"), 2, E, nullptr, 0, 0},
      {point("52:10.5N", "010:00.5W"), 2, E, nullptr, 0, 0},
      {point("5210.500N", "010:00.000E"), 2, E, "need a separator", 1, 0},
      {point("52:10.500N", "00534.567E"), 2, E, "need a separator", 1, 0},
      {point("52.175", "010:00.000E"), 2, E, "decimal degrees", 1, 0},
      {point("52:10.500N", "10.5E"), 2, E, "decimal degrees", 1, 0},
      {point("52:75.000N", "010:00.000E"), 2, E, "60 or more minutes", 1, 0},
      {point("52:10:75N", "010:00.000E"), 2, E, "60 or more seconds", 1, 0},
      {point("95:00.000N", "010:00.000E"), 2, E, "beyond 90", 1, 0},
      {point("52:00.000N", "190:00.000E"), 2, E, "beyond 180", 1, 0},
      {point("52:10.500", "010:00.000E"), 2, E, "no hemisphere letter", 1, 0},
      {point("52:10.500n", "010:00.000E"), 2, E, "lower-case", 1, 0},
      {point("33:51.417s", "151:12.916E"), 2, W, "lower-case", 0, 1},
      {point("52:10.500E", "010:00.000E"), 2, E, "not a hemisphere letter", 1, 0},
      {point("5:10.500N", "010:00.000E"), 2, E, "two digits", 1, 0},
      {point("52:10.500N", "05:34.567E"), 2, E, "three digits", 1, 0},
      {point(" 52:10.500N", "010:00.000E"), 2, E, "spaces inside", 1, 0},
      {point("52: 10.567N", "010:00.000E"), 2, E, "spaces inside", 1, 0},
      {point("52:10.500 N", "010:00.000E"), 2, W, "spaces inside", 0, 1},
      {point("52:10:30.5N", "010:00.000E"), 2, E, "seconds with a decimal point", 1, 0},
      {point("52:10.50000000N", "010:00.000E"), 2, E, "cut to 12", 1, 0},
      {point("", "010:00.000E"), 2, E, "no latitude", 1, 0},
      {point("north", "010:00.000E"), 2, E, "not in a form", 1, 0},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.file);
    expect_case(c);
  }
}

// A missing separator is not only flagged; the message also quotes the coordinate the instrument
// would actually take, so the user sees the misreading.
TEST(CheckCoordinates, TellsWhatTheInstrumentReadsInstead) {
  const CheckReport report = check_text(point("5210.500N", "010:00.000E"));
  EXPECT_TRUE(reports(report, 2, E, "the instrument reads 52:00.500N"))
      << format_report(report, "f");
}

}  // namespace
}  // namespace kolvex::tp::testing
