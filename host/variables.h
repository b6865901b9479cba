// The host variables the instrument reads, by the ids the host knows them by.
#pragma once

namespace kolvex {

enum class HostVar : int {
  unused_61 = 61,
  altitude = 73,  // metres
  unused_65 = 65,
  latitude = 71,   // host position units (core/units.h)
  longitude = 72,  // host position units (core/units.h)
  wind_speed = 343,
  wind_direction = 344,
  units = 335,  // the host's units setting
};

}  // namespace kolvex
