/*
 * Reads a comma-separated waypoint file in the ".cup" layout into a WaypointSource, with waypoints
 * before a related-tasks marker line and tasks after it. read_cup converts the bytes to UTF-8,
 * cuts them into lines and splits each line with split_cup_line. The first non-blank line is
 * treated as the header unless it holds a latitude in the usual column. Later lines go to
 * read_waypoint, or to read_task once the marker is seen. Columns carries the column positions
 * from the header to every waypoint line. A line that cannot be used is recorded in
 * source.problems with its line number and skipped.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/units.h"
#include "tools/kolvex-tp/text.h"
#include "tools/kolvex-tp/waypoints.h"

namespace kolvex::tp {
namespace {

// Removes spaces and tabs at both ends. A blank text gives an empty view.
std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The whole text must parse as a finite number: "12.5" passes, while "12.5m" and "" fail.
bool whole_number(std::string_view text, double& value) {
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(value);
}

// "5048.850N" or "00611.483E": degrees, two digits of minutes, decimals, hemisphere.
bool read_cup_coordinate(std::string_view text, bool latitude, std::int64_t& thousandths) {
  text = trim(text);
  if (text.size() < 4) {
    return false;
  }
  // Clearing bit 0x20 turns lower-case letters into capitals, so "n" counts as N.
  const char hemisphere = static_cast<char>(text.back() & ~0x20);
  const char positive = latitude ? 'N' : 'E';
  const char negative = latitude ? 'S' : 'W';
  if (hemisphere != positive && hemisphere != negative) {
    return false;
  }
  text.remove_suffix(1);
  const std::size_t point = text.find('.');
  // whole is the text before the decimal point, or all of it when there is none.
  const std::string_view whole = text.substr(0, point);
  // At least one degree digit plus two minute digits are needed, with at most two or three degree
  // digits.
  if (whole.size() < 3 || whole.size() > (latitude ? 4u : 5u) ||
      whole.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  double minutes = 0;
  // Minutes run from the last two whole digits through the decimals: "5048.850" gives "48.850".
  if (!whole_number(text.substr(whole.size() - 2), minutes) || minutes >= 60) {
    return false;
  }
  double degrees = 0;
  if (!whole_number(whole.substr(0, whole.size() - 2), degrees) ||
      degrees + minutes / 60 > (latitude ? 90 : 180)) {
    return false;
  }
  // 50 degrees 48.850 minutes gives (3000 + 48.85) * 1000 = 3048850 thousandths.
  thousandths = std::llround((degrees * 60 + minutes) * 1000);
  if (hemisphere == negative) {
    thousandths = -thousandths;
  }
  return true;
}

// "189m", "488.0m", "170.0ft", or empty.
bool read_elevation(std::string_view text, double& metres) {
  text = trim(text);
  // The unit starts at the first character that cannot belong to the number. "170.0ft" gives
  // "170.0" and "ft"; with no unit the value counts as metres.
  const std::size_t unit_at = std::min(text.find_first_not_of("0123456789.-+"), text.size());
  const std::string unit = lower(text.substr(unit_at));
  const std::string_view number = text.substr(0, text.size() - unit.size());
  double value = 0;
  if (!whole_number(trim(number), value)) {
    return false;
  }
  const std::string_view plain_unit = trim(unit);
  if (plain_unit == "ft") {
    value *= kMetresPerFoot;
  } else if (!plain_unit.empty() && plain_unit != "m") {
    return false;
  }
  metres = value;
  return true;
}

struct Columns {
  // These usual positions are used when no header names the columns.
  int name = 0, code = 1, lat = 3, lon = 4, elev = 5, style = 6, freq = 9, desc = 10;
};

// The header names the columns; read them by name so that extra columns move nothing.
bool read_header(const std::vector<std::string>& fields, Columns& columns) {
  // Columns the header does not name stay at -1, and field() reads them as empty.
  Columns found{-1, -1, -1, -1, -1, -1, -1, -1};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = lower(fields[i]);
    const int at = static_cast<int>(i);
    // Names are matched by prefix, so "latitude" counts as lat. When two columns match, the later
    // one wins.
    if (name == "name" || name == "title") {
      found.name = at;
    } else if (name == "code") {
      found.code = at;
    } else if (name.rfind("lat", 0) == 0) {
      found.lat = at;
    } else if (name.rfind("lon", 0) == 0) {
      found.lon = at;
    } else if (name.rfind("elev", 0) == 0) {
      found.elev = at;
    } else if (name == "style") {
      found.style = at;
    } else if (name.rfind("freq", 0) == 0) {
      found.freq = at;
    } else if (name.rfind("desc", 0) == 0) {
      found.desc = at;
    }
  }
  // Without name, latitude and longitude columns the header is not used. The caller then falls
  // back to the usual positions.
  if (found.name < 0 || found.lat < 0 || found.lon < 0) {
    return false;
  }
  columns = found;
  return true;
}

// A missing column or a short row gives an empty field.
std::string field(const std::vector<std::string>& fields, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= fields.size()) {
    return {};
  }
  return fields[static_cast<std::size_t>(column)];
}

bool is_task_marker(std::string_view line) {
  return lower(trim(line)) == "-----related tasks-----";
}

// Options, ObsZone= and Point= lines describe the task before them; only quoted lines are tasks.
void read_task(std::string_view line, const std::vector<std::string>& fields, int number,
               WaypointSource& source) {
  // Blank lines never get here, so front() has a character. The first field is the task name and
  // the rest are point names.
  if (trim(line).front() == '"' && fields.size() >= 2) {
    SourceTask task;
    task.line = number;
    task.name = fields[0];
    task.points.assign(fields.begin() + 1, fields.end());
    source.tasks.push_back(task);
  }
}

// The first line is the header unless it holds a position where the usual columns have one.
// True when it was the header; the columns are then the ones it names, or the usual ones.
bool read_header_line(const std::vector<std::string>& fields, Columns& columns) {
  // A first line with a readable latitude where the usual columns have one is data, not a header.
  std::int64_t ignored = 0;
  if (read_cup_coordinate(field(fields, columns.lat), true, ignored)) {
    return false;
  }
  // A first line that names no usable columns is still skipped as a header, and the usual
  // positions apply.
  if (!read_header(fields, columns)) {
    columns = Columns{};
  }
  return true;
}

// The waypoint of a line, or the reason it is left out in source.problems.
void read_waypoint(const std::vector<std::string>& fields, const Columns& columns, int number,
                   WaypointSource& source) {
  const std::string where = std::to_string(number) + ": ";
  Waypoint point;
  point.line = number;
  point.name = field(fields, columns.name);
  point.code = field(fields, columns.code);
  if (point.name.empty()) {
    source.problems.push_back(where + "error: left out: no name");
    return;
  }
  const std::string lat = field(fields, columns.lat);
  const std::string lon = field(fields, columns.lon);
  if (!read_cup_coordinate(lat, true, point.lat)) {
    source.problems.push_back(where + "error: '" + point.name + "' left out: latitude '" + lat +
                              "' is not DDMM.mmmN or S");
    return;
  }
  if (!read_cup_coordinate(lon, false, point.lon)) {
    source.problems.push_back(where + "error: '" + point.name + "' left out: longitude '" + lon +
                              "' is not DDDMM.mmmE or W");
    return;
  }
  const std::string elevation = field(fields, columns.elev);
  // An empty elevation leaves has_elevation false without any warning.
  if (!std::string_view(trim(elevation)).empty()) {
    point.has_elevation = read_elevation(elevation, point.elevation_m);
    if (!point.has_elevation) {
      source.problems.push_back(where + "warning: '" + point.name + "': elevation '" + elevation +
                                "' not understood, left empty");
    }
  }
  double style = 0;
  // Only a number from 0 to 999 sets the style; anything else keeps the Waypoint default.
  if (whole_number(trim(field(fields, columns.style)), style) && style >= 0 && style < 1000) {
    point.style = static_cast<int>(style);
  }
  point.frequency = field(fields, columns.freq);
  point.description = field(fields, columns.desc);
  source.points.push_back(point);
}

}  // namespace

// Splits on commas. A quoted field keeps its inner text untrimmed, and an unquoted one is trimmed.
// There is always at least one field: an empty line gives one empty field, and a trailing comma
// adds an empty one.
std::vector<std::string> split_cup_line(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (true) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
      ++at;
    }
    std::string value;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (at < line.size()) {
        if (line[at] == '"') {
          // A quote closes the field only before a comma or the line's end; a quote inside
          // the text (as in 20" ditch) stays.
          std::size_t after = at + 1;
          while (after < line.size() && (line[after] == ' ' || line[after] == '\t')) {
            ++after;
          }
          if (after == line.size() || line[after] == ',') {
            at = after;
            break;
          }
          // A doubled quote inside a quoted field adds a single quote. at + 1 is in range because
          // a character follows this quote.
          if (line[at + 1] == '"') {
            ++at;
          }
        }
        // A quote that is never closed takes the rest of the line.
        value += line[at++];
      }
    } else {
      const std::size_t comma = line.find(',', at);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      value = std::string(trim(line.substr(at, end - at)));
      at = end;
    }
    fields.push_back(value);
    if (at >= line.size()) {
      break;
    }
    ++at;  // the comma
  }
  return fields;
}

void read_cup(std::string_view bytes, WaypointSource& source) {
  // The text is converted with to_utf8 before any line is cut, so every field below is UTF-8.
  const std::string text = to_utf8(bytes);
  Columns columns;
  bool header_seen = false;
  bool in_tasks = false;
  int number = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string_view line(text.data() + at, end - at);
    at = end + 1;
    // Blank lines count too, so messages give line numbers as they stand in the file.
    ++number;
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (trim(line).empty()) {
      continue;
    }
    // After the marker every remaining line is read as a task.
    if (is_task_marker(line)) {
      in_tasks = true;
      continue;
    }
    const std::vector<std::string> fields = split_cup_line(line);
    if (in_tasks) {
      read_task(line, fields, number, source);
      continue;
    }
    // Only the first non-blank line before the marker is tried as the header.
    if (!header_seen) {
      header_seen = true;
      if (read_header_line(fields, columns)) {
        continue;
      }
    }
    read_waypoint(fields, columns, number, source);
  }
}

}  // namespace kolvex::tp
