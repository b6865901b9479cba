// The instrument's one reading of coordinate texts, by character positions.
#include "database/coordinates.h"

#include <gtest/gtest.h>

namespace kolvex {
namespace {

struct CoordinateCase {
  const char* text;
  double shown;   // read as the shown record's texts are: a point anywhere means decimal minutes
  double record;  // read as the target record's: only a point after the whole minutes does
};

TEST(Coordinates, LatitudesByCharacterPositions) {
  const CoordinateCase cases[] = {
      {"52:10.500N", 3130.5, 3130.5},
      {"52:10:30N", 3130.500001, 3130.500001},  // seconds at the instrument's 0.0166667
      {"52:10.500S", -3130.5, -3130.5},
      {"52:10.5N    ", 3130.5, 3130.5},
      {"52 10.500N", 3130.5, 3130.5},  // any separator
      // A point elsewhere: decimal minutes for the shown record, whole minutes and seconds
      // ("30") for the target record.
      {"05:10:30.5N", 310.0, 310.500001},
      // One degree digit: the layout is read as it stands, minutes from the wrong places.
      {"5:10.500N", 300.5, 300.0},
      {"52:10.500n", -3130.5, -3130.5},  // only a capital N is north
      {"", -0.0, -0.0},
  };
  for (const CoordinateCase& c : cases) {
    EXPECT_NEAR(read_latitude_minutes(c.text), c.shown, 1e-9) << c.text;
    EXPECT_NEAR(read_record_latitude_minutes(c.text), c.record, 1e-9) << c.text;
  }
}

TEST(Coordinates, LongitudesAreShiftedByTheThirdDegreeDigit) {
  const CoordinateCase cases[] = {
      {"005:34.567E", 334.567, 334.567},
      {"005:34.567W", -334.567, -334.567},
      {"179:59:59E", 10799.9833353, 10799.9833353},
      // Two degree digits in a longitude: "05:" is the degrees, "4.567E" the decimal minutes,
      // or "4." the whole minutes and "67" the seconds.
      {"05:34.567E", 304.567, 304.0 + 0.0166667 * 67},
  };
  for (const CoordinateCase& c : cases) {
    EXPECT_NEAR(read_longitude_minutes(c.text), c.shown, 1e-9) << c.text;
    EXPECT_NEAR(read_record_longitude_minutes(c.text), c.record, 1e-9) << c.text;
  }
}

}  // namespace
}  // namespace kolvex
