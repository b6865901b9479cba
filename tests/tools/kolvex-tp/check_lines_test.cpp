// check: lines the instrument drops, cuts or takes as records.
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;
// The home line ends in "\n" while point has no line end, so each case chooses its own ending
// after it.
const std::string home(kHomeLine);
const std::string point = "2,52:10.500N,010:00.000E,100M,T,Point,";

TEST(CheckLines, ReportsDroppedAndMisreadLines) {
  const CheckCase cases[] = {
      {home + point + "\r\n", 2, E, nullptr, 0, 0},
      {home + point, 2, E, "no line end", 1, 0},
      {home + point + "\n   ", 3, E, nullptr, 0, 0},
      {home + point + std::string(580, 'x') + "\n", 2, E, "line of 618 characters", 1, 0},
      {home + std::string(point).replace(20, 1, 1, '\0') + "\n", 2, E, "NUL byte", 1, 0},
      {home + "2,52:10.500N\r,010:00.000E,100M,T,Point,\n", 2, E, "carriage return", 1, 0},
      {home + "** made by hand\n", 2, W, "comment line:", 0, 1},
      {home + "** one\n** two\n# three\n", 2, W, "comment lines 2 to 4", 0, 1},
      {home + "*ABC comment\n", 2, E, "reads it as a task line", 1, 1},
      {home + "\n" + point + "\n", 2, W, "empty line", 0, 1},
      {home + point +
           "\n\x1a"
           "3,52:10.500N\n",
       3, W, "after the DOS end-of-file", 0, 1},
      {home + point + "\n\x1a", 2, E, nullptr, 0, 0},
      {"", 1, E, "no line the instrument loads", 1, 0},
  };
  // The trace is cut to 120 characters so the 618-character case does not flood the output.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 120));
    expect_case(c);
  }
}

}  // namespace
}  // namespace kolvex::tp::testing
