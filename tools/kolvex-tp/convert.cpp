#include "tools/kolvex-tp/convert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <vector>

#include "core/format.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"
#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/coordinates.h"
#include "tools/kolvex-tp/instrument_view.h"
#include "tools/kolvex-tp/text.h"
#include "tools/kolvex-tp/waypoints.h"

namespace kolvex::tp {
namespace {

constexpr int kTaskLimit = 10;
constexpr double kLowestElevation = -999;
constexpr double kHighestElevation = 99999;
constexpr std::size_t kNamesShown = 10;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

std::string format(std::string_view pattern, double value) {
  char text[64];
  format_value(text, sizeof text, pattern, value);
  return text;
}

bool landable(int style) {
  return style == kStyleGrassAirfield || style == kStyleGlidingSite || style == kStylePavedAirfield;
}

// Kind letters from the style: places with a runway are landing places and turnpoints,
// outlanding fields landing places only, everything else a turnpoint.
std::string kind_of(const Waypoint& point, bool home) {
  std::string kind = home ? "H" : "";
  if (landable(point.style)) {
    kind += "TA";
  } else if (point.style == kStyleOutlanding) {
    kind += "L";
  } else {
    kind += "T";
  }
  return kind;
}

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
  if (sorts_behind_list_fillers(name)) {
    for (char& c : name) {
      c = plain_capital(static_cast<unsigned char>(c));
    }
  }
  return name;
}

bool usable_code(std::string_view code) {
  if (code.empty() || code.size() > kCodeWidth) {
    return false;
  }
  if (code[0] == '*' || code[0] == '#' || code[0] == ';' || code[0] == '/') {
    return false;
  }
  for (char c : code) {
    if (c <= ' ' || c > '~' || c == ',' || (c >= 'A' && c <= 'J')) {
      return false;
    }
  }
  // The code is also the second field of the task lines that name the point.
  return !reads_as_position(code);
}

std::string name_list(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i) {
    text += (i == 0 ? "" : ", ") + names[i];
  }
  if (names.size() > kNamesShown) {
    text += " and " + std::to_string(names.size() - kNamesShown) + " more";
  }
  return text;
}

bool numeric(std::string_view text) {
  double value = 0;
  char* end = nullptr;
  const std::string copy(text);
  value = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && value > 0;
}

struct Planned {
  const Waypoint* point = nullptr;
  std::size_t source_index = 0;
  bool home = false;
  std::string kind;
  std::string latitude;
  std::string longitude;
  std::string name;
  std::string code;
  double distance_km = 0;
};

struct PlannedTask {
  std::string name;
  std::vector<std::size_t> points;  // source indexes, start to finish
};

// Writes the bytes to a file of their own and checks them as `kolvex-tp check` would.
bool passes_check(const std::string& bytes, std::string& report_text) {
  std::error_code error;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path(error) /
      ("kolvex-tp-" + std::to_string(stamp) + "-" +
       std::to_string(reinterpret_cast<std::uintptr_t>(&bytes) % 100000) + ".dat");
  if (error) {
    report_text = "no temporary folder to check the result in";
    return false;
  }
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) {
    report_text = "cannot write " + path.string() + " to check the result";
    return false;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  CheckReport report;
  std::string read_error;
  const bool read = check_turnpoint_file(path.string(), report, read_error);
  std::filesystem::remove(path, error);
  if (!read) {
    report_text = read_error;
    return false;
  }
  if (report.errors > 0) {
    report_text = format_report(report, "(converted)");
    return false;
  }
  return true;
}

// A KOL-VEX.dat rather than a waypoint file: named so, or its first line starts with a code and
// a position in the instrument's form, which no .cup line does.
bool turnpoint_file(std::string_view extension, std::string_view bytes) {
  if (extension == ".dat") {
    return true;
  }
  const std::vector<std::string> fields = split_cup_line(bytes.substr(0, bytes.find('\n')));
  return fields.size() >= 3 && fields[1].find(':') != std::string::npos &&
         (fields[1].back() == 'N' || fields[1].back() == 'S');
}

}  // namespace

int convert_bytes(std::string_view bytes, bool gpx, std::string_view input_name,
                  const ConvertOptions& options, std::string& output, std::string& messages) {
  output.clear();
  const std::string name(input_name);
  WaypointSource source;
  if (gpx) {
    std::string error;
    int error_line = 0;
    if (!read_gpx(bytes, source, error, error_line)) {
      messages += name + (error_line > 0 ? ":" + std::to_string(error_line) : std::string()) +
                  ": error: " + error + "\n";
      return 2;
    }
  } else {
    read_cup(bytes, source);
  }
  int status = 0;
  for (const std::string& problem : source.problems) {
    messages += name + ":" + problem + "\n";
    if (problem.find(": error: ") != std::string::npos) {
      status = 1;
    }
  }
  const std::vector<Waypoint>& points = source.points;
  if (points.empty()) {
    messages += name + ": error: no waypoint could be read\n";
    return 1;
  }

  // The home point: by name or code as given, else the first place with a runway.
  std::size_t home = points.size();
  if (!options.home.empty()) {
    const std::string wanted = lower(options.home);
    std::vector<std::size_t> partial;
    for (std::size_t i = 0; i < points.size() && home == points.size(); ++i) {
      if (lower(points[i].name) == wanted || lower(points[i].code) == wanted) {
        home = i;
      } else if (lower(points[i].name).find(wanted) != std::string::npos) {
        partial.push_back(i);
      }
    }
    if (home == points.size() && partial.size() == 1) {
      home = partial.front();
    }
    if (home == points.size()) {
      std::vector<std::string> names;
      for (std::size_t i : partial) {
        names.push_back(points[i].name);
      }
      messages +=
          "kolvex-tp: --home '" + options.home + "' names " +
          (partial.empty() ? "no point of " + name : "more than one point: " + name_list(names)) +
          "\n";
      return 2;
    }
  } else {
    for (std::size_t i = 0; i < points.size() && home == points.size(); ++i) {
      if (landable(points[i].style)) {
        home = i;
      }
    }
    if (home == points.size()) {
      home = 0;
    }
  }

  // Tasks: start to finish, the take-off and landing around them dropped.
  std::vector<PlannedTask> tasks;
  std::size_t task_lines = 0;
  for (const SourceTask& task : source.tasks) {
    const std::string where = name + ":" + std::to_string(task.line) + ": ";
    const std::string what = "task '" + task.name + "' ";
    if (tasks.size() == kTaskLimit) {
      messages += where + "warning: " + what + "left out: the instrument flies ten tasks, A to J\n";
      continue;
    }
    if (task.points.size() < 4) {
      messages += where + "error: " + what +
                  "left out: it names no start and finish between take-off and landing\n";
      status = 1;
      continue;
    }
    PlannedTask planned{task.name, {}};
    std::string missing;
    for (std::size_t k = 1; k + 1 < task.points.size(); ++k) {
      std::size_t found = points.size();
      for (std::size_t i = 0; i < points.size() && found == points.size(); ++i) {
        if (points[i].name == task.points[k]) {
          found = i;
        }
      }
      if (found == points.size()) {
        missing = task.points[k];
        break;
      }
      planned.points.push_back(found);
    }
    if (!missing.empty()) {
      messages += where + "error: " + what + "left out: its point '" + missing +
                  "' is not among the waypoints\n";
      status = 1;
      continue;
    }
    if (task_lines + planned.points.size() > static_cast<std::size_t>(kTaskTableCapacity)) {
      messages += where + "warning: " + what + "left out: the instrument reads 100 task lines\n";
      continue;
    }
    task_lines += planned.points.size();
    tasks.push_back(planned);
  }

  // Which points fit: the home and the task points first, then the nearest to the centre.
  std::vector<Planned> plan(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    plan[i].point = &points[i];
    plan[i].source_index = i;
    plan[i].home = i == home;
    plan[i].kind = kind_of(points[i], i == home);
    plan[i].latitude = coordinate_text_exact(points[i].lat, Axis::latitude);
    plan[i].longitude = coordinate_text_exact(points[i].lon, Axis::longitude);
  }
  std::string centre_lat = plan[home].latitude;
  std::string centre_lon = plan[home].longitude;
  if (options.around) {
    centre_lat = coordinate_text(options.around_lat_deg * 60, Axis::latitude);
    centre_lon = coordinate_text(options.around_lon_deg * 60, Axis::longitude);
  }
  std::vector<bool> required(points.size(), false);
  required[home] = true;
  for (const PlannedTask& task : tasks) {
    for (std::size_t i : task.points) {
      required[i] = true;
    }
  }
  for (Planned& planned : plan) {
    planned.distance_km =
        instrument_distance_km(centre_lat, centre_lon, planned.latitude, planned.longitude);
  }
  std::vector<std::size_t> order(points.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (required[a] != required[b]) {
      return static_cast<bool>(required[a]);
    }
    return plan[a].distance_km < plan[b].distance_km;
  });
  const std::size_t record_room = static_cast<std::size_t>(kStoreCapacity) - task_lines;
  std::size_t kept_count = 0;
  int turnpoints = 0;
  int landing_places = 0;
  std::vector<bool> kept(points.size(), false);
  std::vector<std::string> left_out;
  double farthest_kept = 0;
  for (std::size_t i : order) {
    const bool turnpoint = plan[i].kind.find('T') != std::string::npos;
    const bool landing = plan[i].kind.find_first_of("AL") != std::string::npos;
    if (kept_count < record_room && (!turnpoint || turnpoints < kListCapacity) &&
        (!landing || landing_places < kListCapacity)) {
      kept[i] = true;
      ++kept_count;
      turnpoints += turnpoint ? 1 : 0;
      landing_places += landing ? 1 : 0;
      farthest_kept = std::max(farthest_kept, plan[i].distance_km);
    } else {
      left_out.push_back(points[i].name + " (" + format("%.0f", plan[i].distance_km) + " km)");
    }
  }

  // Names cut to 12 and made unique; codes kept where the instrument can use them, numbers
  // for the rest.
  std::set<std::string> names_used;
  std::set<std::string> codes_used;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!kept[i]) {
      continue;
    }
    const std::string code = to_field_text(points[i].code);
    if (usable_code(code) && codes_used.insert(code).second) {
      plan[i].code = code;
    }
  }
  int next_number = 1;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!kept[i]) {
      continue;
    }
    if (plan[i].code.empty()) {
      while (codes_used.count(std::to_string(next_number)) != 0) {
        ++next_number;
      }
      plan[i].code = std::to_string(next_number);
      codes_used.insert(plan[i].code);
    }
    std::string base = listable_name(cut(to_field_text(points[i].name), kNameWidth));
    if (base.empty()) {
      base = "Point " + plan[i].code;
    }
    std::string unique = base;
    for (int n = 2; !names_used.insert(unique).second; ++n) {
      const std::string suffix = "~" + std::to_string(n);
      unique = cut(base, kNameWidth - suffix.size()) + suffix;
    }
    plan[i].name = unique;
  }

  // The records, in the source's order, then the task lines.
  int elevations_dropped = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!kept[i]) {
      continue;
    }
    const Waypoint& point = points[i];
    std::string elevation;
    if (point.has_elevation) {
      if (point.elevation_m >= kLowestElevation && point.elevation_m <= kHighestElevation) {
        elevation = format("%0.0f", point.elevation_m) + "M";
      } else {
        ++elevations_dropped;
      }
    }
    const std::string frequency = to_field_text(point.frequency);
    const std::string note =
        cut(numeric(frequency) ? frequency : to_field_text(point.description), kNoteWidth);
    output += plan[i].code + "," + plan[i].latitude + "," + plan[i].longitude + "," + elevation +
              "," + plan[i].kind + "," + plan[i].name + "," + note + "\r\n";
  }
  std::string task_summary;
  for (std::size_t t = 0; t < tasks.size(); ++t) {
    const char letter = static_cast<char>('A' + t);
    double total = 0;
    for (std::size_t k = 0; k < tasks[t].points.size(); ++k) {
      const Planned& point = plan[tasks[t].points[k]];
      std::string leg = "0";
      if (k > 0) {
        const Planned& previous = plan[tasks[t].points[k - 1]];
        const double km = instrument_distance_km(previous.latitude, previous.longitude,
                                                 point.latitude, point.longitude);
        leg = format("%.1f", km);
        total += km;
      }
      output += std::string(1, letter) + std::to_string(k) + "," + point.code + "," + leg + "\r\n";
    }
    task_summary += "kolvex-tp: task " + std::string(1, letter) + ": '" + tasks[t].name + "', " +
                    std::to_string(tasks[t].points.size()) + " points, " + format("%.1f", total) +
                    " km\n";
  }

  const auto unreadable = static_cast<std::size_t>(std::count_if(
      source.problems.begin(), source.problems.end(),
      [](const std::string& problem) { return problem.find(": error: ") != std::string::npos; }));
  messages += "kolvex-tp: " + name + ": " + std::to_string(points.size() + unreadable) +
              " points read (" + std::to_string(unreadable) + " unreadable), " +
              std::to_string(kept_count) + " written, " + std::to_string(left_out.size()) +
              " left out for room; home '" + plan[home].name + "'" +
              (!options.home.empty()          ? ""
               : landable(points[home].style) ? " (the first airfield; choose with --home NAME)"
                                              : " (the first point; choose with --home NAME)") +
              "\n";
  if (!left_out.empty()) {
    messages +=
        "kolvex-tp: the instrument keeps 356 lines, 256 turnpoints and 256 landing "
        "places: kept the " +
        std::to_string(kept_count) + " nearest to " +
        (options.around ? std::string("--around ") : std::string("the home ")) + centre_lat + " " +
        centre_lon + " (up to " + format("%.0f", farthest_kept) + " km); left out " +
        name_list(left_out) + "\n";
  }
  if (elevations_dropped > 0) {
    messages += "kolvex-tp: " + std::to_string(elevations_dropped) +
                " elevations outside -999 to 99999 m left empty\n";
  }
  messages += task_summary;
  if (landing_places == 0) {
    messages += "kolvex-tp: warning: " + name +
                " names no landing place (in a .cup the styles 2 to 5, in GPX a symbol naming an "
                "airfield or a field): the Landpoints page stays empty\n";
  }
  std::string report;
  if (!passes_check(output, report)) {
    messages += "kolvex-tp: internal error: the converted file does not pass the check:\n" + report;
    output.clear();
    return kConvertFault;
  }
  return status;
}

int convert_file(const std::string& path, const ConvertOptions& options, std::string& output,
                 std::string& messages) {
  std::string bytes;
  std::string error;
  if (!read_file(path, bytes, error)) {
    messages += "kolvex-tp: cannot read " + path + ": " + error + "\n";
    return 2;
  }
  const std::string extension = lower(std::filesystem::path(path).extension().string());
  const std::size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  const bool gpx = extension == ".gpx" || (first != std::string::npos && bytes[first] == '<');
  if (is_utf16(bytes)) {
    messages += path +
                ":1: error: the file is UTF-16 text: save it as UTF-8 or ANSI and convert "
                "that\n";
    return 2;
  }
  if (!gpx && turnpoint_file(extension, bytes)) {
    messages += path +
                ":1: error: this is a turnpoint file for the instrument already, not a .cup or "
                "GPX waypoint file: check it with kolvex-tp check " +
                path + "\n";
    return 2;
  }
  return convert_bytes(bytes, gpx, path, options, output, messages);
}

}  // namespace kolvex::tp
