#include "database/coordinates.h"

#include <algorithm>
#include <cstddef>

#include "core/read_number.h"

namespace kolvex {
namespace {

constexpr double kMinutesPerSecond = 0.0166667;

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
  return std::string_view(text.data() + first, std::min(count, text.size() - first));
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

double read_record_latitude_minutes(std::string_view text) {
  return read_coordinate(text, kLatitudeLayout, DecimalTest::point_after_minutes);
}

double read_record_longitude_minutes(std::string_view text) {
  return read_coordinate(text, kLongitudeLayout, DecimalTest::point_after_minutes);
}

}  // namespace kolvex
