/*
 * Builds the warning given at switch-on about the turnpoint file, and watches the instrument's
 * power to know when to give it. switch_on_warning runs the kolvex-tp checker in this process. It
 * returns an empty string when the file exists and has no errors; otherwise it returns a message
 * that lists at most five errors. SwitchOnWatch::after_frame is called after each frame. It
 * compares the companion file's first byte with what it saw the previous time, and tells only on a
 * change from off to on.
 */
#include "tools/kolvex-sim/switch_on_warning.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "database/turnpoint_store.h"
#include "navigation/companion_files.h"
#include "tools/kolvex-tp/check.h"

namespace kolvex::emulator {
namespace {

// At most this many error diagnostics are listed; the next error found adds an ellipsis instead.
constexpr std::size_t kErrorsShown = 5;

}  // namespace

std::string switch_on_warning(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    return "kolvex-sim: warning: switched on without " + path +
           ": the instrument has no turnpoint to show\n";
  }
  tp::CheckReport report;
  std::string error;
  if (!tp::check_turnpoint_file(path, report, error)) {
    return "kolvex-sim: warning: switched on with an unreadable " + path + ": " + error + "\n";
  }
  // Warnings alone produce no message; only errors count.
  if (report.errors == 0) {
    return {};
  }
  std::string text = "kolvex-sim: warning: switched on with " + path + ", in which kolvex-tp " +
                     "check finds " + std::to_string(report.errors) +
                     (report.errors == 1 ? " error" : " errors") + ":\n";
  std::size_t shown = 0;
  for (const tp::Diagnostic& diagnostic : report.diagnostics) {
    // Diagnostics of other severities are skipped and do not count toward the limit.
    if (diagnostic.severity != tp::Severity::error) {
      continue;
    }
    // Post-increment: the first five errors see 0 to 4 and are printed. The sixth sees 5, adds "
    // ..." and stops, so a file with 7 errors gives five lines and an ellipsis.
    if (shown++ == kErrorsShown) {
      text += "  ...\n";
      break;
    }
    text += "  " + path + ":" + std::to_string(diagnostic.line) + ": error: " + diagnostic.message +
            "\n";
  }
  return text;
}

void SwitchOnWatch::after_frame() {
  // The companion file's first line: 1 while the instrument is on.
  bool on = false;
  // A missing file, or one whose first byte is not '1', reads as off.
  if (std::FILE* file = std::fopen(kMaxFileName, "rb")) {
    on = std::fgetc(file) == '1';
    std::fclose(file);
  }
  // on_ starts false, so an instrument that is already on at the first frame counts as switched on
  // then.
  const bool switched_on = on && !on_;
  on_ = on;
  if (switched_on) {
    const std::string warning = switch_on_warning(kTurnpointFileName);
    if (!warning.empty()) {
      tell_(warning);
    }
  }
}

}  // namespace kolvex::emulator
