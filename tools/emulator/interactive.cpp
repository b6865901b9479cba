/*
 * Runs the emulator live in a terminal. A RawTerminal puts the terminal into raw, non-blocking
 * mode for the session, and read_key turns keystrokes into Keys. apply_key sends each key to the
 * panel's buttons or to the KeyboardFlight. Each frame, move_aircraft places the cockpit, the
 * cockpit steps, and screen_of redraws it. KeyboardFlight is the one state these helpers share,
 * and frames are paced by the wall clock divided by the speedup. On Windows only a stub is built,
 * which reports the lack and exits with status 2.
 */
#include "tools/emulator/interactive.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#if !defined(_WIN32)
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

#include "core/units.h"
#include "tools/emulator/igc.h"
#include "tools/emulator/terminal_face.h"

namespace kolvex::emulator {

#if defined(_WIN32)

int run_interactive(Cockpit&, emulator::PanelHost&, const std::string&, double, int) {
  std::fprintf(stderr, "kolvex-sim: interactive use is not available on Windows\n");
  return 2;
}

#else

namespace {

// The terminal in raw mode for as long as this lives.
class RawTerminal {
 public:
  RawTerminal() {
    // If the terminal settings cannot be read, nothing is changed and the destructor restores
    // nothing. The cursor is still hidden here and shown again in the destructor.
    good_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (good_) {
      termios raw = saved_;
      // Ctrl-C arrives as a key (and quits), so that the terminal is always given back.
      raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
      // VMIN and VTIME of 0 make read return at once with whatever is there, so the frame loop
      // never waits for a key.
      raw.c_cc[VMIN] = 0;
      raw.c_cc[VTIME] = 0;
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    std::fputs("\x1b[?25l", stdout);  // hide the cursor
  }
  ~RawTerminal() {
    if (good_) {
      tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    std::fputs("\x1b[?25h\n", stdout);
    std::fflush(stdout);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;
  bool good() const { return good_; }

 private:
  termios saved_{};
  bool good_ = false;
};

enum class Key { none, on, go, left, right, up, down, turn_left, turn_right, faster, slower, quit };

// The next key pressed, or none; arrow keys arrive as ESC [ A to D.
Key read_key() {
  // The zero timeout only asks whether input is waiting. The frame loop calls this repeatedly
  // until it gets none.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) {
    return Key::none;
  }
  char c = 0;
  if (read(STDIN_FILENO, &c, 1) != 1) {
    return Key::none;
  }
  if (c == '\x1b') {
    // The two bytes after ESC must already have arrived. With VMIN at 0, a lone ESC or a sequence
    // still in transit reads nothing, and the key is dropped.
    char sequence[2] = {};
    if (read(STDIN_FILENO, &sequence[0], 1) != 1 || sequence[0] != '[' ||
        read(STDIN_FILENO, &sequence[1], 1) != 1) {
      return Key::none;
    }
    switch (sequence[1]) {
      case 'A':
        return Key::up;
      case 'B':
        return Key::down;
      case 'C':
        return Key::right;
      case 'D':
        return Key::left;
      default:
        return Key::none;
    }
  }
  switch (c) {
    case 'o':
    case 'O':
      return Key::on;
    case 'g':
    case 'G':
    case '\n':
    case ' ':
      return Key::go;
    case 'a':
    case 'A':
      return Key::turn_left;
    case 'd':
    case 'D':
      return Key::turn_right;
    case 'w':
    case 'W':
    case '+':
      return Key::faster;
    case 's':
    case 'S':
    case '-':
      return Key::slower;
    case 'q':
    case 'Q':
    case '\x03':
      return Key::quit;
    default:
      return Key::none;
  }
}

}  // namespace

// The flight at the keyboard: a log being replayed, or the aircraft flown by the keys.
struct KeyboardFlight {
  std::vector<IgcFix> fixes;  // empty when flown by the keys
  double speedup = 1;
  double log_s = 0;
  double heading = 0;
  double kmh = 0;
};

// One key: a button of the face, or a turn or a change of pace; true for quit.
bool apply_key(Key key, emulator::PanelHost& host, KeyboardFlight& flight) {
  // The six face buttons go straight to the panel host and never change the flight.
  static constexpr std::pair<Key, emulator::Button> kButtons[] = {
      {Key::on, emulator::Button::on},     {Key::go, emulator::Button::go},
      {Key::left, emulator::Button::left}, {Key::right, emulator::Button::right},
      {Key::up, emulator::Button::up},     {Key::down, emulator::Button::down},
  };
  for (const auto& [pressed, button] : kButtons) {
    if (key == pressed) {
      host.press(button);
      return false;
    }
  }
  const bool replaying = !flight.fixes.empty();
  switch (key) {
    case Key::turn_left:
      // Adding 350 turns left by 10 degrees while fmod keeps the heading within 0 to 360, so 5
      // becomes 355.
      flight.heading = std::fmod(flight.heading + 350, 360);
      break;
    case Key::turn_right:
      flight.heading = std::fmod(flight.heading + 10, 360);
      break;
    case Key::faster:
      if (replaying) {
        // While replaying, the pace doubles or halves between 1 and 256. When flying by the keys,
        // the speed moves in 10 km/h steps between 0 and 300.
        flight.speedup = std::min(flight.speedup * 2, 256.0);
      } else {
        flight.kmh = std::min(flight.kmh + 10, 300.0);
      }
      break;
    case Key::slower:
      if (replaying) {
        flight.speedup = std::max(flight.speedup / 2, 1.0);
      } else {
        flight.kmh = std::max(flight.kmh - 10, 0.0);
      }
      break;
    default:
      break;
  }
  return key == Key::quit;
}

// The aircraft one frame on: along the log, or straight ahead on the heading by the flat-earth
// rule.
void move_aircraft(Cockpit& cockpit, emulator::PanelHost& host, KeyboardFlight& flight,
                   int frame_ms) {
  const double step_s = frame_ms / 1000.0;
  if (!flight.fixes.empty()) {
    // Each frame advances the log by one frame's time and stops at the last fix. The speedup does
    // not lengthen this step; it shortens the wall-clock wait between frames.
    flight.log_s = std::min(flight.log_s + step_s, flight.fixes.back().seconds);
    const IgcFix fix = fix_at(flight.fixes, flight.log_s);
    cockpit.place(fix.lat_deg, fix.lon_deg);
    host.set_var(HostVar::altitude, fix.gps_altitude_m);
  } else if (flight.kmh > 0) {
    // At 100 km/h with 100 ms frames this is 100 × 0.1 / 3600 ≈ 0.0028 km. The east component is
    // divided by cos(latitude), because a degree of longitude shrinks toward the poles.
    const double km = flight.kmh * step_s / 3600.0;
    const double radians = flight.heading * kPi / 180.0;
    const double lat = cockpit.latitude();
    cockpit.place(lat + km * std::cos(radians) / kKmPerDegreeNorth,
                  cockpit.longitude() +
                      km * std::sin(radians) / (kKmPerDegreeEast * std::cos(lat * kPi / 180)));
  }
}

// The terminal's screen: the clock, the face, the flight's state and the keys.
std::string screen_of(const Cockpit& cockpit, const emulator::PanelHost& host,
                      const KeyboardFlight& flight) {
  char status[160];
  if (flight.fixes.empty()) {
    std::snprintf(status, sizeof status, "heading %03.0f  speed %3.0f km/h  alt %4.0f m",
                  flight.heading, flight.kmh, host.var(HostVar::altitude));
  } else {
    std::snprintf(status, sizeof status, "replay %s  x%.0f%s",
                  format_time_of_day(flight.log_s).c_str(), flight.speedup,
                  flight.log_s >= flight.fixes.back().seconds ? "  (end of log)" : "");
  }
  // ESC [H ESC [2J moves the cursor home and clears the screen, so each frame replaces the last
  // one instead of scrolling.
  return "\x1b[H\x1b[2J" + cockpit.clock_text() + "\n" + terminal_face(host) + status + "\n\n" +
         "o ON   g GO   arrow keys: the four arrows   q quit\n" +
         (flight.fixes.empty() ? "a/d turn 10 degrees   w/s speed +/-10 km/h\n"
                               : "+/- replay faster/slower\n");
}

int run_interactive(Cockpit& cockpit, emulator::PanelHost& host, const std::string& replay_file,
                    double speedup, int frame_ms) {
  KeyboardFlight flight;
  // The log is read and the terminal checked before raw mode is set, so these failures leave the
  // terminal as it was.
  if (!replay_file.empty()) {
    std::ifstream log(replay_file, std::ios::binary);
    std::string error;
    if (!log || !read_igc(log, flight.fixes, error)) {
      std::fprintf(stderr, "kolvex-sim: cannot replay %s%s%s\n", replay_file.c_str(),
                   error.empty() ? "" : ": ", error.c_str());
      return 2;
    }
  }
  if (!isatty(STDIN_FILENO)) {
    std::fprintf(stderr, "kolvex-sim: --interactive needs a terminal\n");
    return 2;
  }
  flight.speedup = speedup <= 0 ? 1 : speedup;
  // From here on, every return, including a failing step, runs the destructor, which gives back
  // the terminal settings and the cursor.
  const RawTerminal terminal;
  if (!flight.fixes.empty()) {
    // A replay starts at the first fix, both in log time and in place.
    flight.log_s = flight.fixes.front().seconds;
    cockpit.place(flight.fixes.front().lat_deg, flight.fixes.front().lon_deg);
  }
  std::string drawn;
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    bool quit = false;
    // All waiting keys are handled before the frame, stopping at a quit.
    for (Key key = read_key(); key != Key::none && !quit; key = read_key()) {
      quit = apply_key(key, host, flight);
    }
    if (quit) {
      break;
    }
    move_aircraft(cockpit, host, flight, frame_ms);
    std::string error;
    if (!cockpit.step(frame_ms, error)) {
      std::fprintf(stderr, "kolvex-sim: %s\n", error.c_str());
      return 2;
    }
    const std::string screen = screen_of(cockpit, host, flight);
    // The screen is written only when it changes, which keeps the terminal still between changes.
    if (screen != drawn) {
      std::fwrite(screen.data(), 1, screen.size(), stdout);
      std::fflush(stdout);
      drawn = screen;
    }
    // next counts on from the start rather than from now, so the cadence does not drift. For
    // example, 50 ms frames at x4 are 12500 µs apart. A late frame makes sleep_until return at
    // once until the loop catches up.
    next += std::chrono::microseconds(std::llround(frame_ms * 1000.0 / flight.speedup));
    std::this_thread::sleep_until(next);
  }
  return 0;
}

#endif

}  // namespace kolvex::emulator
