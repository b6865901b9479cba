/*
 * Reads the aircraft's position, altitude, units setting and wind from host variables and turns
 * them into fixed-width readout texts for the position and wind pages. read_aircraft converts the
 * raw host values to minutes of arc. show_position_readouts formats those minutes through
 * compose_position, which uses readouts.degrees_text and minutes_text as scratch.
 */
#include "navigation/readouts.h"

#include <cmath>

#include "core/navigator_state.h"
#include "core/state_values.h"
#include "core/units.h"
#include "core/whole_number.h"
#include "host/services.h"

namespace kolvex {
namespace {

constexpr double kAltitudeLimit = 99999.0;

// Composes «ddd:mm.mm H» from whole degrees and minutes, carrying minutes that would show as
// 60.00 into the degrees.
template <std::size_t N>
void compose_position(FixedText<N>& text, double degrees, double minutes, char hemisphere) {
  // With %05.2f, minutes above 59.99 would print as 60.00, so 45 degrees and 59.996 minutes
  // becomes 46:00.00 instead. A finished text looks like " 45:07.50 N".
  if (minutes > 59.99) {
    minutes = 0.0;
    degrees += 1.0;
  }
  // Degrees outside the int range (only absurd host values give them) print as the number
  // they are; "%3.0f" of an integral value is what "%3d" gives.
  if (fits_int(degrees)) {
    readouts.degrees_text.assign_format("%3d", static_cast<int>(degrees));
  } else {
    readouts.degrees_text.assign_format("%3.0f", degrees);
  }
  readouts.minutes_text.assign_format("%05.2f", minutes);
  text.assign(readouts.degrees_text);
  text.append(':');
  text.append(readouts.minutes_text);
  text.append(' ');
  text.append(hemisphere);
}

}  // namespace

AircraftReading read_aircraft() {
  AircraftReading reading{};
  reading.latitude = lookup_host_var(HostVar::latitude);
  reading.position.lat_min = reading.latitude / kLatitudeUnitsPerMinute;
  reading.longitude_min = lookup_host_var(HostVar::longitude) / kLongitudeUnitsPerMinute;
  // Readings at or past half a turn become negative minutes, the distance short of a full turn, so
  // west is negative.
  reading.position.lon_min = reading.longitude_min < kMinutesInHalfTurn
                                 ? reading.longitude_min
                                 : -(kMinutesInFullTurn - reading.longitude_min);
  reading.altitude_m = lookup_host_var(HostVar::altitude);
  reading.units = truncate_to_int(lookup_host_var(HostVar::units));
  return reading;
}

void show_position_readouts(const AircraftReading& reading) {
  const char north_south = reading.latitude >= 0.0 ? 'N' : 'S';
  const double lat_abs = magnitude(reading.position.lat_min);
  const double lat_degrees = std::trunc(lat_abs / 60.0);
  compose_position(readouts.latitude_text, lat_degrees, lat_abs - 60.0 * lat_degrees, north_south);

  const double longitude = reading.longitude_min;
  double lon_degrees = std::trunc(longitude / 60.0);
  double lon_minutes = longitude - 60.0 * lon_degrees;
  char east_west = 'E';
  // A longitude of 200 degrees 15 minutes east shows as 159:45.00 W. An exact 200:00 gives 60
  // minutes, which compose_position carries to 160:00.00 W.
  if (!(lon_degrees < 180.0)) {
    east_west = 'W';
    lon_degrees = 359.0 - lon_degrees;
    lon_minutes = 60.0 - lon_minutes;
  }
  compose_position(readouts.longitude_text, lon_degrees, lon_minutes, east_west);

  double altitude = reading.altitude_m;
  const bool feet =
      reading.units == kUnitsNauticalMilesFeetKnots || reading.units == kUnitsKilometresFeet;
  if (feet) {
    altitude /= kMetresPerFoot;
  }
  // The cap keeps %5.0f at five digits or fewer, so 120000 shows as 99999.
  if (altitude > kAltitudeLimit) {
    altitude = kAltitudeLimit;
  }
  readouts.altitude_text.assign("    ");
  readouts.altitude_text.append_format("%5.0f", altitude);
  if (feet) {
    readouts.altitude_text.append(" ft");
  } else if (reading.units == kUnitsKilometresMetres) {
    readouts.altitude_text.append(" m");
  }
}

void update_wind_readouts() {
  double speed = lookup_host_var(HostVar::wind_speed);
  // The host speed is scaled by kKmPerNauticalMile for every units setting except nautical miles,
  // feet and knots.
  if (navigator.units != kUnitsNauticalMilesFeetKnots) {
    speed *= kKmPerNauticalMile;
  }
  readouts.wind_speed_text.assign_format("%4.0f", speed);
  readouts.wind_direction_text.assign_format("%4.0f", lookup_host_var(HostVar::wind_direction));
}

}  // namespace kolvex
