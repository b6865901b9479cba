/*
 * Decides which waypoints become records of the instrument's turnpoint file and writes them.
 * find_home picks the home. choose_points gives every source point its kind letters, exact
 * coordinate text and distance from the centre. It keeps the home and task points first, then the
 * rest nearest first, while store room and both list capacities allow. name_points gives each kept
 * point a unique code and a unique, listable name, and write_records writes one comma-separated
 * line per kept point in source order. The PointPlan, indexed by source position, carries the
 * results from step to step.
 */
#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/format.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"
#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/convert_steps.h"
#include "tools/kolvex-tp/coordinates.h"
#include "tools/kolvex-tp/instrument_view.h"
#include "tools/kolvex-tp/text.h"

namespace kolvex::tp::conversion {
namespace {

// Elevations outside this range, in metres, are written as an empty field.
constexpr double kLowestElevation = -999;
constexpr double kHighestElevation = 99999;
// name_list shows this many names before summarising the rest.
constexpr std::size_t kNamesShown = 10;

// Kind letters from the style: places with a runway are landing places and turnpoints,
// outlanding fields landing places only, everything else a turnpoint.
std::string kind_of(const Waypoint& point, bool home) {
  // The home's kind starts with kHomeKind.
  std::string kind = home ? std::string(1, kHomeKind) : "";
  // A landable point gets "TA", so choose_points counts it in both the turnpoint list and the
  // landing list.
  if (landable(point.style)) {
    kind += "TA";
  } else if (point.style == kStyleOutlanding) {
    kind += "L";
  } else {
    kind += "T";
  }
  return kind;
}

// Truncates to `width`, then drops any trailing spaces the cut exposes: "Alpha Bravo X" cut to 12
// gives "Alpha Bravo".
std::string cut(std::string text, std::size_t width) {
  if (text.size() > width) {
    text.resize(width);
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

// A name the alphabet page can offer: a name sorting behind the list's fillers
// ("ZZZZZZZZZZZZ"), such as one starting with a lower-case or accented letter or with "Ze", gets
// a plain capital first letter, and when that is not enough is written in plain capitals.
std::string listable_name(std::string name) {
  if (!name.empty() && sorts_behind_list_fillers(name)) {
    name[0] = plain_capital(static_cast<unsigned char>(name[0]));
  }
  // Checked again after the first step, so a name fixed by its first letter keeps its other
  // letters as written.
  if (sorts_behind_list_fillers(name)) {
    for (char& c : name) {
      c = plain_capital(static_cast<unsigned char>(c));
    }
  }
  return name;
}

bool usable_code(std::string_view code) {
  // A code that is empty or longer than kCodeWidth is not kept, and name_points assigns a number
  // instead.
  if (code.empty() || code.size() > kCodeWidth) {
    return false;
  }
  if (code[0] == '*' || code[0] == '#' || code[0] == ';' || code[0] == '/') {
    return false;
  }
  for (char c : code) {
    // Rejects spaces, control bytes, non-ASCII bytes (negative with a signed char, above '~' with
    // an unsigned one), the comma that separates fields, and capitals A to J, the range used for
    // task letters.
    if (c <= ' ' || c > '~' || c == ',' || (c >= 'A' && c <= 'J')) {
      return false;
    }
  }
  // The code is also the second field of the task lines that name the point.
  return !reads_as_position(code);
}

bool numeric(std::string_view text) {
  double value = 0;
  char* end = nullptr;
  const std::string copy(text);
  value = std::strtod(copy.c_str(), &end);
  // True only when the whole text parses and is above zero: "123.500" passes, "123.5 MHz" and "0"
  // do not. The empty check is needed because for "" strtod leaves `end` at the start, which is
  // also the end.
  return !copy.empty() && end == copy.c_str() + copy.size() && value > 0;
}

// The point named or coded `wanted` exactly (any case), else the only one whose name holds it.
std::optional<std::size_t> named_home(const std::vector<Waypoint>& points,
                                      const std::string& wanted_name, const std::string& input_name,
                                      std::string& messages) {
  // Both sides are lower-cased, so matching ignores case.
  const std::string wanted = lower(wanted_name);
  std::vector<std::size_t> partial;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // An exact name or code match wins at once, even when earlier points matched partly; partial
    // matches look at the name only.
    if (lower(points[i].name) == wanted || lower(points[i].code) == wanted) {
      return i;
    }
    if (lower(points[i].name).find(wanted) != std::string::npos) {
      partial.push_back(i);
    }
  }
  // A single partial match is taken. None or several fail, and the message names up to kNamesShown
  // of the candidates.
  if (partial.size() == 1) {
    return partial.front();
  }
  std::vector<std::string> names;
  for (std::size_t i : partial) {
    names.push_back(points[i].name);
  }
  messages +=
      "kolvex-tp: --home '" + wanted_name + "' names " +
      (partial.empty() ? "no point of " + input_name : "more than one point: " + name_list(names)) +
      "\n";
  return std::nullopt;
}

std::vector<Planned> planned_points(const std::vector<Waypoint>& points, std::size_t home) {
  std::vector<Planned> plan(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    plan[i].kind = kind_of(points[i], i == home);
    // The exact text is the position as written to the record, and choose_points measures
    // distances on this same text.
    plan[i].latitude = coordinate_text_exact(points[i].lat, Axis::latitude);
    plan[i].longitude = coordinate_text_exact(points[i].lon, Axis::longitude);
  }
  return plan;
}

// Source indexes, the home and the task points first, then by distance from the centre.
std::vector<std::size_t> order_of_choice(const std::vector<Planned>& plan, std::size_t home,
                                         const TaskPlan& tasks) {
  // The home and every point that any planned task visits are required.
  std::vector<bool> required(plan.size(), false);
  required[home] = true;
  for (const PlannedTask& task : tasks.tasks) {
    for (std::size_t i : task.points) {
      required[i] = true;
    }
  }
  std::vector<std::size_t> order(plan.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // Required points come first, and each group is ordered nearest first; stable_sort keeps source
  // order among equal distances.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (required[a] != required[b]) {
      return static_cast<bool>(required[a]);
    }
    return plan[a].distance_km < plan[b].distance_km;
  });
  return order;
}

}  // namespace

std::string format(std::string_view pattern, double value) {
  char text[64];
  format_value(text, sizeof text, pattern, value);
  return text;
}

bool landable(int style) {
  // Grass airfields, gliding sites and paved airfields only; kind_of handles outlanding fields
  // separately.
  return style == kStyleGrassAirfield || style == kStyleGlidingSite || style == kStylePavedAirfield;
}

std::string name_list(const std::vector<std::string>& names) {
  std::string text;
  // With 13 names, the first 10 are joined by commas and " and 3 more" follows.
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    text += (i == 0 ? "" : ", ") + names[i];
  }
  if (names.size() > kNamesShown) {
    text += " and " + std::to_string(names.size() - kNamesShown) + " more";
  }
  return text;
}

std::optional<std::size_t> find_home(const std::vector<Waypoint>& points, const std::string& wanted,
                                     const std::string& input_name, std::string& messages) {
  if (!wanted.empty()) {
    return named_home(points, wanted, input_name, messages);
  }
  // Without --home, the home is the first landable point in source order. With none, it is index
  // 0, which exists because convert_bytes stops on an empty list first.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (landable(points[i].style)) {
      return i;
    }
  }
  return 0;
}

PointPlan choose_points(const std::vector<Waypoint>& points, std::size_t home,
                        const TaskPlan& tasks, const ConvertOptions& options) {
  PointPlan plan;
  plan.home = home;
  plan.points = planned_points(points, home);
  plan.centre_latitude = plan.points[home].latitude;
  plan.centre_longitude = plan.points[home].longitude;
  if (options.around) {
    // --around is given in degrees and passed to coordinate_text in minutes (degrees × 60).
    plan.centre_latitude = coordinate_text(options.around_lat_deg * 60, Axis::latitude);
    plan.centre_longitude = coordinate_text(options.around_lon_deg * 60, Axis::longitude);
  }
  for (Planned& planned : plan.points) {
    // Distances are computed by instrument_distance_km on the coordinate texts, so they rest on
    // the positions as written.
    planned.distance_km = instrument_distance_km(plan.centre_latitude, plan.centre_longitude,
                                                 planned.latitude, planned.longitude);
  }
  // Task lines take records in the same store, so their count is reserved before any point is
  // kept.
  const std::size_t record_room = static_cast<std::size_t>(kStoreCapacity) - tasks.task_lines;
  int turnpoints = 0;
  plan.kept.assign(points.size(), false);
  for (std::size_t i : order_of_choice(plan.points, home, tasks)) {
    const Planned& planned = plan.points[i];
    // A kind holding 'T' counts as a turnpoint and one holding 'A' or 'L' as a landing place; "TA"
    // counts as both.
    const bool turnpoint = planned.kind.find('T') != std::string::npos;
    const bool landing = planned.kind.find_first_of("AL") != std::string::npos;
    // A point is kept only if all three limits allow it. A required point can still be left out
    // when the store or a list is full. A later, farther point may still fit a list that is not
    // yet full.
    if (plan.kept_count < record_room && (!turnpoint || turnpoints < kListCapacity) &&
        (!landing || plan.landing_places < kListCapacity)) {
      plan.kept[i] = true;
      ++plan.kept_count;
      turnpoints += turnpoint ? 1 : 0;
      plan.landing_places += landing ? 1 : 0;
      plan.farthest_kept_km = std::max(plan.farthest_kept_km, planned.distance_km);
    } else {
      // left_out follows order_of_choice, so within each group its entries run nearest first.
      plan.left_out.push_back(points[i].name + " (" + format("%.0f", planned.distance_km) + " km)");
    }
  }
  return plan;
}

// Names cut to 12 and made unique; codes kept where the instrument can use them, numbers for the
// rest.
void name_points(const std::vector<Waypoint>& points, PointPlan& plan) {
  std::set<std::string> names_used;
  std::set<std::string> codes_used;
  // First pass: usable codes are claimed in source order, and the first holder of a duplicate
  // keeps it. This lets the numbers handed out below avoid every kept code.
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!plan.kept[i]) {
      continue;
    }
    const std::string code = to_field_text(points[i].code);
    if (usable_code(code) && codes_used.insert(code).second) {
      plan.points[i].code = code;
    }
  }
  int next_number = 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!plan.kept[i]) {
      continue;
    }
    Planned& planned = plan.points[i];
    if (planned.code.empty()) {
      // Numbers start at 1 and skip any that are taken: with codes "1" and "2" already kept, the
      // first point without a code gets "3".
      while (codes_used.count(std::to_string(next_number)) != 0) {
        ++next_number;
      }
      planned.code = std::to_string(next_number);
      codes_used.insert(planned.code);
    }
    // Cut to kNameWidth first, then made listable, so the capital fix works on the text that is
    // written.
    std::string base = listable_name(cut(to_field_text(points[i].name), kNameWidth));
    if (base.empty()) {
      // An empty name becomes "Point " followed by the code, such as "Point 3".
      base = "Point " + planned.code;
    }
    std::string unique = base;
    // Duplicates get "~2", "~3" and so on, with the base cut so the whole still fits kNameWidth.
    // With a width of 12, a second "Hohe Warte A" becomes "Hohe Warte~2".
    for (int n = 2; !names_used.insert(unique).second; ++n) {
      const std::string suffix = "~" + std::to_string(n);
      unique = cut(base, kNameWidth - suffix.size()) + suffix;
    }
    planned.name = unique;
  }
}

int write_records(const std::vector<Waypoint>& points, const PointPlan& plan, std::string& output) {
  int elevations_dropped = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!plan.kept[i]) {
      continue;
    }
    const Waypoint& point = points[i];
    const Planned& planned = plan.points[i];
    std::string elevation;
    if (point.has_elevation) {
      // Rounded to whole metres with "M", so 512.4 becomes "512M". Out-of-range values leave the
      // field empty and are counted for the summary.
      if (point.elevation_m >= kLowestElevation && point.elevation_m <= kHighestElevation) {
        elevation = format("%0.0f", point.elevation_m) + "M";
      } else {
        ++elevations_dropped;
      }
    }
    const std::string frequency = to_field_text(point.frequency);
    // A frequency is used as the note when it reads as a positive number, otherwise the
    // description; either is cut to kNoteWidth.
    const std::string note =
        cut(numeric(frequency) ? frequency : to_field_text(point.description), kNoteWidth);
    // Fields in order: code, latitude, longitude, elevation, kind, name, note, with each line
    // ended by CRLF.
    output += planned.code + "," + planned.latitude + "," + planned.longitude + "," + elevation +
              "," + planned.kind + "," + planned.name + "," + note + "\r\n";
  }
  return elevations_dropped;
}

}  // namespace kolvex::tp::conversion
