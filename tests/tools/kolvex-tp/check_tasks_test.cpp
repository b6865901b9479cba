// check: task lines the instrument cannot fly as written.
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;
// Home at 52:00 N 10:00 E, point 2 half a degree north: 55.575 km as the instrument measures.
const std::string points = std::string(kHomeLine) +
                           "2,52:30.000N,010:00.000E,100M,T,North,\n"
                           "1234,52:30.000N,010:00.000E,100M,T,Same,\n";

TEST(CheckTasks, ReportsTaskPointsTheInstrumentCannotFly) {
  const CheckCase cases[] = {
      {points + "A0,1,0\nA1,2,55.6\nA2,1,55.6\n", 4, E, nullptr, 0, 0},
      {points + "A0,1,0\nA1,9,55.6\n", 5, E, "no turnpoint has the code '9'", 1, 0},
      {points + "A0,1,0\nA1,2\n", 5, E, "no leg distance", 1, 0},
      {points + "A0,1,0\nA1,2,far\n", 5, E, "not a number", 1, 0},
      {points + "A0,1,0\nA1,2,50\n", 5, E, "differs from the 55.6 km", 1, 0},
      {points + "A0,1,0\nA1,2,55.65\n", 5, E, nullptr, 0, 0},
      {points + "A0,1,0\nA1,2,55.6\nA3,1,55.6\n", 6, E, "has no point 2", 1, 0},
      {points + "A1,2,0\n", 4, E, "has no point 0", 1, 0},
      {points + "A0,1,0\nA10,1,0\nA1,2,55.6\n", 6, E, "A1 is never flown", 1, 0},
      {points + "A0,1,0\nA1,2,55.6\nA1,1,55.6\n", 6, E, "A1 is never flown", 1, 0},
      {points + "A0,1,0\nA01,2,55.6\n", 5, E, "not a task letter", 1, 0},
      {points + "A0,1,0\nA1,12345,55.6\n", 5, W, "compared by its first four", 0, 1},
      {points + "A0,1,0\nA1,2,000055.60\n", 5, E, "longer than 7 characters", 1, 0},
      {points + "2,52:30.000N,010:00.000E,100M,T,Other,\n", 4, W, "tasks use line 2", 0, 1},
  };
  // Each row is checked in turn, and the trace prints the file with its task lines.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.file);
    expect_case(c);
  }
}

}  // namespace
}  // namespace kolvex::tp::testing
