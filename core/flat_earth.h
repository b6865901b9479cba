// The instrument's one geometry: distance and bearing between two positions by the flat-earth
// rule, with the constants of core/units.h. The target solution, the distance list, the
// emulator's flights and the benchmarks all measure with it. Reads and writes no state.
#pragma once

#include <cmath>

#include "core/units.h"

namespace kolvex {

// A position in minutes of arc, north and east positive.
struct GroundPosition {
  double lat_min;
  double lon_min;
};

struct FlatEarthSolution {
  double distance_km;
  double bearing_deg;  // 0 is north, 90 east; 0 up to 360
};

// 0 up to (not including) 360. Adding 0.0 turns a negative zero into a plain zero, so that a
// bearing straight north never shows as "-00".
inline double normalized_direction(double degrees) {
  if (degrees < 0.0) {
    degrees += 360.0;
  }
  if (degrees >= 360.0) {  // only a direction a hair west of north rounds up to 360
    degrees -= 360.0;
  }
  return degrees + 0.0;
}

// Half way from `side`'s latitude to `other`'s, in degrees. The order of the two is part of the
// result's last bits: the target solution starts from the aircraft, the track from the newer fix.
inline double mid_latitude_deg(GroundPosition side, GroundPosition other) {
  const double side_lat = side.lat_min / 60.0;
  const double other_lat = other.lat_min / 60.0;
  return side_lat + (other_lat - side_lat) / 2.0;
}

// East and north offsets in km over the mid-latitude, measured from `from` to `to`. The
// longitude difference is taken as it is, so the 180° meridian is crossed the long way round.
inline FlatEarthSolution solve_flat_earth(GroundPosition from, GroundPosition to,
                                          double mid_lat_deg) {
  const double from_lat = from.lat_min / 60.0;
  const double from_lon = from.lon_min / 60.0;
  const double to_lat = to.lat_min / 60.0;
  const double to_lon = to.lon_min / 60.0;
  const double mid_lat_rad = mid_lat_deg * ((2.0 * kPi) / 360.0);
  const double east_km = (std::cos(mid_lat_rad) * (to_lon - from_lon)) * kKmPerDegreeEast;
  const double north_km = (to_lat - from_lat) * kKmPerDegreeNorth;
  const double distance = std::sqrt(east_km * east_km + north_km * north_km);
  const double direction = (std::atan2(east_km, north_km) * 360.0) / (2.0 * kPi);
  return {distance, normalized_direction(direction)};
}

// From `from` to `to`, over the latitude half way from `from`.
inline FlatEarthSolution flat_earth(GroundPosition from, GroundPosition to) {
  return solve_flat_earth(from, to, mid_latitude_deg(from, to));
}

}  // namespace kolvex
