// The aircraft's position, altitude and wind as the host reports them, converted and put into
// the readout texts.
//
// Reads: host variables 71, 72, 73, 335, 343, 344; navigator.units (wind). Writes:
// readouts.latitude_text, longitude_text, altitude_text, wind_speed_text, wind_direction_text
// (and the scratch degrees_text, minutes_text). The aircraft's position and the units setting
// go into the instrument's state through update_position_readouts (cycle/).
#pragma once

#include "core/flat_earth.h"

namespace kolvex {

// One reading of the host's position, altitude and units setting.
struct AircraftReading {
  GroundPosition position;  // minutes of arc, north and east positive
  double latitude;          // the host's latitude value, as read
  double longitude_min;     // minutes east, 0 up to a full turn
  double altitude_m;
  int units;  // the units setting, truncated to a whole number
};

AircraftReading read_aircraft();

// The latitude, longitude and altitude texts of a reading.
void show_position_readouts(const AircraftReading& reading);

// The wind texts, in the unit navigator.units asks for.
void update_wind_readouts();

}  // namespace kolvex
