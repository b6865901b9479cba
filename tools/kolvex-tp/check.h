// `kolvex-tp check`: every problem of a turnpoint file, tied to its line.
//
// Errors are what makes the instrument show wrong data or lose data (a position it reads
// otherwise than written, a line it drops, a task point it cannot find, a wrong leg distance);
// warnings are what it reads as written but probably surprises the writer (a name cut to 12
// characters, a comment line taking a place, a point on no list).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kolvex::tp {

enum class Severity { warning, error };

struct Diagnostic {
  int line = 0;
  Severity severity = Severity::warning;
  std::string message;
};

struct CheckReport {
  std::vector<Diagnostic> diagnostics;  // in line order
  int errors = 0;
  int warnings = 0;
  int lines = 0;
  int records = 0;         // records the instrument keeps
  int turnpoints = 0;      // of them on the turnpoint lists (T, S, F, R)
  int landing_places = 0;  // of them on the landing-place list (A, L, M, W)
  int task_lines = 0;      // task lines the instrument reads
};

// Reads and checks the file. False, with the reason in `error`, when it cannot be read.
bool check_turnpoint_file(const std::string& path, CheckReport& report, std::string& error);

// The diagnostics as "NAME:LINE: error: ..." lines and a closing summary line.
std::string format_report(const CheckReport& report, std::string_view name);

// Whether the second field of a line whose code holds a letter A-J is a position, so that check
// takes the line for a turnpoint with a wrong code rather than for a task line: a turnpoint
// code of that look cannot stand in a task line.
bool reads_as_position(std::string_view second_field);

// Whether the alphabetic list sorts the 12-character name behind its fillers ("ZZZZZZZZZZZZ"),
// byte by byte, where the alphabet page never offers it.
bool sorts_behind_list_fillers(std::string_view name);

// Reads a whole file. False, with the reason in `error`, when it cannot be read.
bool read_file(const std::string& path, std::string& bytes, std::string& error);

}  // namespace kolvex::tp
