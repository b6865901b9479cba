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

namespace kolvex {
namespace {

constexpr double kLargestShownDistance = 999.9;  // keeps the distance text at five characters
constexpr double kMinutesPerSecond = 0.0166667;
constexpr double kSecondsPerHour = 3600.0;

using Point = GroundPosition;

FlatEarthSolution solve_from_aircraft(Point target) {
  return flat_earth({navigator.aircraft_lat_min, navigator.aircraft_lon_min}, target);
}

// Coordinate texts are read by character positions: degrees, a separator, then either decimal
// minutes (the point two characters after the separator) or whole minutes, a separator and
// whole seconds. The longitude layout is the latitude's shifted by its third degree digit.
struct CoordinateLayout {
  std::size_t degree_digits;
  char positive_hemisphere;

  std::size_t minutes_at() const { return degree_digits + 1; }
  std::size_t point_at() const { return degree_digits + 3; }
  std::size_t seconds_at() const { return degree_digits + 4; }
};

constexpr CoordinateLayout kLatitudeLayout{2, 'N'};
constexpr CoordinateLayout kLongitudeLayout{3, 'E'};

// How a text tells its decimal form: the shown record's texts by a point anywhere, the target
// record's by a point right after the whole minutes.
enum class DecimalTest { point_anywhere, point_after_minutes };

// The characters [first, first + count) of text; those beyond its end are absent.
std::string_view characters(std::string_view text, std::size_t first, std::size_t count) {
  if (first >= text.size()) {
    return {};
  }
  return text.substr(first, count);
}

double read_degrees(std::string_view text, const CoordinateLayout& layout) {
  return read_number(characters(text, 0, layout.degree_digits));
}

double read_decimal_minutes(std::string_view text, const CoordinateLayout& layout) {
  return read_number(characters(text, layout.minutes_at(), 6));
}

double read_whole_minutes(std::string_view text, const CoordinateLayout& layout) {
  return read_number(characters(text, layout.minutes_at(), 2));
}

double read_seconds(std::string_view text, const CoordinateLayout& layout) {
  return read_number(characters(text, layout.seconds_at(), 2));
}

bool reads_positive(std::string_view text, const CoordinateLayout& layout) {
  return text.find(layout.positive_hemisphere) != std::string_view::npos;
}

bool has_decimal_minutes(std::string_view text, const CoordinateLayout& layout, DecimalTest test) {
  if (test == DecimalTest::point_anywhere) {
    return text.find('.') != std::string_view::npos;
  }
  return characters(text, layout.point_at(), 1) == ".";
}

// Minutes of arc, north and east positive.
double read_coordinate(std::string_view text, const CoordinateLayout& layout, DecimalTest test) {
  const double minutes =
      has_decimal_minutes(text, layout, test)
          ? read_decimal_minutes(text, layout)
          : read_whole_minutes(text, layout) + kMinutesPerSecond * read_seconds(text, layout);
  const double position = 60.0 * read_degrees(text, layout) + minutes;
  return reads_positive(text, layout) ? position : -position;
}

}  // namespace

double read_latitude_minutes(std::string_view text) {
  return read_coordinate(text, kLatitudeLayout, DecimalTest::point_anywhere);
}

double read_longitude_minutes(std::string_view text) {
  return read_coordinate(text, kLongitudeLayout, DecimalTest::point_anywhere);
}

const TurnpointRecord* record_at(int index) {
  if (index < 0 || index >= kStoreCapacity) {
    return nullptr;
  }
  return &turnpoint_store.records[index];
}

GroundPosition read_shown_position(std::string_view latitude, std::string_view longitude) {
  return {read_coordinate(latitude, kLatitudeLayout, DecimalTest::point_anywhere),
          read_coordinate(longitude, kLongitudeLayout, DecimalTest::point_anywhere)};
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
    target.lon_min =
        read_coordinate(record->longitude, kLongitudeLayout, DecimalTest::point_after_minutes);
    target.lat_min =
        read_coordinate(record->latitude, kLatitudeLayout, DecimalTest::point_after_minutes);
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
