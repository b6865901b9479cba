/*
 * Turns a .cup or GPX waypoint file into the instrument's turnpoint file and proves the result
 * with the same check that `kolvex-tp check` runs. convert_file reads the bytes, picks the reader,
 * and refuses UTF-16 and files already in the instrument's form. convert_bytes then reads the
 * waypoints, reports source problems, finds the home and plans the tasks. It chooses and names the
 * points, writes records followed by task lines, and summarises. The output is written to a
 * temporary file and checked last; on failure it is cleared and kConvertFault is returned,
 * otherwise the status is the worst of the source and task problems.
 */
#include "tools/kolvex-tp/convert.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/convert_steps.h"
#include "tools/kolvex-tp/text.h"
#include "tools/kolvex-tp/waypoints.h"

namespace kolvex::tp {
namespace {

using namespace conversion;

// Writes the bytes to a file of their own and checks them as `kolvex-tp check` would.
bool passes_check(const std::string& bytes, std::string& report_text) {
  std::error_code error;
  // The steady clock's tick count and the address of `bytes` both go into the file name, so
  // conversions running side by side are unlikely to share a path.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::filesystem::path path =
      std::filesystem::temp_directory_path(error) /
      ("kolvex-tp-" + std::to_string(stamp) + "-" +
       std::to_string(reinterpret_cast<std::uintptr_t>(&bytes) % 100000) + ".dat");
  if (error) {
    report_text = "no temporary folder to check the result in";
    return false;
  }
  // Binary mode, so the "\r\n" line ends reach the file as they are.
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (file == nullptr) {
    report_text = "cannot write " + path.string() + " to check the result";
    return false;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  CheckReport report;
  std::string read_error;
  // A false return means the file could not be read back; errors in its content come through
  // report.errors instead.
  const bool read = check_turnpoint_file(path.string(), report, read_error);
  // The temporary file is removed whatever the check found, before either outcome is examined.
  std::filesystem::remove(path, error);
  if (!read) {
    report_text = read_error;
    return false;
  }
  if (report.errors > 0) {
    // The report is labelled "(converted)" rather than with the temporary path.
    report_text = format_report(report, "(converted)");
    return false;
  }
  return true;
}

// A KOL-VEX.dat rather than a waypoint file: named so, or its first line starts with a code and
// a position in the instrument's form, which no .cup line does.
bool turnpoint_file(std::string_view extension, std::string_view bytes) {
  // convert_file lower-cases the extension before passing it here, so ".DAT" also matches.
  if (extension == ".dat") {
    return true;
  }
  // Only the first line is split; with no newline, find returns npos and the whole text is taken.
  const std::vector<std::string> fields = split_cup_line(bytes.substr(0, bytes.find('\n')));
  // The find(':') test comes first, so back() is never called on an empty second field.
  return fields.size() >= 3 && fields[1].find(':') != std::string::npos &&
         (fields[1].back() == 'N' || fields[1].back() == 'S');
}

// The waypoints and tasks of a GPX or .cup file. False, with the reason added to `messages`,
// when the XML cannot be read.
bool read_waypoints(std::string_view bytes, bool gpx, const std::string& name,
                    WaypointSource& source, std::string& messages) {
  // The .cup reader reports its problems in source.problems and never fails here.
  if (!gpx) {
    read_cup(bytes, source);
    return true;
  }
  std::string error;
  int error_line = 0;
  if (read_gpx(bytes, source, error, error_line)) {
    return true;
  }
  // Shaped as "name:LINE: error: text" when the reader knows the line, otherwise as "name: error:
  // text".
  messages += name + (error_line > 0 ? ":" + std::to_string(error_line) : std::string()) +
              ": error: " + error + "\n";
  return false;
}

// What the reader left out or doubted, one line each; 1 when something was left out.
int tell_source_problems(const WaypointSource& source, const std::string& name,
                         std::string& messages) {
  int status = 0;
  for (const std::string& problem : source.problems) {
    messages += name + ":" + problem + "\n";
    // A problem containing ": error: " means a point was left out; any other problem only warns.
    if (problem.find(": error: ") != std::string::npos) {
      status = 1;
    }
  }
  return status;
}

// What was read, written and left out, and which home was taken.
void tell_summary(const WaypointSource& source, const PointPlan& plan, const std::string& name,
                  const ConvertOptions& options, std::string& messages) {
  // Unreadable points are counted from the error problems and added back, so the total covers both
  // the points that were read and those that failed.
  const auto unreadable = static_cast<std::size_t>(std::count_if(
      source.problems.begin(), source.problems.end(),
      [](const std::string& problem) { return problem.find(": error: ") != std::string::npos; }));
  // The home note is omitted when --home chose the home. Otherwise it says whether find_home took
  // the first landable point or, with none, fell back to the first point.
  messages +=
      "kolvex-tp: " + name + ": " + std::to_string(source.points.size() + unreadable) +
      " points read (" + std::to_string(unreadable) + " unreadable), " +
      std::to_string(plan.kept_count) + " written, " + std::to_string(plan.left_out.size()) +
      " left out for room; home '" + plan.points[plan.home].name + "'" +
      (!options.home.empty()                      ? ""
       : landable(source.points[plan.home].style) ? " (the first airfield; choose with --home NAME)"
                                                  : " (the first point; choose with --home NAME)") +
      "\n";
  // Only when choose_points had to drop points for room.
  if (!plan.left_out.empty()) {
    messages +=
        "kolvex-tp: the instrument keeps 356 lines, 256 turnpoints and 256 landing "
        "places: kept the " +
        std::to_string(plan.kept_count) + " nearest to " +
        (options.around ? std::string("--around ") : std::string("the home ")) +
        plan.centre_latitude + " " + plan.centre_longitude + " (up to " +
        format("%.0f", plan.farthest_kept_km) + " km); left out " + name_list(plan.left_out) + "\n";
  }
}

}  // namespace

int convert_bytes(std::string_view bytes, bool gpx, std::string_view input_name,
                  const ConvertOptions& options, std::string& output, std::string& messages) {
  // Cleared first so that every early return leaves no partial output.
  output.clear();
  const std::string name(input_name);
  WaypointSource source;
  if (!read_waypoints(bytes, gpx, name, source, messages)) {
    // Unreadable XML returns 2 at once, before any other message.
    return 2;
  }
  // Status starts at 1 if the reader dropped any point, and is only ever raised from here.
  int status = tell_source_problems(source, name, messages);
  // An empty result returns 1, after the reader's own problems have been listed.
  if (source.points.empty()) {
    messages += name + ": error: no waypoint could be read\n";
    return 1;
  }
  // Returns none only for a --home that matches no point or several; `points` is not empty here,
  // so the fallback index exists.
  const std::optional<std::size_t> home = find_home(source.points, options.home, name, messages);
  if (!home) {
    return 2;
  }
  const TaskPlan tasks = plan_tasks(source, name, messages);
  status = std::max(status, tasks.status);
  // Tasks are planned first because choose_points keeps their points before others and reserves
  // their line count in the store.
  PointPlan plan = choose_points(source.points, *home, tasks, options);
  name_points(source.points, plan);
  // Records are written before task lines, so every task line follows all records in the output.
  const int elevations_dropped = write_records(source.points, plan, output);
  const std::string task_summary = write_task_lines(tasks, plan, output);

  tell_summary(source, plan, name, options, messages);
  if (elevations_dropped > 0) {
    messages += "kolvex-tp: " + std::to_string(elevations_dropped) +
                " elevations outside -999 to 99999 m left empty\n";
  }
  messages += task_summary;
  // Only a warning: the status is not changed.
  if (plan.landing_places == 0) {
    messages += "kolvex-tp: warning: " + name +
                " names no landing place (in a .cup the styles 2 to 5, in GPX a symbol naming an "
                "airfield or a field): the Landpoints page stays empty\n";
  }
  std::string report;
  // Runs on the full output, records and task lines, after all other messages, so its report comes
  // last.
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
  // Lower-cased so that ".GPX" and ".DAT" count as well.
  const std::string extension = lower(std::filesystem::path(path).extension().string());
  // Skips leading whitespace and the UTF-8 byte-order mark bytes, so a GPX file with a BOM still
  // starts with '<'.
  const std::size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  const bool gpx = extension == ".gpx" || (first != std::string::npos && bytes[first] == '<');
  // UTF-16 is rejected before the turnpoint test, whichever reader was picked.
  if (is_utf16(bytes)) {
    messages += path +
                ":1: error: the file is UTF-16 text: save it as UTF-8 or ANSI and convert "
                "that\n";
    return 2;
  }
  // Only input not taken as GPX can be refused as a turnpoint file.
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
