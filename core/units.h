// The instrument's units and the host's: the factors every computation of the gauge uses, and
// that the emulator and tools use to speak the host's units.
#pragma once

namespace kolvex {

// The instrument's pi, to twelve decimals; bearings and distances follow from this value.
constexpr double kPi = 3.14159265359;
constexpr double kKmPerDegreeEast = 111.321;  // at the equator, shrinking with cos(latitude)
constexpr double kKmPerDegreeNorth = 111.15;
constexpr double kKmPerNauticalMile = 1.852;
constexpr double kMetresPerFoot = 0.3048;

// The host gives the aircraft's position in units of its own: latitude in minutes of arc times
// kLatitudeUnitsPerMinute, north positive; longitude in minutes east of Greenwich, from 0 up to
// a full turn, times kLongitudeUnitsPerMinute.
constexpr double kLatitudeUnitsPerMinute = 1852.175925953;
constexpr double kLongitudeUnitsPerMinute = 13031248921.78;
constexpr double kMinutesInFullTurn = 21600.0;
constexpr double kMinutesInHalfTurn = 10800.0;

}  // namespace kolvex
