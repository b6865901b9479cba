// kolvex-sim: plays the simulator's panel system for the gauge module. It loads the module by
// its exported records, drives it through the gauge routines, element callbacks and mouse
// handlers as a scenario file says, and prints the face and the companion files. kolvex-sim
// --help lists the options and the scenario commands.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "core/file_names.h"
#include "host/panel.h"
#include "tools/emulator/cockpit.h"
#include "tools/emulator/flight_map.h"
#include "tools/emulator/interactive.h"
#include "tools/emulator/panel_host.h"
#include "tools/emulator/scenario_player.h"
#include "tools/kolvex-sim/instrument_points.h"
#include "tools/kolvex-sim/platform.h"
#include "tools/kolvex-sim/switch_on_warning.h"
#if defined(_WIN32)
#include "tools/kolvex-sim/window.h"
#endif

namespace {

using namespace kolvex;

// Status 1 comes only from module_behaved, when a call into the module left a fault in the host;
// kBadInput covers usage and unusable files.
constexpr int kProblem = 1;
constexpr int kBadInput = 2;
constexpr int kReplayFrameMs = 1000;

// Whether problems go to a message box as well: a window's user may have no console to read.
[[maybe_unused]] bool problems_in_a_box = false;

// Always returns kBadInput. When the box is in use, the message goes only to the box and not to
// stderr. Flushing stdout first keeps the problem after everything already printed when both
// streams share a terminal.
int fail(const std::string& message) {
#if defined(_WIN32)
  if (problems_in_a_box) {
    emulator::show_problem(message);
    return kBadInput;
  }
#endif
  std::fflush(stdout);
  std::fprintf(stderr, "kolvex-sim: %s\n", message.c_str());
  return kBadInput;
}

constexpr const char* kUsage =
    "usage: kolvex-sim [OPTIONS] SCENARIO\n"
    "       kolvex-sim [OPTIONS] [SCENARIO] --replay FILE.igc\n"
    "       kolvex-sim [OPTIONS] --interactive [--replay FILE.igc]\n";

constexpr const char* kHelp =
    "Plays the flight simulator's panel system for the KOL-VEX gauge module: plays a scenario\n"
    "file line by line in the current folder, which holds KOL-VEX.dat and gets the companion\n"
    "files KOLVEX.MAX and KOLVEX.TGT.\n"
    "\n"
    "Options:\n"
    "  --help                        this text\n"
    "  --module PATH                 the module to load (default: the one beside kolvex-sim)\n"
    "  --frame-ms N                  milliseconds between frames (default 55; 1000 with\n"
    "                                --replay)\n"
    "  --watch                       print the face whenever it changes (on a terminal: redrawn\n"
    "                                in place, the narration below it)\n"
    "  --speedup N                   at most N simulated seconds per real second\n"
    "  --replay FILE.igc             replay the whole flight log after the scenario; switches\n"
    "                                the instrument on first if it is off\n"
    "  --render-every SECONDS FOLDER a picture of the face every SECONDS simulated seconds\n"
    "  --render-on-change FOLDER     a picture of the face at every change of page or text\n"
    "  --map FILE.png                at the end, a map of the flight: track, turnpoints, task\n"
    "                                legs and what the instrument showed\n"
    "  --interactive                 fly with the keyboard on a terminal (not on Windows)\n"
    "  --hostile-fpu                 call the module with the floating-point environment some\n"
    "                                simulators leave (x87 single precision, rounding down,\n"
    "                                exceptions unmasked) and stop with status 1 when a call\n"
    "                                does not give it back unchanged (Windows builds only)\n"
    "\n"
    "Scenario commands, one a line (# starts a comment):\n"
    "  position LAT LON | altitude M | units N | wind KNOTS DEGREES | var ID VALUE\n"
    "  press on|go|left|right|up|down | click X Y\n"
    "  frame [N] | advance MS | wait MS\n"
    "  fly LAT LON KMH\n"
    "LAT and LON are decimal degrees, south and west negative (position 52.175 -0.5).\n"
    "units is the simulator's setting: 0 shows nautical miles, feet and knots; 1 km, feet and\n"
    "km/h; 2 km, metres and km/h. Other values are passed on with a warning.\n"
    "A press or click acts at once, and the face shows it at the next frame (frame, wait, fly).\n"
    "  replay FILE.igc [SPEEDUP] [from hh:mm:ss] [until hh:mm:ss]\n"
    "  render FILE.png | face | show | files | generate | say TEXT | summary\n"
    "\n"
    "Exit status: 0 done, 1 the module changed the host's floating-point environment, 2 bad\n"
    "usage or a file that cannot be used.\n";

#if defined(_WIN32)
constexpr const char* kWindowUsage =
    "       kolvex-sim [OPTIONS] --window [SCENARIO | --replay FILE.igc | --fly]\n";
constexpr const char* kWindowHelp =
    "  --window                      the instrument in a window, played in real time: the\n"
    "                                scenario, the log (switched on at its start) or a free\n"
    "                                flight from the home point (--fly; the arrow keys turn\n"
    "                                and change speed); the mouse or the keys work the buttons\n"
    "  --fly                         with --window: a free flight after the scenario\n"
    "  --scale N                     with --window: the face N times its size (1 to 4)\n"
    "  --speed N                     with --window: N simulated seconds per real second\n"
    "  --screenshot FILE.png         with --window: the window's picture when the scenario or\n"
    "                                the log ends; the window then closes\n";
#endif

// The help as this build has it: only the options it can do, and the window where it has one.
std::string help_for_this_build(std::string text) {
  // Removes one option's help: from the newline before "  OPTION " up to the newline that ends its
  // last continuation line. That last newline is kept, so the lines around it still join cleanly.
  const auto drop_option = [&text](const std::string& option) {
    const std::size_t start = text.find("\n  " + option + " ");
    if (start == std::string::npos) {
      return;
    }
    // The option's line and the continuation lines below it.
    std::size_t end = text.find('\n', start + 1);
    // Continuation lines start with at least four spaces, and option lines with two, so the loop
    // stops at the next option or heading. A continuation line that ends the text without a
    // newline sets end to npos.
    while (end != std::string::npos && text.compare(end + 1, 4, "    ") == 0) {
      end = text.find('\n', end + 1);
    }
    // npos means the option's lines run to the end of the text, so everything from start is
    // erased.
    text.erase(start, end == std::string::npos ? std::string::npos : end - start);
  };
#if defined(_WIN32)
  drop_option("--map");
  drop_option("--interactive");
  const std::size_t usage_line = text.find("       kolvex-sim [OPTIONS] --interactive");
  if (usage_line != std::string::npos) {
    // The length counts the usage line's own newline, so kWindowUsage, which ends with a newline,
    // takes that line's place exactly.
    text.replace(usage_line, text.find('\n', usage_line) + 1 - usage_line, kWindowUsage);
  }
  const std::size_t commands = text.find("\nScenario commands");
  if (commands != std::string::npos) {
    // Inserted just before the commands heading, the window options close the options list.
    text.insert(commands, kWindowHelp);
  }
#else
  drop_option("--hostile-fpu");
#endif
  return text;
}

int usage(const std::string& problem) {
  // The usage lines are trimmed for this build too, so Windows shows the --window line in place of
  // --interactive.
  return fail(problem + "\n" + help_for_this_build(kUsage) + "(kolvex-sim --help tells more)");
}

// A folder for pictures named by an option: made when missing, if its parent is there.
bool picture_folder(const std::filesystem::path& folder, std::string& error) {
  std::error_code failed;
  // A folder that is already there is used as it is. create_directory makes only the last level,
  // so a missing parent fails.
  if (std::filesystem::is_directory(folder, failed)) {
    return true;
  }
  if (!std::filesystem::create_directory(folder, failed)) {
    // The system's message is added only when the call set an error code.
    error = "cannot make the picture folder " + folder.string() +
            (failed ? ": " + failed.message() : "");
    return false;
  }
  return true;
}

// The simulator sets units to 0, 1 or 2; a scenario may set any number, said so.
void warn_of_units(const std::string& file, int line, std::string_view value) {
  // The scenario is opened in binary and getline splits only on '\n', so a CRLF line keeps its
  // '\r' here.
  if (!value.empty() && value.back() == '\r') {
    value.remove_suffix(1);
  }
  // Only the exact texts 0, 1 and 2 pass: "1.0" or "01" is warned about even if the cockpit reads
  // it as a valid setting.
  if (value == "0" || value == "1" || value == "2") {
    return;
  }
  // Flushed first so the warning lands after the face text the earlier lines printed.
  std::fflush(stdout);
  std::fprintf(stderr,
               "%s:%d: warning: units %.*s: the simulator sets 0 (nautical miles, feet, knots), 1 "
               "(km, feet, km/h) or 2 (km, metres, km/h)\n",
               file.c_str(), line, static_cast<int>(value.size()), value.data());
}

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// What the command line asks for.
struct Options {
  // Empty means the module beside the executable; load_gauge fills it in, and the bitmap folder is
  // later found from it.
  std::filesystem::path module_path;
  // Zero means not given; check_options picks the default from the other options.
  int frame_ms = 0;
  std::string scenario_path;
  emulator::CockpitOptions cockpit;
  bool interactive = false;
  bool hostile_fpu = false;
  std::string replay_path;
  std::filesystem::path map_path;
  bool window = false;
  // Set by --fly, --scale, --speed or --screenshot, but not by --window itself, so check_options
  // can reject these without --window.
  bool window_only_option = false;
#if defined(_WIN32)
  emulator::WindowRun window_run;
#endif
};

// An option's number: the whole text a decimal number.
bool number_of(std::string_view value, double& number) {
  // from_chars accepts "inf" and "nan" but rejects a leading '+', and a text with anything after
  // the number fails, e.g. "2.5x" stops at 'x'. Callers use comparisons that NaN fails.
  const char* end = value.data() + value.size();
  const auto [stop, status] = std::from_chars(value.data(), end, number);
  return status == std::errc() && stop == end;
}

#if defined(_WIN32)
// The window's options; -1 when `argument` is none of them, else 0 or the usage error's status.
int window_option(std::string_view argument, int argc, char** argv, int& i, Options& options) {
  emulator::WindowRun& run = options.window_run;
  if (argument == "--window" || argument == "--fly") {
    (argument == "--window" ? options.window : run.fly) = true;
    // Once set it stays set, so one --fly anywhere on the line counts.
    options.window_only_option = options.window_only_option || argument == "--fly";
    return 0;
  }
  if (argument != "--scale" && argument != "--speed" && argument != "--screenshot") {
    return -1;
  }
  if (i + 1 >= argc) {
    return usage(std::string(argument) + " needs a value");
  }
  options.window_only_option = true;
  const std::string_view value = argv[++i];
  double number = 0;
  if (argument == "--screenshot") {
    run.screenshot = std::string(value);
  } else if (argument == "--scale") {
    // A value such as 2.5 fails the floor test; only 1, 2, 3 and 4 pass.
    if (!number_of(value, number) || number != std::floor(number) || number < 1 || number > 4) {
      return usage("--scale needs a whole number from 1 to 4");
    }
    run.scale = static_cast<int>(number);
  } else {
    // !(number > 0) rejects both 0 and NaN; infinity fails the 256 bound.
    if (!number_of(value, number) || !(number > 0) || number > 256) {
      return usage("--speed needs a number above 0, at most 256");
    }
    run.speed = number;
  }
  return 0;
}
#endif

// The options that take values in seconds or a file: --speedup, --render-every, --replay.
int timing_option(std::string_view argument, int argc, char** argv, int& i, Options& options) {
  // --render-every takes seconds and then a folder, so both values must be present before either
  // is read.
  const int needed = argument == "--render-every" ? 2 : 1;
  if (i + needed >= argc) {
    return usage(std::string(argument) + (needed == 2 ? " needs two values" : " needs a value"));
  }
  const std::string_view value = argv[++i];
  if (argument == "--replay") {
    options.replay_path = std::string(value);
    return 0;
  }
  double number = 0;
  // !(number >= 0) rejects negatives and NaN. --speedup may be 0, but --render-every must be above
  // 0.
  if (!number_of(value, number) || !(number >= 0) ||
      (argument == "--render-every" && number <= 0)) {
    return usage(std::string(argument) + " needs a number of seconds above 0");
  }
  if (argument == "--speedup") {
    options.cockpit.speedup = number;
  } else {
    options.cockpit.render_every_s = number;
    // The folder is the second value, already counted in `needed`.
    options.cockpit.render_folder = std::string(argv[++i]);
  }
  return 0;
}

// --module, --frame-ms, or the scenario file.
int module_or_scenario(std::string_view argument, int argc, char** argv, int& i, Options& options) {
  if (argument != "--module" && argument != "--frame-ms") {
    // A second bare argument, or anything starting with '-' other than a lone "-", is an error. So
    // unknown options land here.
    if (!options.scenario_path.empty() || (argument.size() > 1 && argument.front() == '-')) {
      return usage("unexpected argument '" + std::string(argument) + "'");
    }
    options.scenario_path = std::string(argument);
    return 0;
  }
  if (i + 1 >= argc) {
    return usage(std::string(argument) + " needs a value");
  }
  const std::string_view value = argv[++i];
  if (argument == "--module") {
    options.module_path = std::string(value);
    return 0;
  }
  const char* end = value.data() + value.size();
  // from_chars into an int rejects values that overflow, as well as trailing text.
  const auto [stop, status] = std::from_chars(value.data(), end, options.frame_ms);
  if (status != std::errc() || stop != end || options.frame_ms <= 0) {
    return usage("--frame-ms needs a whole number of milliseconds above 0");
  }
  return 0;
}

// The command line into options; -1 to go on, else the exit status (--help, a usage error).
int read_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Stays -1 on builds without a window, so every argument goes on to the checks below.
    int status = -1;
#if defined(_WIN32)
    status = window_option(argument, argc, argv, i, options);
#endif
    if (status >= 0) {
      if (status > 0) {
        return status;
      }
    } else if (argument == "--help" || argument == "-h") {
      // --help ends reading at once with status 0, whatever came before it; later arguments are
      // not looked at.
      print(help_for_this_build(std::string(kUsage) + "\n" + kHelp));
      return 0;
    } else if (argument == "--map" || argument == "--render-on-change") {
      if (i + 1 >= argc) {
        return usage(std::string(argument) + " needs a value");
      }
      (argument == "--map" ? options.map_path : options.cockpit.change_folder) =
          std::string(argv[++i]);
    } else if (argument == "--hostile-fpu") {
      options.hostile_fpu = true;
    } else if (argument == "--watch" || argument == "--interactive") {
      (argument == "--watch" ? options.cockpit.watch : options.interactive) = true;
    } else if (argument == "--speedup" || argument == "--render-every" || argument == "--replay") {
      // Zero means the option and its values were taken; anything else is the usage status.
      if (const int timing = timing_option(argument, argc, argv, i, options); timing != 0) {
        return timing;
      }
    } else if (const int other = module_or_scenario(argument, argc, argv, i, options); other != 0) {
      return other;
    }
  }
  // -1 because 0 is an exit status here (the one --help returns).
  return -1;
}

// What the options ask for together, checked before any work; -1 to go on, else the status.
int check_options(Options& options, std::ifstream& scenario) {
#if defined(_WIN32)
  if (options.window_only_option && !options.window) {
    return usage("--fly, --scale, --speed and --screenshot go with --window");
  }
  if (options.interactive) {
    return usage("--interactive needs a terminal's keys: on Windows, use --window");
  }
  // With --screenshot the run ends by itself, so its problems stay on stderr.
  problems_in_a_box = options.window && options.window_run.screenshot.empty();
#endif
  const bool windowed = options.window;
  // A window can run with nothing else given (it can fly freely), and so can --interactive.
  if (options.scenario_path.empty() && !options.interactive && options.replay_path.empty() &&
      !windowed) {
    return usage("no scenario given");
  }
  if (options.frame_ms == 0) {
    // A whole log takes hours: a frame every second is enough for an instrument that
    // computes every two seconds, and keeps the replay short.
    options.frame_ms = !options.replay_path.empty() && !options.interactive && !windowed
                           ? kReplayFrameMs
                           : emulator::ScenarioPlayer::kDefaultFrameMs;
  }
  // Checked before any work, so a build without maps stops with status 2 before loading the
  // module.
  if (!options.map_path.empty() && !emulator::mapping_available()) {
    return fail("this build cannot draw maps: " + options.map_path.string());
  }
  // Redrawing in place needs a terminal on stdout, and is off in interactive runs.
  options.cockpit.redraw =
      options.cockpit.watch && !options.interactive && emulator::stdout_is_terminal();
  if (!options.scenario_path.empty()) {
    // Binary so CRLF lines reach the commands with their '\r', which warn_of_units trims.
    scenario.open(options.scenario_path, std::ios::binary);
    if (!scenario) {
      return fail("cannot read scenario " + options.scenario_path);
    }
  }
  // The picture folders are made once nothing else stands in the way.
  std::string error;
  // The folders are made in this order, so only the first failure is reported.
  for (const auto& folder : {options.cockpit.render_folder, options.cockpit.change_folder}) {
    if (!folder.empty() && !picture_folder(folder, error)) {
      return fail(error);
    }
  }
  return -1;
}

// The module's records the host needs, checked as the host reads them.
struct GaugeRecords {
  GAUGESLINKAGE* linkage = nullptr;
  IMPORT_TABLE* imports = nullptr;
  SetClockFunction set_clock = nullptr;
};

std::unique_ptr<emulator::LoadedModule> load_gauge(std::filesystem::path& module_path,
                                                   GaugeRecords& records, std::string& error) {
  // The path is filled in here and not in a copy, so the bitmap folder in fly_instrument is found
  // beside the module that was really loaded.
  if (module_path.empty()) {
    module_path = emulator::default_module_path();
  }
  std::unique_ptr<emulator::LoadedModule> module = emulator::load_module(module_path, error);
  if (!module) {
    error = "cannot load module " + module_path.string() + ": " + error;
    return nullptr;
  }
  records.linkage = static_cast<GAUGESLINKAGE*>(module->symbol("Linkage"));
  records.imports = static_cast<IMPORT_TABLE*>(module->symbol("ImportTable"));
  if (records.linkage == nullptr || records.imports == nullptr) {
    error = module_path.string() + " does not export Linkage and ImportTable";
    return nullptr;
  }
  // The first header being null means the Linkage lists no gauge at all.
  if (records.linkage->gauge_headers[0] == nullptr) {
    error = module_path.string() + " names no gauge in Linkage";
    return nullptr;
  }
  // A missing clock export only warns: set_clock stays null and is still passed to the host.
  records.set_clock = reinterpret_cast<SetClockFunction>(module->symbol("kolvex_set_clock_ms"));
  if (records.set_clock == nullptr) {
    std::fprintf(stderr, "kolvex-sim: %s does not export kolvex_set_clock_ms; its clock runs on\n",
                 module_path.string().c_str());
  }
  return module;
}

// The first call into the module that changed the host's environment or wrote past a text
// buffer ends the run.
bool module_behaved(const emulator::PanelHost& host) {
  // An empty fault text means the host saw nothing wrong.
  if (host.fault().empty()) {
    return true;
  }
  std::fflush(stdout);
  std::fprintf(stderr, "kolvex-sim: %s\n", host.fault().c_str());
  return false;
}

// The scenario's lines, one after the other.
int play_scenario(const Options& options, std::ifstream& scenario, emulator::PanelHost& host,
                  emulator::Cockpit& cockpit) {
  std::string line;
  std::string error;
  int line_number = 0;
  // When no scenario was given the stream was never opened, and the loop is skipped.
  while (scenario.is_open() && std::getline(scenario, line)) {
    ++line_number;
    const std::vector<std::string_view> words = emulator::split(line);
    // The warning comes before the line runs, so it shows even when the line then fails.
    if (words.size() == 2 && words[0] == "units") {
      warn_of_units(options.scenario_path, line_number, words[1]);
    }
    const bool ran = cockpit.run_line(line, error);
    // The module's fault is checked before the line's own result, so a faulting call ends with
    // status 1 rather than a scenario error.
    if (!module_behaved(host)) {
      return kProblem;
    }
    if (!ran) {
      return fail(options.scenario_path + ":" + std::to_string(line_number) + ": " + error);
    }
  }
  return 0;
}

// The whole log after the scenario, switched on at its start, and the summary.
int replay_log(const Options& options, emulator::PanelHost& host, emulator::Cockpit& cockpit) {
  std::string error;
  // Failure is reported through `error` and not the return value, which only says whether ON had
  // to be pressed.
  const bool switched_on = cockpit.switch_on_for_log(options.replay_path, error);
  if (!error.empty()) {
    return fail(error);
  }
  if (switched_on) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "kolvex-sim: the instrument was off at the start of the log: pressed ON\n");
  }
  if (!cockpit.replay_log(options.replay_path, error)) {
    return fail(error);
  }
  if (!module_behaved(host)) {
    return kProblem;
  }
  // The summary is printed only after a replay that ran to the end without a fault.
  print(cockpit.summary());
  return 0;
}

// Everything the options ask of the instrument, in a host of its own: the window, or the
// scenario, the log, the keys and the map.
int fly_instrument(Options& options, std::ifstream& scenario, emulator::LoadedModule& module,
                   const GaugeRecords& records) {
  // Declared before the host, so it is destroyed after it; the host holds only a raw pointer to
  // it.
  const std::unique_ptr<emulator::BitmapSource> bitmaps = module.bitmaps();
#if defined(_WIN32)
  // Pictures are drawn as the window draws the face, from the module's own resources.
  options.cockpit.compose = emulator::face_composer(module);
#endif
  emulator::PanelHost host;
  // use_hostile_floating_point returns false where the build cannot guard the environment, and
  // that is a usage error, status 2.
  if (options.hostile_fpu && !host.use_hostile_floating_point()) {
    return usage("--hostile-fpu: only the Windows builds guard their floating-point environment");
  }
  host.set_bitmap_source(bitmaps.get());
  // Each switch-on the companion file reports warns of a missing or faulty KOL-VEX.dat.
  emulator::SwitchOnWatch switch_on([](const std::string& warning) {
    std::fflush(stdout);
    std::fputs(warning.c_str(), stderr);
    std::fflush(stderr);
  });
  host.set_frame_observer([&switch_on] { switch_on.after_frame(); });
  // The module's records are handed over before install and initialize, which run after it.
  host.attach(records.linkage, records.imports, records.set_clock);
  host.install(0);
  host.initialize();

  emulator::ScenarioPlayer player(host, options.frame_ms);
  std::error_code ignored;
  // Relative to the module's folder. If absolute fails, the empty path leaves just
  // "kolvex-bitmaps", relative to the current folder.
  options.cockpit.bitmap_folder =
      std::filesystem::absolute(options.module_path, ignored).parent_path() / "kolvex-bitmaps";
  emulator::Cockpit cockpit(host, player, options.frame_ms, options.cockpit,
                            [](std::string_view text) {
                              print(std::string(text));
                              if (!text.empty()) {
                                std::fflush(stdout);
                              }
                            });
#if defined(_WIN32)
  if (options.window) {
    emulator::WindowRun& run = options.window_run;
    run.scenario_path = options.scenario_path;
    run.replay_path = options.replay_path;
    run.frame_ms = options.frame_ms;
    const int status = emulator::run_window(module, host, cockpit, run);
    host.kill();
    // The window's status stands only if no call faulted, including the kill just made.
    return module_behaved(host) ? status : kProblem;
  }
#endif
  if (const int status = play_scenario(options, scenario, host, cockpit); status != 0) {
    return status;
  }
  // With --interactive the log is not replayed here; it is handed to run_interactive instead.
  if (!options.interactive && !options.replay_path.empty()) {
    if (const int status = replay_log(options, host, cockpit); status != 0) {
      return status;
    }
  }
  if (options.interactive) {
    const int status = emulator::run_interactive(cockpit, host, options.replay_path,
                                                 options.cockpit.speedup, options.frame_ms);
    if (status != 0) {
      return status;
    }
  }
  if (!options.map_path.empty()) {
    std::string error;
    // The map reads KOL-VEX.dat through the reader set in main, so it shows the points and tasks
    // as the instrument holds them.
    if (!cockpit.draw_map(options.map_path, kTurnpointFileName, error)) {
      return fail(error);
    }
    std::fprintf(stderr, "kolvex-sim: the map of the flight is in %s\n",
                 options.map_path.string().c_str());
  }
  host.kill();
  // kill is a call into the module too, so a fault it leaves still turns the result into status 1.
  return module_behaved(host) ? 0 : kProblem;
}

}  // namespace

int main(int argc, char** argv) {
  // Set before anything is printed, so all face text goes out through the same stdout mode.
  emulator::use_binary_stdout();
  // Set before any cockpit exists, so draw_map and the summary read points through
  // read_instrument_points.
  emulator::set_turnpoint_reader(emulator::read_instrument_points);
  Options options;
  // A status of 0 or more ends the run here: --help or a usage error.
  if (const int status = read_options(argc, argv, options); status >= 0) {
    return status;
  }
  std::ifstream scenario;
  if (const int status = check_options(options, scenario); status >= 0) {
    return status;
  }
  GaugeRecords records;
  std::string error;
  const std::unique_ptr<emulator::LoadedModule> module =
      load_gauge(options.module_path, records, error);
  if (!module) {
    return fail(error);
  }
  const int status = fly_instrument(options, scenario, *module, records);
  // Flushed so all face text is out before the process returns its status.
  std::fflush(stdout);
  return status;
}
