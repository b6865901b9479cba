/*
 * Builds the emulator's switch-on warning by running the same check as kolvex-tp check on the
 * turnpoint file. note_on_press keeps the on/off state across calls.
 */
#include "tools/kolvex-tp/switch_on_warning.h"

#include <filesystem>
#include <system_error>

#include "database/turnpoint_store.h"
#include "tools/kolvex-tp/check.h"

namespace kolvex::tp {
namespace {

// At most this many errors are listed; when a sixth error exists, "..." is printed in its place.
// Warnings are never counted.
constexpr std::size_t kErrorsShown = 5;

// Process-wide state that starts off; only note_on_press flips it.
bool instrument_on = false;

}  // namespace

std::string switch_on_warning(const std::string& path) {
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    return "kolvex-sim: warning: switched on without " + path +
           ": the instrument has no turnpoint to show\n";
  }
  CheckReport report;
  std::string error;
  if (!check_turnpoint_file(path, report, error)) {
    return "kolvex-sim: warning: switched on with an unreadable " + path + ": " + error + "\n";
  }
  // Warnings alone give no text.
  if (report.errors == 0) {
    return {};
  }
  std::string text = "kolvex-sim: warning: switched on with " + path + ", in which kolvex-tp " +
                     "check finds " + std::to_string(report.errors) +
                     (report.errors == 1 ? " error" : " errors") + ":\n";
  std::size_t shown = 0;
  for (const Diagnostic& diagnostic : report.diagnostics) {
    if (diagnostic.severity != Severity::error) {
      continue;
    }
    if (shown++ == kErrorsShown) {
      text += "  ...\n";
      break;
    }
    text += "  " + path + ":" + std::to_string(diagnostic.line) + ": error: " + diagnostic.message +
            "\n";
  }
  return text;
}

void note_on_press(std::FILE* out) {
  instrument_on = !instrument_on;
  if (!instrument_on) {
    return;
  }
  const std::string warning = switch_on_warning(kTurnpointFileName);
  if (!warning.empty()) {
    std::fputs(warning.c_str(), out);
    std::fflush(out);
  }
}

}  // namespace kolvex::tp
