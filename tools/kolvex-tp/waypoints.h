// Waypoints as the converter reads them from a SeeYou ".cup" or a GPX file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvex::tp {

// SeeYou styles the converter tells apart: runways a glider lands on, and outlanding fields.
constexpr int kStyleWaypoint = 1;
constexpr int kStyleGrassAirfield = 2;
constexpr int kStyleOutlanding = 3;
constexpr int kStyleGlidingSite = 4;
constexpr int kStylePavedAirfield = 5;

struct Waypoint {
  int line = 0;          // where it stands in the source
  std::string name;      // UTF-8
  std::string code;      // UTF-8, may be empty
  std::int64_t lat = 0;  // thousandths of a minute of arc, north positive
  std::int64_t lon = 0;  // thousandths of a minute of arc, east positive
  bool has_elevation = false;
  double elevation_m = 0;
  int style = kStyleWaypoint;
  std::string frequency;    // UTF-8, may be empty
  std::string description;  // UTF-8, may be empty
};

struct SourceTask {
  int line = 0;
  std::string name;
  std::vector<std::string> points;  // waypoint names: take-off, start, turns, finish, landing
};

struct WaypointSource {
  std::vector<Waypoint> points;
  std::vector<SourceTask> tasks;
  std::vector<std::string> problems;  // "LINE: error: what was left out and why", or warning
};

// A SeeYou waypoint file (UTF-8 or Windows-1252).
void read_cup(std::string_view bytes, WaypointSource& source);

// The waypoints (wpt) of a GPX file. False, with the reason in `error` and the line it stands
// on in `error_line` (0 for none), when the XML cannot be read (or this build has no XML reader).
bool read_gpx(std::string_view bytes, WaypointSource& source, std::string& error, int& error_line);

// The fields of one ".cup" line: quoted or not, spaces around them dropped.
std::vector<std::string> split_cup_line(std::string_view line);

}  // namespace kolvex::tp
