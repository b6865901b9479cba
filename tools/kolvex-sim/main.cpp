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

constexpr int kProblem = 1;
constexpr int kBadInput = 2;
constexpr int kReplayFrameMs = 1000;

// Whether problems go to a message box as well: a window's user may have no console to read.
[[maybe_unused]] bool problems_in_a_box = false;

int fail(const std::string& message) {
#if defined(_WIN32)
  if (problems_in_a_box) {
    kolvex::emulator::show_problem(message);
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
  const auto drop_option = [&text](const std::string& option) {
    const std::size_t start = text.find("\n  " + option + " ");
    if (start == std::string::npos) {
      return;
    }
    // The option's line and the continuation lines below it.
    std::size_t end = text.find('\n', start + 1);
    while (end != std::string::npos && text.compare(end + 1, 4, "    ") == 0) {
      end = text.find('\n', end + 1);
    }
    text.erase(start, end == std::string::npos ? std::string::npos : end - start);
  };
#if defined(_WIN32)
  drop_option("--map");
  drop_option("--interactive");
  const std::size_t usage_line = text.find("       kolvex-sim [OPTIONS] --interactive");
  if (usage_line != std::string::npos) {
    text.replace(usage_line, text.find('\n', usage_line) + 1 - usage_line, kWindowUsage);
  }
  const std::size_t commands = text.find("\nScenario commands");
  if (commands != std::string::npos) {
    text.insert(commands, kWindowHelp);
  }
#else
  drop_option("--hostile-fpu");
#endif
  return text;
}

int usage(const std::string& problem) {
  return fail(problem + "\n" + help_for_this_build(kUsage) + "(kolvex-sim --help tells more)");
}

// A folder for pictures named by an option: made when missing, if its parent is there.
bool picture_folder(const std::filesystem::path& folder, std::string& error) {
  std::error_code failed;
  if (std::filesystem::is_directory(folder, failed)) {
    return true;
  }
  if (!std::filesystem::create_directory(folder, failed)) {
    error = "cannot make the picture folder " + folder.string() +
            (failed ? ": " + failed.message() : "");
    return false;
  }
  return true;
}

// The simulator sets units to 0, 1 or 2; a scenario may set any number, said so.
void warn_of_units(const std::string& file, int line, std::string_view value) {
  if (!value.empty() && value.back() == '\r') {
    value.remove_suffix(1);
  }
  if (value == "0" || value == "1" || value == "2") {
    return;
  }
  std::fflush(stdout);
  std::fprintf(stderr,
               "%s:%d: warning: units %.*s: the simulator sets 0 (nautical miles, feet, knots), 1 "
               "(km, feet, km/h) or 2 (km, metres, km/h)\n",
               file.c_str(), line, static_cast<int>(value.size()), value.data());
}

void print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kolvex;
  emulator::use_binary_stdout();
  emulator::set_turnpoint_reader(emulator::read_instrument_points);

  std::filesystem::path module_path;
  int frame_ms = 0;
  std::string scenario_path;
  emulator::CockpitOptions cockpit_options;
  bool interactive = false;
  bool hostile_fpu = false;
  std::string replay_path;
  std::filesystem::path map_path;
#if defined(_WIN32)
  bool window = false;
  bool window_only_option = false;
  emulator::WindowRun window_run;
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
#if defined(_WIN32)
    if (argument == "--window" || argument == "--fly") {
      (argument == "--window" ? window : window_run.fly) = true;
      window_only_option = window_only_option || argument == "--fly";
      continue;
    }
    if (argument == "--scale" || argument == "--speed" || argument == "--screenshot") {
      if (i + 1 >= argc) {
        return usage(std::string(argument) + " needs a value");
      }
      window_only_option = true;
      const std::string_view value = argv[++i];
      if (argument == "--screenshot") {
        window_run.screenshot = std::string(value);
        continue;
      }
      double number = 0;
      const char* end = value.data() + value.size();
      const auto [stop, status] = std::from_chars(value.data(), end, number);
      if (argument == "--scale") {
        if (status != std::errc() || stop != end || number != std::floor(number) || number < 1 ||
            number > 4) {
          return usage("--scale needs a whole number from 1 to 4");
        }
        window_run.scale = static_cast<int>(number);
      } else {
        if (status != std::errc() || stop != end || !(number > 0) || number > 256) {
          return usage("--speed needs a number above 0, at most 256");
        }
        window_run.speed = number;
      }
      continue;
    }
#endif
    if (argument == "--help" || argument == "-h") {
      print(help_for_this_build(std::string(kUsage) + "\n" + kHelp));
      return 0;
    }
    if (argument == "--map" || argument == "--render-on-change") {
      if (i + 1 >= argc) {
        return usage(std::string(argument) + " needs a value");
      }
      (argument == "--map" ? map_path : cockpit_options.change_folder) = std::string(argv[++i]);
      continue;
    }
    if (argument == "--hostile-fpu") {
      hostile_fpu = true;
      continue;
    }
    if (argument == "--watch" || argument == "--interactive") {
      (argument == "--watch" ? cockpit_options.watch : interactive) = true;
      continue;
    }
    if (argument == "--speedup" || argument == "--render-every" || argument == "--replay") {
      const int needed = argument == "--render-every" ? 2 : 1;
      if (i + needed >= argc) {
        return usage(std::string(argument) +
                     (needed == 2 ? " needs two values" : " needs a value"));
      }
      const std::string_view value = argv[++i];
      if (argument == "--replay") {
        replay_path = std::string(value);
        continue;
      }
      double number = 0;
      const char* end = value.data() + value.size();
      const auto [stop, status] = std::from_chars(value.data(), end, number);
      if (status != std::errc() || stop != end || !(number >= 0) ||
          (argument == "--render-every" && number <= 0)) {
        return usage(std::string(argument) + " needs a number of seconds above 0");
      }
      if (argument == "--speedup") {
        cockpit_options.speedup = number;
      } else {
        cockpit_options.render_every_s = number;
        cockpit_options.render_folder = std::string(argv[++i]);
      }
      continue;
    }
    if (argument == "--module" || argument == "--frame-ms") {
      if (i + 1 >= argc) {
        return usage(std::string(argument) + " needs a value");
      }
      const std::string_view value = argv[++i];
      if (argument == "--module") {
        module_path = std::string(value);
      } else {
        const char* end = value.data() + value.size();
        const auto [stop, status] = std::from_chars(value.data(), end, frame_ms);
        if (status != std::errc() || stop != end || frame_ms <= 0) {
          return usage("--frame-ms needs a whole number of milliseconds above 0");
        }
      }
    } else if (!scenario_path.empty() || (argument.size() > 1 && argument.front() == '-')) {
      return usage("unexpected argument '" + std::string(argument) + "'");
    } else {
      scenario_path = std::string(argument);
    }
  }
#if defined(_WIN32)
  if (window_only_option && !window) {
    return usage("--fly, --scale, --speed and --screenshot go with --window");
  }
  if (interactive) {
    return usage("--interactive needs a terminal's keys: on Windows, use --window");
  }
  const bool windowed = window;
  problems_in_a_box = window && window_run.screenshot.empty();
#else
  const bool windowed = false;
#endif
  if (scenario_path.empty() && !interactive && replay_path.empty() && !windowed) {
    return usage("no scenario given");
  }
  if (frame_ms == 0) {
    // A whole log takes hours: a frame every second is enough for an instrument that
    // computes every two seconds, and keeps the replay short.
    frame_ms = !replay_path.empty() && !interactive && !windowed
                   ? kReplayFrameMs
                   : emulator::ScenarioPlayer::kDefaultFrameMs;
  }
  std::string error;
  if (!map_path.empty() && !emulator::mapping_available()) {
    return fail("this build cannot draw maps: " + map_path.string());
  }
  cockpit_options.redraw = cockpit_options.watch && !interactive && emulator::stdout_is_terminal();
  std::ifstream scenario;
  if (!scenario_path.empty()) {
    scenario.open(scenario_path, std::ios::binary);
  }
  if (!scenario_path.empty() && !scenario) {
    return fail("cannot read scenario " + scenario_path);
  }
  // The picture folders are made once nothing else stands in the way.
  for (const auto& folder : {cockpit_options.render_folder, cockpit_options.change_folder}) {
    if (!folder.empty() && !picture_folder(folder, error)) {
      return fail(error);
    }
  }

  if (module_path.empty()) {
    module_path = emulator::default_module_path();
  }
  std::unique_ptr<emulator::LoadedModule> module = emulator::load_module(module_path, error);
  if (!module) {
    return fail("cannot load module " + module_path.string() + ": " + error);
  }
  auto* linkage = static_cast<GAUGESLINKAGE*>(module->symbol("Linkage"));
  auto* imports = static_cast<IMPORT_TABLE*>(module->symbol("ImportTable"));
  if (linkage == nullptr || imports == nullptr) {
    return fail(module_path.string() + " does not export Linkage and ImportTable");
  }
  if (linkage->gauge_headers[0] == nullptr) {
    return fail(module_path.string() + " names no gauge in Linkage");
  }
  const auto set_clock = reinterpret_cast<SetClockFunction>(module->symbol("kolvex_set_clock_ms"));
  if (set_clock == nullptr) {
    std::fprintf(stderr, "kolvex-sim: %s does not export kolvex_set_clock_ms; its clock runs on\n",
                 module_path.string().c_str());
  }

  const std::unique_ptr<emulator::BitmapSource> bitmaps = module->bitmaps();
#if defined(_WIN32)
  // Pictures are drawn as the window draws the face, from the module's own resources.
  cockpit_options.compose = emulator::face_composer(*module);
#endif
  {
    emulator::PanelHost host;
    if (hostile_fpu && !host.use_hostile_floating_point()) {
      return usage("--hostile-fpu: only the Windows builds guard their floating-point environment");
    }
    // The first call into the module that changed the host's environment or wrote past a text
    // buffer ends the run.
    const auto module_behaved = [&host] {
      if (host.fault().empty()) {
        return true;
      }
      std::fflush(stdout);
      std::fprintf(stderr, "kolvex-sim: %s\n", host.fault().c_str());
      return false;
    };
    host.set_bitmap_source(bitmaps.get());
    // Each switch-on the companion file reports warns of a missing or faulty KOL-VEX.dat.
    emulator::SwitchOnWatch switch_on([](const std::string& warning) {
      std::fflush(stdout);
      std::fputs(warning.c_str(), stderr);
      std::fflush(stderr);
    });
    host.set_frame_observer([&switch_on] { switch_on.after_frame(); });
    host.attach(linkage, imports, set_clock);
    host.install(0);
    host.initialize();

    emulator::ScenarioPlayer player(host, frame_ms);
    std::error_code ignored;
    cockpit_options.bitmap_folder =
        std::filesystem::absolute(module_path, ignored).parent_path() / "kolvex-bitmaps";
    emulator::Cockpit cockpit(host, player, frame_ms, cockpit_options, [](std::string_view text) {
      print(std::string(text));
      if (!text.empty()) {
        std::fflush(stdout);
      }
    });
#if defined(_WIN32)
    if (window) {
      window_run.scenario_path = scenario_path;
      window_run.replay_path = replay_path;
      window_run.frame_ms = frame_ms;
      const int status = emulator::run_window(*module, host, cockpit, window_run);
      host.kill();
      return module_behaved() ? status : kProblem;
    }
#endif
    std::string line;
    int line_number = 0;
    while (scenario.is_open() && std::getline(scenario, line)) {
      ++line_number;
      const std::vector<std::string_view> words = emulator::split(line);
      if (words.size() == 2 && words[0] == "units") {
        warn_of_units(scenario_path, line_number, words[1]);
      }
      const bool ran = cockpit.run_line(line, error);
      if (!module_behaved()) {
        return kProblem;
      }
      if (!ran) {
        return fail(scenario_path + ":" + std::to_string(line_number) + ": " + error);
      }
    }
    if (!interactive && !replay_path.empty()) {
      const bool switched_on = cockpit.switch_on_for_log(replay_path, error);
      if (!error.empty()) {
        return fail(error);
      }
      if (switched_on) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "kolvex-sim: the instrument was off at the start of the log: pressed ON\n");
      }
      if (!cockpit.replay_log(replay_path, error)) {
        return fail(error);
      }
      if (!module_behaved()) {
        return kProblem;
      }
      print(cockpit.summary());
    }
    if (interactive) {
      const int status =
          emulator::run_interactive(cockpit, host, replay_path, cockpit_options.speedup, frame_ms);
      if (status != 0) {
        return status;
      }
    }
    if (!map_path.empty()) {
      if (!cockpit.draw_map(map_path, "KOL-VEX.dat", error)) {
        return fail(error);
      }
      std::fprintf(stderr, "kolvex-sim: the map of the flight is in %s\n",
                   map_path.string().c_str());
    }
    host.kill();
    if (!module_behaved()) {
      return kProblem;
    }
  }
  std::fflush(stdout);
  return 0;
}
