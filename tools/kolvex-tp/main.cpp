// kolvex-tp: the turnpoint file "KOL-VEX.dat" checked, converted from SeeYou ".cup" or GPX, and
// its task leg distances computed, all by the instrument's own reading of the file.
//
//   kolvex-tp check FILE
//   kolvex-tp convert IN [-o KOL-VEX.dat] [--home NAME] [--around LAT LON]
//   kolvex-tp legs FILE [--in-place]
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/convert.h"
#include "tools/kolvex-tp/file_output.h"
#include "tools/kolvex-tp/legs.h"

namespace {

// Printed after every usage error and at the top of the help text.
constexpr const char* kShortUsage =
    "usage: kolvex-tp check FILE\n"
    "       kolvex-tp convert IN.cup|IN.gpx -o KOL-VEX.dat [--home NAME] [--around LAT LON]\n"
    "       kolvex-tp legs FILE [--in-place]\n";

constexpr const char* kHelp =
    "\n"
    "check    lists every problem of a turnpoint file as FILE:LINE: error|warning: ...\n"
    "         and a summary; exit 0 without errors, 1 with errors, 2 when unreadable.\n"
    "convert  makes a KOL-VEX.dat from a SeeYou .cup or GPX waypoint file: -o FILE writes it\n"
    "         only when the conversion succeeds and keeps the file it replaces as FILE.bak;\n"
    "         without -o it goes to standard output. --home names the home point, --around\n"
    "         LAT LON (decimal degrees) the centre to keep the nearest points around when\n"
    "         there are too many.\n"
    "legs     writes the file with every task line's leg distance measured as the\n"
    "         instrument measures it; --in-place rewrites FILE and keeps FILE.bak.\n"
    "\n"
    "The turnpoint file's page, turnpoint-file.html, explains the file and every command.\n";

// Every usage error ends the run with status 2, the same status used for a file that cannot be
// read.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "kolvex-tp: %s\n%s(kolvex-tp --help tells more)\n", message.c_str(),
               kShortUsage);
  return 2;
}

// Written with the string's size rather than up to a NUL, so the bytes go out exactly as held.
void write_stdout(const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

int run_check(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 1) {
    return usage_error("check takes one FILE");
  }
  const std::string path(arguments[0]);
  kolvex::tp::CheckReport report;
  std::string error;
  if (!kolvex::tp::check_turnpoint_file(path, report, error)) {
    std::fprintf(stderr, "kolvex-tp: cannot read %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  write_stdout(kolvex::tp::format_report(report, path));
  // Exit 1 when the report holds any error, 0 when it holds only warnings or nothing; a file that
  // cannot be read gave 2 above.
  return report.errors > 0 ? 1 : 0;
}

// The whole text must be a number: the count of characters stod used must equal the length, so
// "52.5x" fails. A text stod cannot read at all throws, and the catch returns false.
bool parse_degrees(std::string_view text, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(std::string(text), &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

int run_convert(const std::vector<std::string_view>& arguments) {
  kolvex::tp::ConvertOptions options;
  std::string input;
  std::string output_path;
  // Options may come in any order around the input; each option that takes values moves i past
  // them.
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "-o" || argument == "--output") {
      if (i + 1 >= arguments.size()) {
        return usage_error(std::string(argument) + " needs a FILE to write");
      }
      output_path = std::string(arguments[++i]);
    } else if (argument == "--home") {
      if (i + 1 >= arguments.size()) {
        return usage_error("--home needs a NAME");
      }
      options.home = std::string(arguments[++i]);
    } else if (argument == "--around") {
      // Both values must exist: with i at the last or second-to-last argument there are too few.
      if (i + 2 >= arguments.size()) {
        return usage_error("--around needs LAT LON");
      }
      double lat = 0;
      double lon = 0;
      if (!parse_degrees(arguments[i + 1], lat) || !parse_degrees(arguments[i + 2], lon) ||
          lat < -90 || lat > 90 || lon < -180 || lon > 180) {
        return usage_error("--around needs LAT LON in decimal degrees (52.5 -1.25)");
      }
      options.around = true;
      options.around_lat_deg = lat;
      options.around_lon_deg = lon;
      i += 2;
    } else if (input.empty() && !(argument.size() > 1 && argument[0] == '-')) {
      input = std::string(argument);
    } else {
      return usage_error("unexpected argument '" + std::string(argument) + "'");
    }
  }
  if (input.empty()) {
    return usage_error("convert needs an input file");
  }
  std::string output;
  std::string messages;
  int status = kolvex::tp::convert_file(input, options, output, messages);
  std::fputs(messages.c_str(), stderr);
  // The converter's fault status is reported as an ordinary failure, 1.
  if (status == kolvex::tp::kConvertFault) {
    status = 1;
  }
  // With status 2 or empty output nothing is written, and an existing -o file stays untouched.
  if (status == 2 || output.empty()) {
    if (!output_path.empty()) {
      std::fprintf(stderr, "kolvex-tp: nothing written: %s stays as it was\n", output_path.c_str());
    }
    return status;
  }
  if (output_path.empty()) {
    write_stdout(output);
    return status;
  }
  const std::string backup = output_path + ".bak";
  std::error_code ignored;
  // Tested before the replace, because the file exists afterwards in any case; it only decides
  // whether the message names the backup.
  const bool replacing = std::filesystem::exists(output_path, ignored);
  std::string error;
  if (!kolvex::tp::replace_file(output_path, output, backup, error)) {
    std::fprintf(stderr, "kolvex-tp: %s; %s left as it was\n", error.c_str(), output_path.c_str());
    return 2;
  }
  const std::string kept = replacing ? "; the file it replaces is kept as " + backup : "";
  std::fprintf(stderr, "kolvex-tp: wrote %s%s\n", output_path.c_str(), kept.c_str());
  return status;
}

int run_legs(const std::vector<std::string_view>& arguments) {
  std::string path;
  bool in_place = false;
  for (std::string_view argument : arguments) {
    if (argument == "--in-place") {
      in_place = true;
    } else if (path.empty() && !(argument.size() > 1 && argument[0] == '-')) {
      path = std::string(argument);
    } else {
      return usage_error("unexpected argument '" + std::string(argument) + "'");
    }
  }
  if (path.empty()) {
    return usage_error("legs needs a FILE");
  }
  std::string output;
  std::string messages;
  const int status = kolvex::tp::recompute_legs(path, in_place, output, messages);
  std::fputs(messages.c_str(), stderr);
  // Without --in-place the result goes to standard output even when some task lines failed (status
  // 1), but not when the file could not be read.
  if (!in_place && status != 2) {
    write_stdout(output);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The file's bytes go out as they are: CRLF stays CRLF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // argv[0] is skipped; the views point into argv, which lives for the whole run.
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.empty()) {
    return usage_error("no command given");
  }
  const std::string_view command = arguments.front();
  arguments.erase(arguments.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    std::printf("%s%s", kShortUsage, kHelp);
    return 0;
  }
  // --help or -h after any command wins over the command and exits 0, while "help" is recognised
  // only as the command itself.
  for (std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      std::printf("%s%s", kShortUsage, kHelp);
      return 0;
    }
  }
  if (command == "check") {
    return run_check(arguments);
  }
  if (command == "convert") {
    return run_convert(arguments);
  }
  if (command == "legs") {
    return run_legs(arguments);
  }
  // An unknown command is a usage error, so it also exits 2.
  return usage_error("unknown command '" + std::string(command) + "'");
}
