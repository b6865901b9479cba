// The points and tasks of a turnpoint file for the flight map and the replay summary, as the
// instrument holds them after loading the file: its records (task lines aside), their positions
// as the instrument reads them, and its task lookup's points. The file is read into a store and
// table of the reader's own: neither the module the emulator drives nor the gauge core linked into
// the program is touched.
#pragma once

#include <filesystem>
#include <vector>

#include "tools/emulator/flight_map.h"

namespace kolvex::emulator {

bool read_instrument_points(const std::filesystem::path& file, std::vector<MapPoint>& points,
                            std::vector<MapTask>& tasks);

}  // namespace kolvex::emulator
