/*
 * Draws a flight as a PNG map with cairo: the flown track, the turnpoints and the tasks that touch
 * the flown area, numbered marks for the instrument's events, a grid with its values, a scale bar,
 * and the list of events under the map. Turnpoints and tasks come only through the reader handed
 * to set_turnpoint_reader, so read_map_points fails until one is set. lay_out first fixes the
 * area, projection and picture size from the track and the tasks; draw_flight_map then paints the
 * layers in order, the map's own ones clipped to its rectangle, and the edges and list outside it.
 * A Windows build draws no maps.
 */
#include "tools/emulator/flight_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <tuple>

#if !defined(_WIN32)
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

#include "core/units.h"

namespace kolvex::emulator {
namespace {

// The one reader every read_map_points call uses; null until set_turnpoint_reader runs.
TurnpointReader turnpoint_reader = nullptr;

}  // namespace

void set_turnpoint_reader(TurnpointReader reader) {
  turnpoint_reader = reader;
}

bool read_map_points(const std::filesystem::path& file, std::vector<MapPoint>& points,
                     std::vector<MapTask>& tasks) {
  // Cleared first, so on false both lists are empty, even when the reader itself fails after
  // adding points.
  points.clear();
  tasks.clear();
  return turnpoint_reader != nullptr && turnpoint_reader(file, points, tasks);
}

#if defined(_WIN32)

bool mapping_available() {
  return false;
}

// Always fails, so a Windows caller gets a reason naming the picture instead of a map.
bool draw_flight_map(const FlightMap&, const std::filesystem::path& png, std::string& error) {
  error = "maps cannot be drawn by this build: " + png.string();
  return false;
}

#else

bool mapping_available() {
  return true;
}

namespace {

struct Colour {
  double r, g, b;
};

constexpr Colour kPaper{0.97, 0.96, 0.93};
constexpr Colour kGrid{0.82, 0.81, 0.77};
constexpr Colour kInk{0.12, 0.12, 0.12};
constexpr Colour kTrack{0.12, 0.37, 0.75};
constexpr Colour kTaskColours[] = {{0.80, 0.15, 0.15},
                                   {0.55, 0.20, 0.65},
                                   {0.10, 0.55, 0.45},
                                   {0.85, 0.45, 0.05},
                                   {0.35, 0.35, 0.35}};
constexpr Colour kLanding{0.15, 0.55, 0.20};

// rfind(prefix, 0) == 0 tests whether the text starts with the prefix; any other text is drawn in
// ink.
Colour mark_colour(const std::string& text) {
  if (text.rfind("Arrival!", 0) == 0) {
    return {0.85, 0.10, 0.10};
  }
  if (text.rfind("Close To", 0) == 0) {
    return {0.95, 0.55, 0.05};
  }
  if (text.rfind("GO", 0) == 0) {
    return {0.50, 0.20, 0.70};
  }
  return kInk;
}

// The area the map shows, in degrees, and how it lies on the picture.
struct Frame {
  double south, north, west, east;
  double scale;  // pixels per degree of latitude
  double cos_lat;
  double left, top;
  // An equirectangular projection with longitude shrunk by the cosine of the middle latitude: at
  // 60 degrees, where the cosine is 0.5, a degree of longitude takes half the pixels of a degree
  // of latitude.
  double x(double lon) const { return left + (lon - west) * cos_lat * scale; }
  // Latitude grows upwards, so y counts down from the north edge.
  double y(double lat) const { return top + (north - lat) * scale; }
};

void set(cairo_t* cr, Colour c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Text with a pale halo so that it reads over lines.
void label(cairo_t* cr, double x, double y, const std::string& text, Colour colour, double size,
           bool bold = false) {
  // The text's outline is stroked 3 px wide in nearly opaque paper colour first, then the text is
  // drawn over it; the second move_to is needed because the stroke clears the current path and
  // point.
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, text.c_str());
  set(cr, kPaper, 0.9);
  cairo_set_line_width(cr, 3);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_move_to(cr, x, y);
  set(cr, colour);
  cairo_show_text(cr, text.c_str());
}

double text_width(cairo_t* cr, const std::string& text, double size) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // x_advance is measured at normal weight, so a bold label of the same text comes out a little
  // wider than this.
  return extents.x_advance;
}

std::string angle_text(double degrees, char positive, char negative) {
  // Rounding to whole minutes comes first, so 0.51 degrees is 30.6 minutes, shown as 0°31'; 59.6
  // minutes becomes the next whole degree. The letter follows the sign of the unrounded value.
  const double minutes_total = std::round(std::fabs(degrees) * 60);
  char text[32];
  std::snprintf(text, sizeof text, "%d\u00b0%02d'%c", static_cast<int>(minutes_total / 60),
                static_cast<int>(std::fmod(minutes_total, 60)), degrees < 0 ? negative : positive);
  return text;
}

// A round step of about a fifth of the span: 1, 2 or 5 times a power of ten, or in minutes of
// arc below a degree.
double grid_step(double span) {
  // The first step that leaves at most six gaps across the span wins: a span of 0.7 degrees gives
  // 4.2 gaps at 10 minutes and so 10'. Spans above 30 degrees fall through to 10.
  static constexpr double kSteps[] = {1.0 / 60, 2.0 / 60, 5.0 / 60, 10.0 / 60, 0.25, 0.5, 1, 2, 5};
  for (const double step : kSteps) {
    if (span / step <= 6) {
      return step;
    }
  }
  return 10;
}

}  // namespace

namespace {

constexpr double kDrawingPi = 3.14159265358979;
// Pixel sizes: the margin beside the map, the band for the title, and the height of one line of
// the event list.
constexpr int kMargin = 50;
constexpr int kTitle = 40;
constexpr int kLine = 20;

// The margin is in degrees; 0 keeps a point strictly inside the area.
bool in_area(const Frame& area, double lat, double lon, double margin) {
  return lat >= area.south - margin && lat <= area.north + margin && lon >= area.west - margin &&
         lon <= area.east + margin;
}

void include(Frame& f, double lat, double lon) {
  f.south = std::min(f.south, lat);
  f.north = std::max(f.north, lat);
  f.west = std::min(f.west, lon);
  f.east = std::max(f.east, lon);
}

// The picture's layout: the area shown, its projection, the map's size and the picture's.
struct MapLayout {
  // South and north start inverted, and west and east too, so the first include sets both bounds;
  // cos_lat and scale are set later in lay_out.
  Frame f{90, -90, 180, -180, 0, 1, 0, 0};
  std::vector<const MapTask*> tasks;  // the tasks that touch the flown area, drawn whole
  int map_w = 0;
  int map_h = 0;
  int width = 0;
  int height = 0;
  double step = 1;  // of the grid, in degrees
};

MapLayout lay_out(const FlightMap& map) {
  MapLayout layout;
  Frame& f = layout.f;
  for (const auto& [lat, lon] : map.track) {
    include(f, lat, lon);
  }
  // The flown area is copied before tasks widen the frame, so each task is tested against the
  // track alone, with 0.02 degrees to spare, and one task's points cannot pull in another task.
  const Frame flown = f;
  for (const MapTask& task : map.tasks) {
    const bool touches = std::any_of(task.points.begin(), task.points.end(), [&](std::size_t i) {
      return in_area(flown, map.points[i].lat, map.points[i].lon, 0.02);
    });
    if (touches) {
      layout.tasks.push_back(&task);
      for (const std::size_t i : task.points) {
        include(f, map.points[i].lat, map.points[i].lon);
      }
    }
  }
  // A little room around everything, and at least about 2 km across.
  const double pad = std::max({(f.north - f.south) * 0.06, (f.east - f.west) * 0.06, 0.01});
  f.south -= pad;
  f.north += pad;
  f.west -= pad;
  f.east += pad;
  f.cos_lat = std::cos((f.south + f.north) / 2 * kDrawingPi / 180);
  constexpr double kMapWidth = 1000;
  constexpr double kMapHeight = 800;
  const double span_x = (f.east - f.west) * f.cos_lat;
  const double span_y = f.north - f.south;
  // The tighter of the two fits wins, so one side fills its 1000 or 800 pixels: spans of 0.5 by
  // 0.3 degrees give min(2000, 2666) = 2000 px a degree and a map of 1000 by 600.
  f.scale = std::min(kMapWidth / span_x, kMapHeight / span_y);
  layout.map_w = static_cast<int>(std::ceil(span_x * f.scale));
  layout.map_h = static_cast<int>(std::ceil(span_y * f.scale));
  // Never narrower than 640 px; the height adds the title band and a 10 px gap, the map, 40 px for
  // the grid labels and the list's heading, 20 px a mark and 20 px at the bottom, the same offsets
  // draw_event_list uses.
  layout.width = std::max(layout.map_w + 2 * kMargin, 640);
  layout.height = kTitle + 10 + layout.map_h + 40 + kLine * static_cast<int>(map.marks.size()) + 20;
  f.left = (layout.width - layout.map_w) / 2.0;
  f.top = kTitle + 10;
  // Chosen from the larger of the latitude span and the unshrunk longitude span, so both
  // directions share one step.
  layout.step = grid_step(std::max(span_y, f.east - f.west));
  return layout;
}

// Lines of latitude and longitude.
void draw_grid(cairo_t* cr, const MapLayout& layout) {
  const Frame& f = layout.f;
  cairo_set_line_width(cr, 1);
  set(cr, kGrid);
  // Starts at the first multiple of the step at or north of the south edge, so grid lines fall on
  // round values.
  for (double lat = std::ceil(f.south / layout.step) * layout.step; lat <= f.north;
       lat += layout.step) {
    cairo_move_to(cr, f.left, f.y(lat));
    cairo_line_to(cr, f.left + layout.map_w, f.y(lat));
  }
  for (double lon = std::ceil(f.west / layout.step) * layout.step; lon <= f.east;
       lon += layout.step) {
    cairo_move_to(cr, f.x(lon), f.top);
    cairo_line_to(cr, f.x(lon), f.top + layout.map_h);
  }
  // All grid lines go into one path and are stroked once.
  cairo_stroke(cr);
}

// Task legs, dashed, each task in its colour, its letter at the first leg's middle.
void draw_task_legs(cairo_t* cr, const FlightMap& map, const MapLayout& layout) {
  const Frame& f = layout.f;
  for (std::size_t t = 0; t < layout.tasks.size(); ++t) {
    // After five tasks the colours start over.
    const Colour colour = kTaskColours[t % std::size(kTaskColours)];
    const MapTask& task = *layout.tasks[t];
    const double dash[] = {10, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2.5);
    set(cr, colour);
    // A leg flown back the way it came is drawn once: two dashed lines over each other would
    // fill each other's gaps.
    std::vector<std::pair<std::size_t, std::size_t> > drawn;
    for (std::size_t i = 1; i < task.points.size(); ++i) {
      const std::size_t from = task.points[i - 1];
      const std::size_t to = task.points[i];
      if (std::find(drawn.begin(), drawn.end(), std::pair{to, from}) != drawn.end()) {
        continue;
      }
      drawn.emplace_back(from, to);
      cairo_move_to(cr, f.x(map.points[from].lon), f.y(map.points[from].lat));
      cairo_line_to(cr, f.x(map.points[to].lon), f.y(map.points[to].lat));
      cairo_stroke(cr);
    }
    // The dash pattern is cleared before the label and before any later layer strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
    const MapPoint& a = map.points[task.points[0]];
    const MapPoint& b = map.points[task.points[1]];
    // The task's letter sits 6 px right of and above the middle of its first leg.
    label(cr, (f.x(a.lon) + f.x(b.lon)) / 2 + 6, (f.y(a.lat) + f.y(b.lat)) / 2 - 6,
          std::string("Task ") + task.letter, colour, 13, true);
  }
}

void draw_track(cairo_t* cr, const FlightMap& map, const Frame& f) {
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  set(cr, kTrack);
  for (std::size_t i = 0; i < map.track.size(); ++i) {
    (i == 0 ? cairo_move_to : cairo_line_to)(cr, f.x(map.track[i].second), f.y(map.track[i].first));
  }
  cairo_stroke(cr);
}

// The turnpoints within the area: a triangle for a turnpoint, a disc for a landing place, both
// for a point that is both; the home point drawn larger.
void draw_points(cairo_t* cr, const FlightMap& map, const Frame& f) {
  for (const MapPoint& p : map.points) {
    // Only points inside the padded frame are drawn; points of tasks that do not touch the flight
    // are left off.
    if (!in_area(f, p.lat, p.lon, 0)) {
      continue;
    }
    const double x = f.x(p.lon);
    const double y = f.y(p.lat);
    // The home point is drawn with radius 7 instead of 5, and its name in bold.
    const double r = p.home ? 7 : 5;
    if (p.landing) {
      cairo_arc(cr, x, y, r, 0, 2 * kDrawingPi);
      set(cr, kLanding);
      cairo_fill(cr);
    }
    // A point marked neither turnpoint nor landing place still gets a triangle, so every point
    // drawn gets a shape.
    if (p.turnpoint || !p.landing) {
      cairo_move_to(cr, x, y - r - 2);
      cairo_line_to(cr, x + r + 1, y + r - 1);
      cairo_line_to(cr, x - r - 1, y + r - 1);
      cairo_close_path(cr);
      set(cr, kInk);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    label(cr, x + r + 5, y + 4, p.name, kInk, 12, p.home);
  }
}

// Start and end of the track, and the instrument's events, numbered as in the list below.
void draw_marks(cairo_t* cr, const FlightMap& map, const Frame& f) {
  // front and back need a non-empty track, which draw_flight_map checks before any drawing.
  const auto& start = map.track.front();
  const auto& end = map.track.back();
  // The start's label above its mark, the end's below, so that a flight home shows both.
  for (const auto& [point, text, dy] :
       {std::tuple{start, "start", -9.0}, std::tuple{end, "end", 19.0}}) {
    cairo_rectangle(cr, f.x(point.second) - 4, f.y(point.first) - 4, 8, 8);
    set(cr, kTrack);
    cairo_fill(cr);
    // Each label is centred on its mark by measuring the text first.
    label(cr, f.x(point.second) - text_width(cr, text, 11) / 2, f.y(point.first) + dy, text, kTrack,
          11);
  }
  for (std::size_t i = 0; i < map.marks.size(); ++i) {
    const MapMark& mark = map.marks[i];
    const double x = f.x(mark.lon);
    const double y = f.y(mark.lat);
    cairo_arc(cr, x, y, 5, 0, 2 * kDrawingPi);
    set(cr, mark_colour(mark.text));
    cairo_fill_preserve(cr);
    set(cr, {1, 1, 1});
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Marks close together take turns left and right of the track.
    const std::string number = std::to_string(i + 1);
    // Even-indexed numbers go right of the mark, odd ones left, measured so their right edge ends
    // 8 px from it.
    const double dx = i % 2 == 0 ? 8 : -8 - text_width(cr, number, 12);
    label(cr, x + dx, y - 6, number, mark_colour(mark.text), 12, true);
  }
}

// Frame, the grid's values along the edges, and a scale bar.
void draw_edges(cairo_t* cr, const MapLayout& layout) {
  const Frame& f = layout.f;
  set(cr, kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, f.left + 0.5, f.top + 0.5, layout.map_w - 1, layout.map_h - 1);
  cairo_stroke(cr);
  for (double lat = std::ceil(f.south / layout.step) * layout.step; lat <= f.north;
       lat += layout.step) {
    const std::string text = angle_text(lat, 'N', 'S');
    label(cr, f.left - 4 - text_width(cr, text, 10), f.y(lat) + 4, text, kInk, 10);
  }
  for (double lon = std::ceil(f.west / layout.step) * layout.step; lon <= f.east;
       lon += layout.step) {
    const std::string text = angle_text(lon, 'E', 'W');
    label(cr, f.x(lon) - text_width(cr, text, 10) / 2, f.top + layout.map_h + 14, text, kInk, 10);
  }
  // scale is pixels per degree of latitude, so this gives kilometres per pixel on the north-south
  // axis.
  const double km_per_pixel = kKmPerDegreeNorth / f.scale;
  double bar_km = 1;
  // The candidates rise, so the last one no wider than a quarter of the map wins: at 0.05 km a
  // pixel and a 1000 px map, 10 km (200 px) fits and 20 km (400 px) does not. If none fits, the
  // bar stays at 1 km.
  for (const double candidate : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0}) {
    if (candidate / km_per_pixel <= layout.map_w / 4.0) {
      bar_km = candidate;
    }
  }
  const double bar = bar_km / km_per_pixel;
  const double bar_x = f.left + 12;
  const double bar_y = f.top + layout.map_h - 14;
  cairo_rectangle(cr, bar_x, bar_y, bar, 5);
  set(cr, kInk);
  cairo_fill(cr);
  char scale_text[32];
  std::snprintf(scale_text, sizeof scale_text, "%g km", bar_km);
  label(cr, bar_x, bar_y - 5, scale_text, kInk, 11);
}

// The list of what the instrument showed.
void draw_event_list(cairo_t* cr, const FlightMap& map, const MapLayout& layout) {
  const Frame& f = layout.f;
  // 40 px below the map, as lay_out allows for; each mark then takes one kLine.
  double y = f.top + layout.map_h + 40;
  label(cr, f.left, y,
        map.marks.empty() ? "The instrument showed no events."
                          : "What the instrument showed, where the aircraft was:",
        kInk, 12, true);
  for (std::size_t i = 0; i < map.marks.size(); ++i) {
    y += kLine;
    const MapMark& mark = map.marks[i];
    label(cr, f.left, y, std::to_string(i + 1), mark_colour(mark.text), 12, true);
    label(cr, f.left + 30, y, mark.when, kInk, 12);
    // Number, time and text sit in fixed columns 30 and 140 px from the map's left edge.
    label(cr, f.left + 140, y, mark.text, kInk, 12);
  }
}

}  // namespace

bool draw_flight_map(const FlightMap& map, const std::filesystem::path& png, std::string& error) {
  // An empty track is refused before anything is drawn, as draw_marks needs a first and last
  // point.
  if (map.track.empty()) {
    error =
        "no flight to draw on " + png.string() + ": the aircraft never moved with frames running";
    return false;
  }
  std::error_code failed;
  // is_directory with an error_code does not throw; a missing folder and a failed check are both
  // reported as no folder.
  if (png.has_parent_path() && !std::filesystem::is_directory(png.parent_path(), failed)) {
    error = "cannot write " + png.string() + ": there is no folder " + png.parent_path().string();
    return false;
  }
  const MapLayout layout = lay_out(map);
  const Frame& f = layout.f;
  // RGB24 has no alpha, so the whole surface is painted white first.
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
  cairo_t* cr = cairo_create(surface);
  set(cr, {1, 1, 1});
  cairo_paint(cr);
  label(cr, kMargin / 2.0, 28, map.title, kInk, 16, true);

  // The map's own area, clipped.
  cairo_save(cr);
  cairo_rectangle(cr, f.left, f.top, layout.map_w, layout.map_h);
  set(cr, kPaper);
  cairo_fill_preserve(cr);
  cairo_clip(cr);
  // Layers are painted bottom to top: grid, task legs, track, points, then marks, so marks and
  // their numbers lie over everything else.
  draw_grid(cr, layout);
  draw_task_legs(cr, map, layout);
  draw_track(cr, map, f);
  draw_points(cr, map, f);
  draw_marks(cr, map, f);
  cairo_restore(cr);
  draw_edges(cr, layout);
  draw_event_list(cr, map, layout);

  cairo_destroy(cr);
  cairo_surface_flush(surface);
  // The status is kept so the surface is destroyed and the caches reset before a failed write is
  // reported.
  const cairo_status_t status = cairo_surface_write_to_png(surface, png.c_str());
  cairo_surface_destroy(surface);
  // The map is drawn once, at the end: the font caches of cairo and fontconfig are given back
  // (fontconfig starts again by itself should another map follow).
  cairo_debug_reset_static_data();
  FcFini();
  if (status != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + png.string() + ": " + cairo_status_to_string(status);
    return false;
  }
  return true;
}

#endif

}  // namespace kolvex::emulator
