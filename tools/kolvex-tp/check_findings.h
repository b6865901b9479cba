// What `kolvex-tp check` learns about a file as its checks run, shared by the line checks, the
// list, code and home checks and the task checks. The checks read the instrument's state as
// load_as_instrument left it (the store, the lists, the task table) and write only the report
// and these findings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/turnpoint_store.h"
#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/file_lines.h"

namespace kolvex::tp::checks {

enum class LineKind { broken, empty, comment, task, turnpoint };

// A record whose code holds a letter A-J, so that it takes a place in the task table.
struct TaskLine {
  int line = 0;
  int record = 0;
  int letter = -1;  // 0 to 9, -1 when the code is not a task code
  int number = -1;
};

class Findings {
 public:
  Findings(CheckReport& out, const FileLines& lines);

  void add(int line, Severity severity, std::string message);

  const TurnpointRecord& record(int index) const;
  std::string name_of(int index) const;  // the stored name without its padding
  int line_of(int index) const { return line_of_record[static_cast<std::size_t>(index)]; }
  LineKind kind_of(int index) const { return kinds[static_cast<std::size_t>(index)]; }
  const FileLine& file_line(const TaskLine& task) const;

  CheckReport& report;
  const FileLines& file;
  std::vector<LineKind> kinds;      // per record
  std::vector<int> line_of_record;  // per record
  std::vector<TaskLine> task_lines;
};

std::string in_quotes(std::string_view text);
std::string_view trim_right(std::string_view text);
// Whether the text, after leading blanks, starts as a number does.
bool has_number_start(std::string_view text);

// Each line as the instrument loads it: its kind, the fields it cuts, the lists it joins.
void check_lines(Findings& findings);
// The alphabetic list, the codes tasks can name, the home point.
void check_lists(Findings& findings);
void check_codes(Findings& findings);
void check_home(Findings& findings);
// Each task as the instrument flies it, and the task lines it never flies. After check_lines.
void check_tasks(Findings& findings);

}  // namespace kolvex::tp::checks
