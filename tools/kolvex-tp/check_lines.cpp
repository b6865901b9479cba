/*
 * Walks the file's lines in order and compares each line with the record the instrument stored for
 * it, reporting what the instrument cuts, drops or reads otherwise. LineChecker sorts each stored
 * record into empty, comment, task or turnpoint, leaving damaged ones broken. It also records each
 * record's file line, queues every task-letter record for check_tasks and counts the records on
 * each pick list. A run of consecutive comment lines is folded into one diagnostic whose message
 * is rewritten as the run grows.
 */
#include "core/read_number.h"
#include "database/task_table.h"
#include "selection/pick_lists.h"
#include "tools/kolvex-tp/check_findings.h"
#include "tools/kolvex-tp/coordinates.h"

namespace kolvex::tp::checks {
namespace {

// Home, turnpoint and landing-place letters; a stored kind holding none of them joins no list.
inline constexpr const char* kKnownKinds = "HTSFRALMW";

// Only the first characters decide, so a comment marker after leading blanks does not make a
// comment.
bool is_comment(std::string_view line) {
  return !line.empty() &&
         (line[0] == '*' || line[0] == '#' || line[0] == ';' || line.substr(0, 2) == "//");
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r") == std::string_view::npos;
}

using Fields = std::string_view[8];  // fields 1 to 7 of a line; 0 unused

class LineChecker {
 public:
  explicit LineChecker(Findings& findings) : findings_(findings) {}

  void check_line(const FileLine& line) {
    const int n = line.number;
    // A last line without a line end makes no record, and it is reported only when it holds
    // something other than blanks.
    if (!line.has_line_end) {
      if (!is_blank(line.content)) {
        add(n, Severity::error, "the last line has no line end: the instrument ignores it");
      }
      return;
    }
    // Damage is checked before capacity, so a damaged line past the store's end gets both reports.
    const bool broken = check_damage(line);
    if (line.record >= kStoreCapacity) {
      std::string_view name = trim_right(extract_field(line.loaded, 6));
      add(n, Severity::error,
          "beyond the " + std::to_string(kStoreCapacity) + " lines the instrument keeps: " +
              (name.empty() ? std::string("this line") : in_quotes(name)) + " is ignored");
      return;
    }
    const int index = line.record;
    findings_.line_of_record[static_cast<std::size_t>(index)] = n;
    // Every record whose code holds a letter A-J takes a place in the task table.
    if (record(index).code.contains_any(kTaskLetters)) {
      findings_.task_lines.push_back({n, index, -1, -1});
    }
    // A broken record keeps the broken kind and is neither split into fields nor counted on any
    // list.
    if (broken) {
      return;
    }
    Fields fields;
    bool all_empty = true;
    // The fields come from line.loaded, the text as the instrument loaded it, not from the raw
    // content.
    for (int f = 1; f <= 7; ++f) {
      fields[f] = extract_field(line.loaded, f);
      all_empty = all_empty && fields[f].empty();
    }
    // The order decides overlapping cases: an empty record wins over the comment test, and a
    // comment line whose code holds a task letter is handled as a comment, which reports that
    // letter itself.
    if (all_empty) {
      set_kind(index, LineKind::empty);
      add(n, Severity::warning,
          "empty line: the instrument loads it as a record without position (one of its " +
              std::to_string(kStoreCapacity) + " places)");
    } else if (is_comment(line.loaded)) {
      check_comment_line(n, index);
    } else if (record(index).code.contains_any(kTaskLetters)) {
      check_task_line(n, index, fields);
    } else {
      set_kind(index, LineKind::turnpoint);
      check_turnpoint_line(n, index, fields);
    }
  }

 private:
  void add(int line, Severity severity, std::string message) {
    findings_.add(line, severity, std::move(message));
  }
  const TurnpointRecord& record(int index) const { return findings_.record(index); }
  void set_kind(int index, LineKind kind) {
    findings_.kinds[static_cast<std::size_t>(index)] = kind;
  }

  // What makes the instrument load the line otherwise than written; true when there is any.
  bool check_damage(const FileLine& line) {
    const int n = line.number;
    bool broken = false;
    if (line.content.size() > kLongestLine) {
      // The dropped count is the largest multiple of kLongestLine + 1 that is not above the
      // length. With L = kLongestLine above 2, a line of 2(L + 1) + 3 characters drops 2(L + 1)
      // and loads the final 3. All three tests below run, so one line can collect several errors.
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
    return broken;
  }

  void check_comment_line(int n, int index) {
    set_kind(index, LineKind::comment);
    note_comment(n);
    const TurnpointRecord& stored = record(index);
    if (stored.code.contains_any(kTaskLetters)) {
      add(n, Severity::error,
          "the comment line's first four characters " + in_quotes(stored.code.view()) +
              " hold a letter A-J: the instrument reads it as a task line");
    }
    count_lists(index);
  }

  // A run of comment lines is told once, at its first line.
  void note_comment(int n) {
    const std::string what = " the instrument has no comment lines and loads each as a record (";
    CheckReport& report = findings_.report;
    // A run grows only when this line directly follows the run's last line. Any other line in
    // between starts a new run with a fresh diagnostic.
    if (comment_run_diagnostic_ >= 0 && comment_run_end_ == n - 1) {
      comment_run_end_ = n;
      const int count = n - comment_run_start_ + 1;
      report.diagnostics[static_cast<std::size_t>(comment_run_diagnostic_)].message =
          "comment lines " + std::to_string(comment_run_start_) + " to " + std::to_string(n) + ":" +
          what + std::to_string(count) + " of its " + std::to_string(kStoreCapacity) + " places)";
      return;
    }
    comment_run_start_ = n;
    comment_run_end_ = n;
    comment_run_diagnostic_ = static_cast<int>(report.diagnostics.size());
    add(n, Severity::warning,
        "comment line:" + what + "one of its " + std::to_string(kStoreCapacity) + " places)");
  }

  void check_task_line(int n, int index, const Fields& fields) {
    set_kind(index, LineKind::task);
    // check_line pushed this record's entry under the same task-letter test, so back() is this
    // line's entry.
    TaskLine& task = findings_.task_lines.back();
    const std::string_view code = trim_right(fields[1]);
    const std::string_view second = fields[2];
    // A position-like second field means a turnpoint whose code happens to hold a task letter, so
    // its letter and number stay -1.
    if (reads_as_position(second)) {
      add(n, Severity::error,
          "code " + in_quotes(code) +
              " holds a letter A-J, so the instrument reads this turnpoint "
              "as a task line: use a code without the letters A to J");
      count_lists(index);
      return;
    }
    // The code must be a letter A to J, then one to three digits with no leading zero. "A0" and
    // "B12" pass; "A01", "C1234" and "1A" fail. A maps to letter 0 and J to 9.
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

  void check_turnpoint_line(int n, int index, const Fields& fields) {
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
    // Each axis gets at most one diagnostic: an error when the reading has a problem, otherwise a
    // warning for a remark.
    for (const CoordinateReading* reading : {&latitude, &longitude}) {
      if (!reading->problem.empty()) {
        add(n, Severity::error, reading->problem);
      } else if (!reading->remark.empty()) {
        add(n, Severity::warning, reading->remark);
      }
    }
    check_elevation(n, fields[4], stored);
    check_kind(n, fields[5], stored);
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
    // A lower-case f anywhere counts as feet written wrongly, unless a capital F survives in the
    // kept part; "1000f" is therefore an error.
    if (text.find('f') != std::string_view::npos && kept.find('F') == std::string_view::npos) {
      add(n, Severity::error,
          "elevation " + in_quotes(text) +
              " in lower-case feet: the instrument takes the number as "
              "metres (write a capital F, as in 1000F)");
    } else if (text.size() > kElevationWidth &&
               (text.substr(kElevationWidth).find('F') != std::string_view::npos ||
                read_number(text) != read_number(kept))) {
      // Cutting is an error only when an F is lost past the cut or the number read from the kept
      // part differs from the whole field's, as when its digits run beyond kElevationWidth.
      add(n, Severity::error,
          "elevation " + in_quotes(text) + " is cut to 6 characters: the instrument reads " +
              in_quotes(trim_right(stored.elevation.view())));
    } else if (!text.empty() && !has_number_start(text)) {
      add(n, Severity::warning, "elevation " + in_quotes(text) + " is not a number");
    }
  }

  void check_kind(int n, std::string_view kind, const TurnpointRecord& stored) {
    // The stored kind is the written field cut to kKindWidth, while the lower-case test below
    // looks at the whole written field.
    if (!stored.kind.contains_any(kKnownKinds)) {
      // Shifting each capital by 'a' - 'A' yields the lower-case letters, since kKnownKinds holds
      // only capitals.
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
      // Known letters beyond the cut only warn here, because the kept part already holds one and
      // the point still joins a list.
      add(n, Severity::warning,
          "kind " + in_quotes(kind) +
              " is cut to 9 characters: letters after the ninth count for "
              "nothing");
    }
  }

  void count_lists(int index) {
    CheckReport& report = findings_.report;
    // Counting goes by the stored kind, so comment and task lines with a list letter count too,
    // and one record can count on both lists.
    if (record(index).kind.contains_any(kTurnpointKinds)) {
      ++report.turnpoints;
      // The warning comes once, at the first record that goes past kListCapacity.
      if (report.turnpoints == kListCapacity + 1) {
        add(findings_.line_of(index), Severity::warning,
            "more than " + std::to_string(kListCapacity) +
                " turnpoints: the distance page lists "
                "only the nearest " +
                std::to_string(kListCapacity));
      }
    }
    if (record(index).kind.contains_any(kLandingPlaceKinds)) {
      ++report.landing_places;
      if (report.landing_places == kListCapacity + 1) {
        add(findings_.line_of(index), Severity::warning,
            "more than " + std::to_string(kListCapacity) +
                " landing places: the landpoints page "
                "lists only the nearest " +
                std::to_string(kListCapacity));
      }
    }
  }

  Findings& findings_;
  // -1 until the first comment line; after that, the index in report.diagnostics of the current
  // run's warning.
  int comment_run_diagnostic_ = -1;
  int comment_run_start_ = 0;
  int comment_run_end_ = 0;
};

}  // namespace

void check_lines(Findings& findings) {
  LineChecker checker(findings);
  for (const FileLine& line : findings.file.lines) {
    checker.check_line(line);
  }
}

}  // namespace kolvex::tp::checks
