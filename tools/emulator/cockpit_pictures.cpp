// The cockpit's pictures: the face as a PNG, and the map of the flight.
#include "tools/emulator/cockpit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/flat_earth.h"
#include "core/units.h"
#include "tools/emulator/cockpit_text.h"
#include "tools/emulator/flight_map.h"
#include "tools/emulator/scenario_player.h"
#include "tools/emulator/terminal_face.h"

namespace kolvex::emulator {

// Pictures come from the compose hook when one is set, otherwise from a FaceRenderer created at
// the first picture with the bitmap folder and the given or default font. pictures_ counts
// successful writes only.
bool Cockpit::render(const std::filesystem::path& png, std::string& error) {
  if (!options_.compose && !rendering_available()) {
    error = "this build cannot write pictures";
    return false;
  }
  if (renderer_ == nullptr) {
    // This is created at the first picture even when compose is set, though only the renderer path
    // below uses it.
    renderer_ = std::make_unique<FaceRenderer>(options_.bitmap_folder, options_.font_file.empty()
                                                                           ? default_font_path()
                                                                           : options_.font_file);
  }
  std::error_code failed;
  // A missing folder is reported before drawing; the non-throwing overload reports a failed check
  // the same way.
  if (png.has_parent_path() && !std::filesystem::is_directory(png.parent_path(), failed)) {
    error = "cannot write " + png.string() + ": there is no folder " + png.parent_path().string();
    return false;
  }
  if (options_.compose) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    // Either step fills error on failure, and the count is left as it was.
    if (!options_.compose(host_, rgba, width, height, error) ||
        !write_png(png, rgba, width, height, error)) {
      return false;
    }
    ++pictures_;
    return true;
  }
  if (!renderer_->render(host_, png, error)) {
    return false;
  }
  ++pictures_;
  return true;
}

// Every event becomes a mark, in order, numbered on the map as in the summary's list, at the place
// the aircraft was.
bool Cockpit::draw_map(const std::filesystem::path& png, const std::filesystem::path& turnpoints,
                       std::string& error) const {
  FlightMap map;
  map.title = flight_description();
  if (map.title.empty()) {
    // Without replayed frames the title falls back on the simulated time flown.
    map.title = "Flown in kolvex-sim, " + duration_text(clock_ms_);
  }
  for (const TrackPoint& point : track_) {
    map.track.emplace_back(point.lat, point.lon);
  }
  // Without a readable turnpoint file the map shows the flight alone.
  read_map_points(turnpoints, map.points, map.tasks);
  for (const Event& event : events_) {
    map.marks.push_back({event.lat, event.lon, event_time(event), event.text});
  }
  return draw_flight_map(map, png, error);
}

}  // namespace kolvex::emulator
