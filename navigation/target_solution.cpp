#include "navigation/target_solution.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/flat_earth.h"
#include "core/navigator_state.h"
#include "core/read_number.h"
#include "core/units.h"
#include "core/whole_number.h"
#include "database/coordinates.h"

namespace kolvex {
namespace {

constexpr double kLargestShownDistance = 999.9;  // keeps the distance text at five characters
constexpr double kSecondsPerHour = 3600.0;

using Point = GroundPosition;

FlatEarthSolution solve_from_aircraft(Point target) {
  return flat_earth({navigator.aircraft_lat_min, navigator.aircraft_lon_min}, target);
}

}  // namespace

const TurnpointRecord* record_at(int index) {
  if (index < 0 || index >= kStoreCapacity) {
    return nullptr;
  }
  return &turnpoint_store.records[index];
}

GroundPosition read_shown_position(std::string_view latitude, std::string_view longitude) {
  return {read_latitude_minutes(latitude), read_longitude_minutes(longitude)};
}

TargetSolution solve_to_position(GroundPosition position) {
  const FlatEarthSolution solution = solve_from_aircraft(position);
  return {solution.distance_km, solution.bearing_deg};
}

TargetSolution solve_shown_record() {
  return solve_to_position(read_shown_position(target_fields.latitude, target_fields.longitude));
}

void show_target_solution(const TargetSolution& solution, int units) {
  double shown = solution.distance_km;
  if (units == kUnitsNauticalMilesFeetKnots) {
    shown /= kKmPerNauticalMile;
  }
  if (shown > kLargestShownDistance) {
    shown = kLargestShownDistance;
  }
  readouts.distance_text.assign_format("%5.1f", shown);
  readouts.bearing_text.assign_format("%03.0f", solution.bearing_deg);
}

TargetRecordSolution solve_record_at(int index) {
  // An index outside the store names no record; the solution then points at latitude 0,
  // longitude 0 rather than reading past the store.
  Point target{0.0, 0.0};
  if (const TurnpointRecord* record = record_at(index)) {
    target.lon_min = read_record_longitude_minutes(record->longitude);
    target.lat_min = read_record_latitude_minutes(record->latitude);
  }
  return {target, solve_from_aircraft(target)};
}

TrackSolution measure_track(GroundPosition previous, GroundPosition current, double elapsed_s) {
  const FlatEarthSolution solution =
      solve_flat_earth(previous, current, mid_latitude_deg(current, previous));
  // A zero interval gives an infinite or undefined (NaN) speed, never a trap; the update
  // cycle only measures after two or more seconds.
  return {solution.bearing_deg, solution.distance_km,
          (kSecondsPerHour / elapsed_s) * solution.distance_km};
}

void show_track(double track) {
  readouts.track_text.assign_format("%03.0f", track);
}

int steering_frame(double track, double bearing) {
  // Whole degrees; a value with no integer part in range (NaN, huge) comes out as INT_MIN,
  // and the difference is taken in 64 bits so that it cannot overflow.
  std::int64_t diff = truncate_to_int(track) - std::int64_t{truncate_to_int(bearing)};
  // Positive: tracking right of the target.
  if (diff < -180) {
    diff += 360;
  }
  if (diff > 180) {
    diff -= 360;
  }
  if (diff > 25) {
    return 1;
  }
  if (diff > 15) {
    return 2;
  }
  if (diff > 10) {
    return 3;
  }
  if (diff > 5) {
    return 4;
  }
  if (diff >= -5) {
    return 5;
  }
  if (diff >= -10) {
    return 6;
  }
  if (diff >= -15) {
    return 7;
  }
  if (diff >= -25) {
    return 8;
  }
  return 9;
}

}  // namespace kolvex
