/*
 * Checks a turnpoint file by splitting its bytes as the instrument's loader does, loading the same
 * path into the instrument's own state, and comparing the two through one Findings object that
 * every check writes into. The checks run in a fixed order, because the later ones read the kinds
 * and line numbers that check_lines records. Diagnostics are sorted by line only after the last
 * check. When the bytes are UTF-16 text or a waypoint file, a single hint replaces every
 * diagnostic.
 */
#include "tools/kolvex-tp/check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"
#include "tools/kolvex-tp/check_findings.h"
#include "tools/kolvex-tp/file_lines.h"
#include "tools/kolvex-tp/instrument_view.h"
#include "tools/kolvex-tp/text.h"

namespace kolvex::tp {
namespace checks {

Findings::Findings(CheckReport& out, const FileLines& lines) : report(out), file(lines) {}

// Each diagnostic added here is counted once, as either an error or a warning.
void Findings::add(int line, Severity severity, std::string message) {
  (severity == Severity::error ? report.errors : report.warnings) += 1;
  report.diagnostics.push_back({line, severity, std::move(message)});
}

const TurnpointRecord& Findings::record(int index) const {
  return turnpoint_store.records[index];
}

std::string Findings::name_of(int index) const {
  return std::string(trim_right(record(index).name.view()));
}

// Task lines carry 1-based file line numbers, and file.lines holds line n at position n - 1.
const FileLine& Findings::file_line(const TaskLine& task) const {
  return file.lines[static_cast<std::size_t>(task.line - 1)];
}

std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

// Only spaces are removed, so a trailing tab stays part of the text.
std::string_view trim_right(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Accepts a digit, a sign or point followed by a digit, or a sign followed by a point. "  12",
// "-5", "+.5" and ".5" pass; "..5", "-" and "e5" fail.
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

}  // namespace checks

namespace {

using namespace checks;

constexpr std::size_t kLargestFile = 64u << 20;

// Every check in turn, then the diagnostics in line order.
void check_file(CheckReport& report, const FileLines& file) {
  Findings findings(report, file);
  report.lines = static_cast<int>(file.lines.size());
  report.records = loaded_record_count();
  // Every record starts as broken, so any record that check_lines never classifies keeps that kind
  // for the later checks.
  findings.kinds.assign(static_cast<std::size_t>(report.records), LineKind::broken);
  findings.line_of_record.assign(static_cast<std::size_t>(report.records), 0);
  // load_as_instrument reads the path from disk a second time. A record count that differs from
  // the split of the bytes read earlier means the two reads saw different contents, and then no
  // other check runs.
  if (report.records != std::min(file.records, kStoreCapacity)) {
    findings.add(1, Severity::error, "the file changed while it was read: check it again");
    return;
  }
  if (file.text_after_dos_end) {
    findings.add(file.dos_end_line, Severity::warning,
                 "text after the DOS end-of-file byte (0x1A): the instrument stops reading there");
  }
  check_lines(findings);
  check_lists(findings);
  check_codes(findings);
  check_home(findings);
  check_tasks(findings);
  std::stable_sort(report.diagnostics.begin(), report.diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
}

// "SeeYou .cup" or "GPX" for a waypoint file that the converter reads, "" for anything else.
std::string_view waypoint_file_kind(const std::string& path, std::string_view bytes) {
  // The extension is compared in lower case, and a UTF-8 byte-order mark is skipped before the
  // content is sniffed.
  const std::string extension = lower(std::filesystem::path(path).extension().string());
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  }
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  // GPX is tested first, so a .cup file whose first non-blank byte is '<' is reported as GPX.
  if (extension == ".gpx" || (first != std::string_view::npos && bytes[first] == '<')) {
    return "GPX";
  }
  if (extension == ".cup" || lower(bytes.substr(0, 17)) == "name,code,country") {
    return "SeeYou .cup";
  }
  return "";
}

}  // namespace

// Example: "4712.345N" is 9 characters after trimming, so it counts as a position, and so does any
// field holding a colon; "5" does not.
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
  // Reading stops once the text passes kLargestFile, so at most one buffer beyond the limit is
  // held.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    if (bytes.size() > kLargestFile) {
      too_large = true;
      break;
    }
  }
  // A read error is reported ahead of the size limit. An empty file reads as zero bytes and
  // succeeds.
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
  check_file(report, file);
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
  // The hint keeps the line and record counts but sets one error and no warnings, to match the
  // single diagnostic.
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
