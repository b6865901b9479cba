// Texts and readings the cockpit's parts share: durations, positions and numbers as the cockpit
// prints them, and the target as the companion file names it.
#pragma once

#include <cstdint>
#include <string>

namespace kolvex::emulator {

// The instrument measures every two whole seconds, the first time two seconds after switch-on.
inline constexpr std::int64_t kFirstMeasurementMs = 2000;

// How far from the replayed flight a turnpoint file's points may all lie before the summary
// asks whether it is the file for the flight's region.
inline constexpr double kFarFromFlightKm = 50;

// hh:mm:ss of a duration in milliseconds.
std::string duration_text(std::int64_t ms);
// A position in decimal degrees, as the summary prints it.
std::string position_text(double lat, double lon);
// A number with no more digits than it needs.
std::string format_number(double value);
// The target's name and position in decimal degrees from KOLVEX.TGT; false when it names none.
bool target_in_file(std::string& name, double& lat_deg, double& lon_deg);

}  // namespace kolvex::emulator
