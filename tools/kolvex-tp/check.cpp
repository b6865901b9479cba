#include "tools/kolvex-tp/check.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "core/format.h"
#include "core/navigator_state.h"
#include "core/read_number.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"
#include "tools/kolvex-tp/coordinates.h"
#include "tools/kolvex-tp/file_lines.h"
#include "tools/kolvex-tp/instrument_view.h"
#include "tools/kolvex-tp/text.h"

namespace kolvex::tp {
namespace {

constexpr std::size_t kLargestFile = 64u << 20;
constexpr double kLegTolerationKm = 0.1;
constexpr int kLegWidth = 7;
inline constexpr const char* kKnownKinds = "HTSFRALMW";

enum class LineKind { broken, empty, comment, task, turnpoint };

std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string_view trim_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

std::string km_text(double km) {
  char text[48];
  format_value(text, sizeof text, "%.1f", km);
  return text;
}

bool is_comment(std::string_view line) {
  return !line.empty() &&
         (line[0] == '*' || line[0] == '#' || line[0] == ';' || line.substr(0, 2) == "//");
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

bool has_number_start(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return false;
  }
  const char c = text[first];
  if (c >= '0' && c <= '9') {
    return true;
  }
  if ((c == '-' || c == '+' || c == '.') && first + 1 < text.size()) {
    const char next = text[first + 1];
    return (next >= '0' && next <= '9') || (next == '.' && c != '.');
  }
  return false;
}

struct TaskLine {
  int line = 0;
  int record = 0;
  int letter = -1;  // 0 to 9, -1 when the code is not a task code
  int number = -1;
};

class Checker {
 public:
  Checker(CheckReport& report, const FileLines& file) : report_(report), file_(file) {}

  void run() {
    report_.lines = static_cast<int>(file_.lines.size());
    report_.records = loaded_record_count();
    kinds_.assign(static_cast<std::size_t>(report_.records), LineKind::broken);
    line_of_.assign(static_cast<std::size_t>(report_.records), 0);
    if (report_.records != std::min(file_.records, kStoreCapacity)) {
      add(1, Severity::error, "the file changed while it was read: check it again");
      return;
    }
    if (file_.text_after_dos_end) {
      add(file_.dos_end_line, Severity::warning,
          "text after the DOS end-of-file byte (0x1A): the instrument stops reading there");
    }
    for (const FileLine& line : file_.lines) {
      check_line(line);
    }
    check_lists();
    check_codes();
    check_home();
    check_tasks();
    std::stable_sort(report_.diagnostics.begin(), report_.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  }

 private:
  void add(int line, Severity severity, std::string message) {
    (severity == Severity::error ? report_.errors : report_.warnings) += 1;
    report_.diagnostics.push_back({line, severity, std::move(message)});
  }

  const TurnpointRecord& record(int index) const { return turnpoint_store.records[index]; }
  std::string name_of(int index) const {
    return std::string(trim_right(record(index).name.view()));
  }

  void check_line(const FileLine& line) {
    const int n = line.number;
    if (!line.has_line_end) {
      if (!is_blank(line.content)) {
        add(n, Severity::error, "the last line has no line end: the instrument ignores it");
      }
      return;
    }
    bool broken = false;
    if (line.content.size() > kLongestLine) {
      const std::size_t dropped = line.content.size() / (kLongestLine + 1) * (kLongestLine + 1);
      add(n, Severity::error,
          "line of " + std::to_string(line.content.size()) + " characters: the instrument reads " +
              "lines of at most " + std::to_string(kLongestLine) + ", drops the first " +
              std::to_string(dropped) + " and loads the rest as a record of its own");
      broken = true;
    }
    if (line.content.find('\0') != std::string_view::npos) {
      add(n, Severity::error, "NUL byte in the line: the instrument reads the line only up to it");
      broken = true;
    }
    if (line.content.find('\r') != std::string_view::npos) {
      add(n, Severity::error,
          "carriage return inside the line (a line end of another system?): the instrument "
          "keeps it as a character of the field");
      broken = true;
    }
    if (line.record >= kStoreCapacity) {
      std::string_view name = trim_right(extract_field(line.loaded, 6));
      add(n, Severity::error,
          "beyond the " + std::to_string(kStoreCapacity) + " lines the instrument keeps: " +
              (name.empty() ? std::string("this line") : in_quotes(name)) + " is ignored");
      return;
    }
    const int index = line.record;
    line_of_[static_cast<std::size_t>(index)] = n;
    // Every record whose code holds a letter A-J takes a place in the task table.
    if (record(index).code.contains_any(kTaskLetters)) {
      task_lines_.push_back({n, index, -1, -1});
    }
    if (broken) {
      return;
    }
    std::string_view fields[8];
    bool all_empty = true;
    for (int f = 1; f <= 7; ++f) {
      fields[f] = extract_field(line.loaded, f);
      all_empty = all_empty && fields[f].empty();
    }
    const TurnpointRecord& stored = record(index);
    if (all_empty) {
      kinds_[static_cast<std::size_t>(index)] = LineKind::empty;
      add(n, Severity::warning,
          "empty line: the instrument loads it as a record without position (one of its " +
              std::to_string(kStoreCapacity) + " places)");
      return;
    }
    if (is_comment(line.loaded)) {
      kinds_[static_cast<std::size_t>(index)] = LineKind::comment;
      note_comment(n);
      if (stored.code.contains_any(kTaskLetters)) {
        add(n, Severity::error,
            "the comment line's first four characters " + in_quotes(stored.code.view()) +
                " hold a letter A-J: the instrument reads it as a task line");
      }
      count_lists(index);
      return;
    }
    if (stored.code.contains_any(kTaskLetters)) {
      check_task_line(n, index, fields);
      return;
    }
    kinds_[static_cast<std::size_t>(index)] = LineKind::turnpoint;
    check_turnpoint_line(n, index, fields);
  }

  // A run of comment lines is told once, at its first line.
  void note_comment(int n) {
    const std::string what = " the instrument has no comment lines and loads each as a record (";
    if (comment_run_diagnostic_ >= 0 && comment_run_end_ == n - 1) {
      comment_run_end_ = n;
      const int count = n - comment_run_start_ + 1;
      report_.diagnostics[static_cast<std::size_t>(comment_run_diagnostic_)].message =
          "comment lines " + std::to_string(comment_run_start_) + " to " + std::to_string(n) + ":" +
          what + std::to_string(count) + " of its " + std::to_string(kStoreCapacity) + " places)";
      return;
    }
    comment_run_start_ = n;
    comment_run_end_ = n;
    comment_run_diagnostic_ = static_cast<int>(report_.diagnostics.size());
    add(n, Severity::warning,
        "comment line:" + what + "one of its " + std::to_string(kStoreCapacity) + " places)");
  }

  void check_task_line(int n, int index, const std::string_view (&fields)[8]) {
    kinds_[static_cast<std::size_t>(index)] = LineKind::task;
    TaskLine& task = task_lines_.back();
    const std::string_view code = trim_right(fields[1]);
    const std::string_view second = fields[2];
    if (reads_as_position(second)) {
      add(n, Severity::error,
          "code " + in_quotes(code) +
              " holds a letter A-J, so the instrument reads this turnpoint "
              "as a task line: use a code without the letters A to J");
      count_lists(index);
      return;
    }
    const bool letter_ok = !code.empty() && code[0] >= 'A' && code[0] <= 'J';
    const std::string_view digits = code.empty() ? code : code.substr(1);
    const bool number_ok = !digits.empty() && digits.size() <= 3 &&
                           digits.find_first_not_of("0123456789") == std::string_view::npos &&
                           (digits.size() == 1 || digits[0] != '0');
    if (letter_ok && number_ok) {
      task.letter = code[0] - 'A';
      task.number = static_cast<int>(read_number(digits));
    } else {
      add(n, Severity::error,
          "task code " + in_quotes(code) +
              " is not a task letter A to J followed by a point number without leading zeros "
              "(A0, A1, ...)");
    }
    count_lists(index);
  }

  void check_turnpoint_line(int n, int index, const std::string_view (&fields)[8]) {
    const TurnpointRecord& stored = record(index);
    const std::string_view code = trim_right(fields[1]);
    if (code.size() > kCodeWidth) {
      add(n, Severity::warning,
          "code " + in_quotes(code) + " is cut to " + in_quotes(trim_right(stored.code.view())));
    }
    const CoordinateReading latitude =
        read_coordinate_field(fields[2], stored.latitude.view(), Axis::latitude);
    const CoordinateReading longitude =
        read_coordinate_field(fields[3], stored.longitude.view(), Axis::longitude);
    for (const CoordinateReading* reading : {&latitude, &longitude}) {
      if (!reading->problem.empty()) {
        add(n, Severity::error, reading->problem);
      } else if (!reading->remark.empty()) {
        add(n, Severity::warning, reading->remark);
      }
    }
    if (!latitude.problem.empty() || !longitude.problem.empty()) {
      bad_position_.push_back(index);
    }
    check_elevation(n, fields[4], stored);
    const std::string_view kind = fields[5];
    if (!stored.kind.contains_any(kKnownKinds)) {
      std::string lower(kKnownKinds);
      for (char& c : lower) {
        c = static_cast<char>(c - 'A' + 'a');
      }
      if (kind.find_first_of(lower) != std::string_view::npos) {
        add(n, Severity::error,
            "kind " + in_quotes(kind) +
                " in lower-case letters marks nothing: write it in capitals "
                "(T turnpoint, A landing place, ...)");
      } else {
        add(n, Severity::warning,
            "kind " + in_quotes(kind) +
                " has no letter the instrument knows (T, S, F, R turnpoint; "
                "A, L, M, W landing place; H home): the point joins no list");
      }
    } else if (kind.size() > kKindWidth &&
               kind.substr(kKindWidth).find_first_of(kKnownKinds) != std::string_view::npos) {
      add(n, Severity::warning,
          "kind " + in_quotes(kind) +
              " is cut to 9 characters: letters after the ninth count for "
              "nothing");
    }
    const std::string_view name = trim_right(fields[6]);
    if (name.empty()) {
      add(n, Severity::warning, "no name: the instrument shows an empty line for this point");
    } else if (name.size() > kNameWidth) {
      add(n, Severity::warning,
          "name " + in_quotes(name) + " is cut to " + in_quotes(trim_right(stored.name.view())));
    }
    const std::string_view note = trim_right(fields[7]);
    if (note.size() > kNoteWidth) {
      add(n, Severity::warning,
          "note " + in_quotes(note) + " is cut to " + in_quotes(trim_right(stored.note.view())));
    }
    count_lists(index);
  }

  void check_elevation(int n, std::string_view field, const TurnpointRecord& stored) {
    const std::string_view text = trim_right(field);
    const std::string_view kept = text.substr(0, kElevationWidth);
    if (text.find('f') != std::string_view::npos && kept.find('F') == std::string_view::npos) {
      add(n, Severity::error,
          "elevation " + in_quotes(text) +
              " in lower-case feet: the instrument takes the number as "
              "metres (write a capital F, as in 1000F)");
    } else if (text.size() > kElevationWidth &&
               (text.substr(kElevationWidth).find('F') != std::string_view::npos ||
                read_number(text) != read_number(kept))) {
      add(n, Severity::error,
          "elevation " + in_quotes(text) + " is cut to 6 characters: the instrument reads " +
              in_quotes(trim_right(stored.elevation.view())));
    } else if (!text.empty() && !has_number_start(text)) {
      add(n, Severity::warning, "elevation " + in_quotes(text) + " is not a number");
    }
  }

  void count_lists(int index) {
    if (record(index).kind.contains_any(kTurnpointKinds)) {
      ++report_.turnpoints;
      if (report_.turnpoints == kListCapacity + 1) {
        add(line_of(index), Severity::warning,
            "more than " + std::to_string(kListCapacity) +
                " turnpoints: the distance page lists "
                "only the nearest " +
                std::to_string(kListCapacity));
      }
    }
    if (record(index).kind.contains_any(kLandingPlaceKinds)) {
      ++report_.landing_places;
      if (report_.landing_places == kListCapacity + 1) {
        add(line_of(index), Severity::warning,
            "more than " + std::to_string(kListCapacity) +
                " landing places: the landpoints page "
                "lists only the nearest " +
                std::to_string(kListCapacity));
      }
    }
  }

  int line_of(int index) const { return line_of_[static_cast<std::size_t>(index)]; }
  LineKind kind_of(int index) const { return kinds_[static_cast<std::size_t>(index)]; }

  void check_lists() {
    std::map<std::string, int> listed;  // names on the instrument's alphabetic list, counted
    for (int i = 0; i < std::min(navigator.alphabetic_count, kListCapacity); ++i) {
      ++listed[std::string(alphabetic_list.entries[i].view())];
    }
    std::map<std::string, int> first_with_name;
    for (int index = 0; index < report_.records; ++index) {
      const TurnpointRecord& stored = record(index);
      if (!stored.kind.contains_any(kTurnpointKinds)) {
        continue;
      }
      const std::string name(stored.name.view());
      auto [first, inserted] = first_with_name.emplace(name, index);
      if (!inserted) {
        add(line_of(index), Severity::warning,
            "name " + in_quotes(trim_right(name)) + " is also line " +
                std::to_string(line_of(first->second)) +
                "'s: both entries of the alphabetic list lead to line " +
                std::to_string(line_of(first->second)));
      }
      auto on_list = listed.find(name);
      if (on_list != listed.end() && on_list->second > 0) {
        --on_list->second;
      } else if (sorts_behind_list_fillers(name)) {
        add(line_of(index), Severity::warning,
            "name " + in_quotes(trim_right(name)) + " sorts behind the list's fillers " +
                "(ZZZZZZZZZZZZ): the alphabet page never offers it; start it with a capital " +
                "letter or a digit");
      } else {
        add(line_of(index), Severity::warning,
            "the alphabetic list holds " + std::to_string(kListCapacity) +
                " names: " + in_quotes(trim_right(name)) + " is not on it (the first " +
                std::to_string(kListCapacity) + " in alphabetical order are)");
      }
    }
  }

  void check_codes() {
    std::map<std::string, int> first_with_code;
    for (int index = 0; index < report_.records; ++index) {
      if (kind_of(index) != LineKind::turnpoint) {
        continue;
      }
      const std::string code(record(index).code.view());
      if (trim_right(code).empty()) {
        continue;
      }
      auto [first, inserted] = first_with_code.emplace(code, index);
      if (!inserted) {
        add(line_of(index), Severity::warning,
            "code " + in_quotes(trim_right(code)) + " is also line " +
                std::to_string(line_of(first->second)) + "'s: tasks use line " +
                std::to_string(line_of(first->second)));
      }
    }
  }

  void check_home() {
    if (report_.records == 0) {
      add(1, Severity::error, "no line the instrument loads: it has no point to show");
      return;
    }
    int home = -1;
    for (int index = 0; index < report_.records; ++index) {
      if (!record(index).kind.contains('H')) {
        continue;
      }
      if (home < 0) {
        home = index;
      } else {
        add(line_of(index), Severity::warning,
            "another home point (H): the instrument uses line " + std::to_string(line_of(home)) +
                "'s");
      }
    }
    if (home >= 0) {
      if (kind_of(home) != LineKind::turnpoint) {
        add(line_of(home), Severity::error, "the home point (H) is not a turnpoint line");
      }
      return;
    }
    if (kind_of(0) != LineKind::turnpoint) {
      add(line_of(0), Severity::error,
          "no home point (kind H): the instrument starts at the first line, which is no "
          "turnpoint");
    } else {
      add(line_of(0), Severity::warning,
          "no home point (kind H): the instrument starts at the first line, " +
              in_quotes(name_of(0)));
    }
  }

  static std::string task_key(int letter, int number) {
    return std::string(1, static_cast<char>('A' + letter)) + std::to_string(number);
  }

  void check_tasks() {
    report_.task_lines = std::min(static_cast<int>(task_lines_.size()), kTaskTableCapacity);
    std::set<int> letters;
    for (std::size_t q = 0; q < task_lines_.size(); ++q) {
      const TaskLine& task = task_lines_[q];
      if (static_cast<int>(q) >= kTaskTableCapacity) {
        add(task.line, Severity::error,
            "beyond the first " + std::to_string(kTaskTableCapacity) +
                " task lines: the instrument ignores it");
      } else if (task.letter >= 0) {
        letters.insert(task.letter);
      }
    }
    // Each task as the instrument flies it: point 0, 1, 2, ... as long as its lookup finds a
    // task line.
    for (int letter : letters) {
      std::set<int> flown;
      int end = 0;
      for (; end < kTaskTableCapacity; ++end) {
        int entry = -1;
        instrument_task_point(letter, end, &entry);
        if (entry < 0) {
          break;
        }
        flown.insert(entry);
        check_task_point(task_lines_[static_cast<std::size_t>(entry)], end);
      }
      for (std::size_t q = 0; q < task_lines_.size() && q < kTaskTableCapacity; ++q) {
        const TaskLine& task = task_lines_[q];
        if (task.letter != letter || flown.count(static_cast<int>(q)) != 0) {
          continue;
        }
        int entry = -1;
        instrument_task_point(letter, task.number, &entry);
        const std::string task_name(1, static_cast<char>('A' + letter));
        if (entry >= 0 && entry != static_cast<int>(q)) {
          const TaskLine& used = task_lines_[static_cast<std::size_t>(entry)];
          add(task.line, Severity::error,
              "task point " + task_key(letter, task.number) +
                  " is never flown: the instrument takes line " + std::to_string(used.line) + " (" +
                  in_quotes(trim_right(record(used.record).code.view())) + ") for it");
        } else if (end == 0) {
          add(task.line, Severity::error,
              "task " + task_name + " has no point 0: the instrument cannot start it");
        } else {
          add(task.line, Severity::error,
              "task " + task_name + " has no point " + std::to_string(end) +
                  ": the task ends after point " + std::to_string(end - 1) +
                  " and this point is never flown");
        }
      }
    }
  }

  // A task line as the instrument flies it: as point `number` of its task.
  void check_task_point(const TaskLine& task, int number) {
    const TurnpointRecord& stored = record(task.record);
    const std::string key = task_key(task.letter, number);
    const std::string_view turnpoint_field = trim_right(extract_field(file_line(task).loaded, 2));
    if (turnpoint_field.size() > kCodeWidth) {
      add(task.line, Severity::warning,
          "turnpoint code " + in_quotes(turnpoint_field) +
              " is compared by its first four "
              "characters");
    }
    const int point = instrument_task_point(task.letter, number);
    if (point < 0) {
      add(task.line, Severity::error,
          "task point " + key + ": no turnpoint has the code " +
              in_quotes(trim_right(stored.latitude.view().substr(0, kCodeWidth))));
      return;
    }
    if (kind_of(point) != LineKind::turnpoint) {
      add(task.line, Severity::error,
          "task point " + key + " names line " + std::to_string(line_of(point)) +
              ", which is not a turnpoint");
      return;
    }
    if (number == 0) {
      return;
    }
    const std::string_view leg_field = trim_right(extract_field(file_line(task).loaded, 3));
    const double leg = read_number(stored.longitude.view().substr(0, kLegWidth));
    if (leg_field.empty()) {
      add(task.line, Severity::error,
          "task point " + key + " has no leg distance (km from the previous point; kolvex-tp " +
              "legs writes it)");
      return;
    }
    if (!has_number_start(leg_field)) {
      add(task.line, Severity::error,
          "leg distance " + in_quotes(leg_field) + " is not a number: the instrument shows 0.0");
      return;
    }
    if (leg_field.size() > kLegWidth && read_number(leg_field) != leg) {
      add(task.line, Severity::error,
          "leg distance " + in_quotes(leg_field) +
              " is longer than 7 characters: the instrument "
              "reads " +
              km_text(leg));
      return;
    }
    const int previous = instrument_task_point(task.letter, number - 1);
    if (previous < 0 || kind_of(previous) != LineKind::turnpoint) {
      return;
    }
    const double measured = instrument_distance_km(previous, point);
    if (!(std::fabs(measured - leg) <= kLegTolerationKm + 1e-9)) {
      add(task.line, Severity::error,
          "leg distance " + std::string(leg_field) + " km differs from the " + km_text(measured) +
              " km the instrument measures from " + in_quotes(name_of(previous)) + " to " +
              in_quotes(name_of(point)) + " (kolvex-tp legs rewrites it)");
    }
  }

  const FileLine& file_line(const TaskLine& task) const {
    return file_.lines[static_cast<std::size_t>(task.line - 1)];
  }

  CheckReport& report_;
  const FileLines& file_;
  std::vector<LineKind> kinds_;
  std::vector<int> line_of_;
  std::vector<TaskLine> task_lines_;
  std::vector<int> bad_position_;
  int comment_run_diagnostic_ = -1;
  int comment_run_start_ = 0;
  int comment_run_end_ = 0;
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

// "SeeYou .cup" or "GPX" for a waypoint file that the converter reads, "" for anything else.
std::string_view waypoint_file_kind(const std::string& path, std::string_view bytes) {
  const std::string extension = lower(std::filesystem::path(path).extension().string());
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  }
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (extension == ".gpx" || (first != std::string_view::npos && bytes[first] == '<')) {
    return "GPX";
  }
  if (extension == ".cup" || lower(bytes.substr(0, 17)) == "name,code,country") {
    return "SeeYou .cup";
  }
  return "";
}

}  // namespace

bool reads_as_position(std::string_view second_field) {
  return second_field.find(':') != std::string_view::npos || trim_right(second_field).size() > 6;
}

bool sorts_behind_list_fillers(std::string_view name) {
  // std::string_view compares its characters as unsigned bytes.
  return std::string_view(kListPlaceholder) < name;
}

bool read_file(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    error = "it is a folder";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char buffer[65536];
  std::size_t got = 0;
  bool too_large = false;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    if (bytes.size() > kLargestFile) {
      too_large = true;
      break;
    }
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    error = "read error";
    return false;
  }
  if (too_large) {
    error = "larger than 64 MB";
    return false;
  }
  return true;
}

bool check_turnpoint_file(const std::string& path, CheckReport& report, std::string& error) {
  std::string bytes;
  if (!read_file(path, bytes, error)) {
    return false;
  }
  const FileLines file = split_as_loader(bytes);
  load_as_instrument(path);
  report = CheckReport{};
  Checker(report, file).run();
  // A file of another kind gives a line of errors for every line; what to do is said once.
  std::string hint;
  if (is_utf16(bytes)) {
    hint =
        "the file is UTF-16 text (as PowerShell's > writes it) and the instrument reads 8-bit "
        "text: write it with kolvex-tp convert IN -o KOL-VEX.dat, or save it as ANSI";
  } else if (const std::string_view kind = waypoint_file_kind(path, bytes); !kind.empty()) {
    hint = "this is a " + std::string(kind) +
           " waypoint file, not a turnpoint file: convert it first: kolvex-tp convert " +
           std::filesystem::path(path).filename().string() + " -o KOL-VEX.dat";
  }
  if (!hint.empty()) {
    report.diagnostics = {{1, Severity::error, hint}};
    report.errors = 1;
    report.warnings = 0;
  }
  return true;
}

std::string format_report(const CheckReport& report, std::string_view name) {
  std::string text;
  for (const Diagnostic& diagnostic : report.diagnostics) {
    text += std::string(name) + ":" + std::to_string(diagnostic.line) + ": " +
            (diagnostic.severity == Severity::error ? "error: " : "warning: ") +
            diagnostic.message + "\n";
  }
  text += std::string(name) + ": " + std::to_string(report.lines) + " lines, " +
          std::to_string(report.records) + " records (" + std::to_string(report.turnpoints) +
          " turnpoints, " + std::to_string(report.landing_places) + " landing places, " +
          std::to_string(report.task_lines) + " task lines): " + std::to_string(report.errors) +
          (report.errors == 1 ? " error, " : " errors, ") + std::to_string(report.warnings) +
          (report.warnings == 1 ? " warning\n" : " warnings\n");
  return text;
}

}  // namespace kolvex::tp
