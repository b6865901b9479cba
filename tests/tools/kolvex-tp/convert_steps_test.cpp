// convert's steps on their own: the home point taken from --home or from the points.
#include <optional>

#include "tests/tools/kolvex-tp/tp_test_support.h"
#include "tools/kolvex-tp/convert_steps.h"

namespace kolvex::tp::testing {
namespace {

using conversion::find_home;

// Sets only name, code and style; every other field of the Waypoint keeps its default.
Waypoint waypoint(std::string name, std::string code, int style) {
  Waypoint point;
  point.name = std::move(name);
  point.code = std::move(code);
  point.style = style;
  return point;
}

// Expected results: an empty --home picks index 2, Birdham Airfield, the only point with a runway
// style. "CROWFIELD" and "birdham" show that names match whatever their case. "crow" is Crow
// Tower's code and wins over Crowfield, whose name also holds it. "cro" matches two names and
// gives a message with no result. "Glider" matches nothing.
TEST(ConvertSteps, HomeIsThePointNamedOrCodedElseTheOnlyNameHoldingItElseTheFirstRunway) {
  const std::vector<Waypoint> points = {waypoint("Crow Tower", "CROW", kStyleWaypoint),
                                        waypoint("Crowfield", "CF", kStyleOutlanding),
                                        waypoint("Birdham Airfield", "BA", kStyleGrassAirfield),
                                        waypoint("Mill", "M1", kStyleWaypoint)};
  const struct {
    std::string wanted;
    std::optional<std::size_t> home;
    std::string message;
  } cases[] = {
      {"", 2, ""},
      {"CROWFIELD", 1, ""},
      {"crow", 0, ""},  // the code, before the names holding it
      {"birdham", 2, ""},
      {"m1", 3, ""},
      {"cro", std::nullopt,
       "kolvex-tp: --home 'cro' names more than one point: Crow Tower, Crowfield\n"},
      {"Glider", std::nullopt, "kolvex-tp: --home 'Glider' names no point of in.cup\n"},
  };
  // Messages start empty for each case, so each expected message must be the whole output of that
  // one call.
  for (const auto& c : cases) {
    std::string messages;
    EXPECT_EQ(find_home(points, c.wanted, "in.cup", messages), c.home) << c.wanted;
    EXPECT_EQ(messages, c.message) << c.wanted;
  }
  std::string messages;
  // With neither Crowfield nor Birdham in the list, no point has a runway style, and the first
  // point, index 0, becomes the home.
  EXPECT_EQ(find_home({points[0], points[3]}, "", "in.cup", messages), 0u);
}

}  // namespace
}  // namespace kolvex::tp::testing
