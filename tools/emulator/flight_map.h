// kolvex-sim --map: the flight drawn as a map (PNG through cairo): the track, the turnpoints of
// the turnpoint file within the flown area with their names, the task legs, and what the
// instrument showed, marked where the aircraft was.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kolvex::emulator {

struct MapPoint {
  std::string code;  // as in the file, cut to 4 characters
  std::string name;  // as the instrument shows it: 12 characters at most, trailing blanks cut
  double lat = 0;    // decimal degrees, north positive
  double lon = 0;    // decimal degrees, east positive
  bool turnpoint = false;
  bool landing = false;
  bool home = false;
};

struct MapTask {
  char letter = 'A';
  std::vector<std::size_t> points;  // indexes into the points, from point 0 on
};

struct MapMark {
  double lat = 0;
  double lon = 0;
  std::string when;  // the time shown beside the mark
  std::string text;
};

struct FlightMap {
  std::string title;
  std::vector<std::pair<double, double>> track;  // latitude, longitude
  std::vector<MapPoint> points;
  std::vector<MapTask> tasks;
  std::vector<MapMark> marks;
};

// Reads the points and tasks of a turnpoint file; false when the file cannot be read. The
// emulator reaches the gauge only through the module it drives, so the program gives it the
// reader: kolvex-sim's reads with the instrument's own loader and task lookup.
using TurnpointReader = bool (*)(const std::filesystem::path& file, std::vector<MapPoint>& points,
                                 std::vector<MapTask>& tasks);
void set_turnpoint_reader(TurnpointReader reader);

// The points and tasks of a turnpoint file through the reader set; none while no reader is set.
bool read_map_points(const std::filesystem::path& file, std::vector<MapPoint>& points,
                     std::vector<MapTask>& tasks);

// Whether this build can draw maps (not in the Windows builds).
bool mapping_available();

// Draws the map into a PNG file; false with the reason in error.
bool draw_flight_map(const FlightMap& map, const std::filesystem::path& png, std::string& error);

}  // namespace kolvex::emulator
