/*
 * Checks the task lines of a loaded turnpoint file the way the instrument will fly them, adding
 * each problem to Findings. check_tasks first flags lines beyond the task table's capacity and
 * collects the task letters in use. It then walks each letter's points 0, 1, 2, ... through
 * instrument_task_point until a number has no line. Each line found goes to check_task_point,
 * which resolves its turnpoint and, from point 1 on, passes the leg to check_leg. check_unflown
 * then reports the letter's lines that the walk never reached.
 */
#include <cmath>
#include <set>

#include "core/format.h"
#include "core/read_number.h"
#include "database/task_table.h"
#include "tools/kolvex-tp/check_findings.h"
#include "tools/kolvex-tp/instrument_view.h"

namespace kolvex::tp::checks {
namespace {

// How far, in km, a written leg may differ from the distance the instrument measures before it is
// reported.
constexpr double kLegTolerationKm = 0.1;
// The instrument reads at most this many characters of a leg distance; the message in check_leg
// spells it out as 7.
constexpr int kLegWidth = 7;

// One decimal for messages, so 12.36 km reads "12.4".
std::string km_text(double km) {
  char text[48];
  format_value(text, sizeof text, "%.1f", km);
  return text;
}

// A letter index and a point number as the user sees them: letter 1 and number 3 give "B3".
std::string task_key(int letter, int number) {
  return std::string(1, static_cast<char>('A' + letter)) + std::to_string(number);
}

// The leg distance of task point `number` (not 0), which names the turnpoint `point`.
void check_leg(Findings& findings, const TaskLine& task, int number, int point) {
  const TurnpointRecord& stored = findings.record(task.record);
  const std::string key = task_key(task.letter, number);
  // The leg as written in the file line, with trailing spaces dropped, so a field of only spaces
  // counts as empty.
  const std::string_view leg_field = trim_right(extract_field(findings.file_line(task).loaded, 3));
  // The value the instrument reads: the first kLegWidth characters of the stored record's
  // longitude slot, which can differ from the file text.
  const double leg = read_number(stored.longitude.view().substr(0, kLegWidth));
  if (leg_field.empty()) {
    findings.add(task.line, Severity::error,
                 "task point " + key + " has no leg distance (km from the previous point; " +
                     "kolvex-tp legs writes it)");
    return;
  }
  if (!has_number_start(leg_field)) {
    findings.add(
        task.line, Severity::error,
        "leg distance " + in_quotes(leg_field) + " is not a number: the instrument shows 0.0");
    return;
  }
  // A longer field matters only when cutting it changes its value. "1234.567" is read as "1234.56"
  // and is reported. "12.50000" is read as "12.5000", which is equal, so it passes.
  if (leg_field.size() > kLegWidth && read_number(leg_field) != leg) {
    findings.add(task.line, Severity::error,
                 "leg distance " + in_quotes(leg_field) +
                     " is longer than 7 characters: the instrument "
                     "reads " +
                     km_text(leg));
    return;
  }
  // The leg runs from the previous point. When that point has no turnpoint, its own check has
  // already reported it, so no distance is compared.
  const int previous = instrument_task_point(task.letter, number - 1);
  if (previous < 0 || findings.kind_of(previous) != LineKind::turnpoint) {
    return;
  }
  const double measured = instrument_distance_km(previous, point);
  // Written as a negated <= so that a NaN measurement also fails. The 1e-9 keeps a difference of
  // exactly the tolerance from being reported: 12.4 against 12.3 gives 0.1000000000000014 in
  // doubles.
  if (!(std::fabs(measured - leg) <= kLegTolerationKm + 1e-9)) {
    findings.add(task.line, Severity::error,
                 "leg distance " + std::string(leg_field) + " km differs from the " +
                     km_text(measured) + " km the instrument measures from " +
                     in_quotes(findings.name_of(previous)) + " to " +
                     in_quotes(findings.name_of(point)) + " (kolvex-tp legs rewrites it)");
  }
}

// A task line as the instrument flies it: as point `number` of its task.
void check_task_point(Findings& findings, const TaskLine& task, int number) {
  const TurnpointRecord& stored = findings.record(task.record);
  const std::string key = task_key(task.letter, number);
  const std::string_view turnpoint_field =
      trim_right(extract_field(findings.file_line(task).loaded, 2));
  // Only a warning: the line is still looked up, but by the first kCodeWidth characters of its
  // code.
  if (turnpoint_field.size() > kCodeWidth) {
    findings.add(task.line, Severity::warning,
                 "turnpoint code " + in_quotes(turnpoint_field) +
                     " is compared by its first four "
                     "characters");
  }
  // The turnpoint line the instrument resolves for this task point; negative when no turnpoint
  // carries the code.
  const int point = instrument_task_point(task.letter, number);
  if (point < 0) {
    // The code shown is the one the instrument holds: the first kCodeWidth characters of the
    // stored record's latitude slot, not the file text.
    findings.add(task.line, Severity::error,
                 "task point " + key + ": no turnpoint has the code " +
                     in_quotes(trim_right(stored.latitude.view().substr(0, kCodeWidth))));
    return;
  }
  if (findings.kind_of(point) != LineKind::turnpoint) {
    findings.add(task.line, Severity::error,
                 "task point " + key + " names line " + std::to_string(findings.line_of(point)) +
                     ", which is not a turnpoint");
    return;
  }
  // Point 0 starts the task and has no leg before it.
  if (number != 0) {
    check_leg(findings, task, number, point);
  }
}

// Each task line of the letter that the flight through points 0 to `end` - 1 (`flown`) skips.
void check_unflown(Findings& findings, int letter, const std::set<int>& flown, int end) {
  const std::vector<TaskLine>& task_lines = findings.task_lines;
  // Lines past the table's capacity are skipped here, because check_tasks has already reported
  // them.
  for (std::size_t q = 0; q < task_lines.size() && q < kTaskTableCapacity; ++q) {
    const TaskLine& task = task_lines[q];
    // Only this letter's lines that the walk in check_tasks did not fly.
    if (task.letter != letter || flown.count(static_cast<int>(q)) != 0) {
      continue;
    }
    int entry = -1;
    // Asks which task line the instrument would take for this line's own number. When that is a
    // different line, the two share a number and this one is never used.
    instrument_task_point(letter, task.number, &entry);
    const std::string task_name(1, static_cast<char>('A' + letter));
    if (entry >= 0 && entry != static_cast<int>(q)) {
      const TaskLine& used = task_lines[static_cast<std::size_t>(entry)];
      findings.add(task.line, Severity::error,
                   "task point " + task_key(letter, task.number) +
                       " is never flown: the instrument takes line " + std::to_string(used.line) +
                       " (" + in_quotes(trim_right(findings.record(used.record).code.view())) +
                       ") for it");
    } else if (end == 0) {
      // The walk stopped at point 0, so the instrument finds no start and no line of this letter
      // is flown.
      findings.add(task.line, Severity::error,
                   "task " + task_name + " has no point 0: the instrument cannot start it");
    } else {
      // Otherwise the line lies past the gap at `end`. With points 0, 1 and 3, end is 2 and the
      // line for point 3 is reported as never flown.
      findings.add(task.line, Severity::error,
                   "task " + task_name + " has no point " + std::to_string(end) +
                       ": the task ends after point " + std::to_string(end - 1) +
                       " and this point is never flown");
    }
  }
}

}  // namespace

void check_tasks(Findings& findings) {
  const std::vector<TaskLine>& task_lines = findings.task_lines;
  // The report counts only the lines the instrument keeps.
  findings.report.task_lines = std::min(static_cast<int>(task_lines.size()), kTaskTableCapacity);
  std::set<int> letters;
  for (std::size_t q = 0; q < task_lines.size(); ++q) {
    const TaskLine& task = task_lines[q];
    // Lines past capacity are reported one by one and their letters are not collected, so a task
    // made only of such lines is never walked.
    if (static_cast<int>(q) >= kTaskTableCapacity) {
      findings.add(task.line, Severity::error,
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
    // `end` finishes as the first point number with no line, or as the capacity; check_unflown
    // uses it to word its messages.
    for (; end < kTaskTableCapacity; ++end) {
      int entry = -1;
      instrument_task_point(letter, end, &entry);
      if (entry < 0) {
        break;
      }
      // Entries are task line indexes, and check_unflown skips exactly these.
      flown.insert(entry);
      check_task_point(findings, task_lines[static_cast<std::size_t>(entry)], end);
    }
    check_unflown(findings, letter, flown, end);
  }
}

}  // namespace kolvex::tp::checks
