// check: fields the instrument cuts or reads otherwise than meant.
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

std::string line(std::string_view code, std::string_view elevation, std::string_view kind,
                 std::string_view name, std::string_view note) {
  return std::string(kHomeLine) + std::string(code) + ",52:10.500N,010:00.000E," +
         std::string(elevation) + "," + std::string(kind) + "," + std::string(name) + "," +
         std::string(note) + "\n";
}

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

TEST(CheckFields, ReportsCutAndMisreadFields) {
  const CheckCase cases[] = {
      {line("2", "100M", "T", "Point", "Note"), 2, E, nullptr, 0, 0},
      {line("12345", "100M", "T", "Point", ""), 2, W, "is cut to '1234'", 0, 1},
      {line("2", "100M", "T", "Fifteen letters", ""), 2, W, "is cut to 'Fifteen lett'", 0, 1},
      {line("2", "100M", "T", "Point", "Thirteen char"), 2, W, "note 'Thirteen char' is cut", 0, 1},
      {line("2", "1000f", "T", "Point", ""), 2, E, "lower-case feet", 1, 0},
      {line("2", "1000ft", "T", "Point", ""), 2, E, "lower-case feet", 1, 0},
      {line("2", "1000F", "T", "Point", ""), 2, E, nullptr, 0, 0},
      {line("2", "1234.5F", "T", "Point", ""), 2, E, "cut to 6 characters", 1, 0},
      {line("2", "high", "T", "Point", ""), 2, W, "not a number", 0, 1},
      {line("2", "", "T", "Point", ""), 2, E, nullptr, 0, 0},
      {line("2", "100M", "X", "Point", ""), 2, W, "joins no list", 0, 1},
      {line("2", "100M", "", "Point", ""), 2, W, "joins no list", 0, 1},
      {line("2", "100M", "ta", "Point", ""), 2, E, "lower-case letters", 1, 0},
      {line("2", "100M", "T", "", ""), 2, W, "no name", 0, 1},
      {line("AB12", "100M", "T", "Point", ""), 2, E, "reads this turnpoint as a task line", 1, 0},
  };
  // Every row is checked even after one fails, so a single run lists all failing fields.
  for (const CheckCase& c : cases) {
    // The trace prints the whole file, which tells apart rows that share the same expected
    // message.
    SCOPED_TRACE(c.file);
    expect_case(c);
  }
}

}  // namespace
}  // namespace kolvex::tp::testing
