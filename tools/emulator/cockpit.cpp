/*
 * Runs the emulated instrument from a script. Cockpit handles its own commands (fly, replay,
 * render, say, face, summary and frame-by-frame wait) and passes every other line to the scenario
 * player, while keeping a simulated clock, a track of positions and a list of noted events. A wait
 * is cut into frame-sized steps. Each step runs the player's wait, extends the track, watches the
 * face for changes worth noting or picturing, renders scheduled pictures and sleeps to keep pace
 * with real time. The watcher compares a face state string between frames and opens the companion
 * file for the stopwatch only when it is due.
 */
#include "tools/emulator/cockpit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/file_names.h"
#include "core/flat_earth.h"
#include "core/units.h"
#include "tools/emulator/cockpit_text.h"
#include "tools/emulator/flight_map.h"
#include "tools/emulator/scenario_player.h"
#include "tools/emulator/terminal_face.h"

namespace kolvex::emulator {
namespace {

// Only spaces are stripped, not tabs; an all-space text becomes empty because find_first_not_of
// returns npos.
std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// A missing file gives empty text and so false; the test is on exactly the last three bytes, with
// nothing trimmed.
bool stopwatch_running_in_file() {
  // The companion file's last line: "stopwatch aan" while the stopwatch runs.
  std::ifstream file(kMaxFileName, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  const std::string text = content.str();
  return text.size() >= 3 && text.compare(text.size() - 3, 3, "aan") == 0;
}

}  // namespace

std::string duration_text(std::int64_t ms) {
  // Rounds to the nearest second before splitting: 3,599,600 ms becomes 3600 s and prints "1 h 00
  // min 00 s", while 59,499 ms prints "0 min 59 s".
  const std::int64_t seconds = (ms + 500) / 1000;
  char text[32];
  if (seconds >= 3600) {
    std::snprintf(text, sizeof text, "%lld h %02lld min %02lld s",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
  } else {
    std::snprintf(text, sizeof text, "%lld min %02lld s", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
  }
  return text;
}

std::string position_text(double lat, double lon) {
  auto part = [](double degrees, int width, char positive, char negative) {
    const double minutes_total = std::fabs(degrees) * 60.0;
    int whole = static_cast<int>(minutes_total / 60.0);
    double minutes = minutes_total - whole * 60.0;
    // Minutes that would print as 60.00 roll into the next degree: 47.99999° is 2879.9994 minutes,
    // that is 47 and 59.9994, which becomes 48:00.00N.
    if (minutes >= 59.995) {
      minutes = 0;
      ++whole;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%0*d:%05.2f%c", width, whole, minutes,
                  degrees < 0 ? negative : positive);
    return std::string(text);
  };
  return part(lat, 2, 'N', 'S') + " " + part(lon, 3, 'E', 'W');
}

std::string format_number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The instrument's target as KOLVEX.TGT gives it: the name and its position in minutes of arc.
bool target_in_file(std::string& name, double& lat_deg, double& lon_deg) {
  std::ifstream file(kTargetFileName, std::ios::binary);
  std::string lines[4];
  for (std::string& line : lines) {
    if (!std::getline(file, line)) {
      return false;
    }
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
  }
  char* end = nullptr;
  lat_deg = std::strtod(lines[1].c_str(), &end) / 60.0;
  // A number counts as read only when strtod consumed a character; end is reused, so the latitude
  // check must be taken before the second strtod.
  const bool lat_read = end != lines[1].c_str();
  lon_deg = std::strtod(lines[2].c_str(), &end) / 60.0;
  name = trimmed(lines[3]);
  return lat_read && end != lines[2].c_str() && !name.empty();
}

double flat_earth_km(double lat_a, double lon_a, double lat_b, double lon_b) {
  // flat_earth takes positions in minutes of arc, so degrees are multiplied by 60 on the way in.
  return flat_earth({lat_a * 60.0, lon_a * 60.0}, {lat_b * 60.0, lon_b * 60.0}).distance_km;
}

double flat_earth_direction(double lat_a, double lon_a, double lat_b, double lon_b) {
  return flat_earth({lat_a * 60.0, lon_a * 60.0}, {lat_b * 60.0, lon_b * 60.0}).bearing_deg;
}

Cockpit::Cockpit(emulator::PanelHost& host, ScenarioPlayer& player, int frame_ms,
                 CockpitOptions options, Printer print)
    : host_(host),
      player_(player),
      frame_ms_(frame_ms),
      options_(std::move(options)),
      print_(std::move(print)) {
  // Pacing starts at the configured speedup; restart_pacing later re-anchors it at the same
  // speedup.
  pacing_speedup_ = options_.speedup;
}

double Cockpit::latitude() const {
  return host_.var(HostVar::latitude) / kLatitudeUnitsPerMinute / 60.0;
}

double Cockpit::longitude() const {
  double minutes = host_.var(HostVar::longitude) / kLongitudeUnitsPerMinute;
  // Host longitude counts minutes upward over a full turn; values from the half turn on are folded
  // down into negative, western minutes.
  if (minutes >= kMinutesInHalfTurn) {
    minutes -= kMinutesInFullTurn;
  }
  return minutes / 60.0;
}

void Cockpit::place(double lat_deg, double lon_deg) {
  host_.set_var(HostVar::latitude, emulator::latitude_var(lat_deg));
  host_.set_var(HostVar::longitude, emulator::longitude_var(lon_deg));
}

std::string Cockpit::clock_text() const {
  std::string text = format_time_of_day(static_cast<double>(clock_ms_) / 1000.0);
  if (replay_) {
    text += "  log " + format_time_of_day(static_cast<double>(replay_->log_ms) / 1000.0);
  }
  return text;
}

void Cockpit::restart_pacing(double speedup) {
  pacing_speedup_ = speedup;
  // Anchors real time and simulated time together, so that time spent between commands is not
  // later made up by skipping sleep.
  pacing_real_start_ = std::chrono::steady_clock::now();
  pacing_sim_start_ = clock_ms_;
}

void Cockpit::pace() {
  if (pacing_speedup_ <= 0 || options_.after_frame) {
    return;
  }
  // With speedup 4, simulated 1000 ms past the anchor means sleeping until 250 ms real time past
  // it; a time already passed returns at once, so a late frame catches up.
  const double real_ms = static_cast<double>(clock_ms_ - pacing_sim_start_) / pacing_speedup_;
  std::this_thread::sleep_until(pacing_real_start_ +
                                std::chrono::microseconds(std::llround(real_ms * 1000.0)));
}

void Cockpit::note(std::string text) {
  // The log time is filled in only during a replay, and is -1 otherwise.
  events_.push_back(
      {clock_ms_, replay_ ? replay_->log_ms : -1, latitude(), longitude(), std::move(text)});
}

void Cockpit::narrate(const std::string& text) {
  if (!options_.redraw) {
    print_(text + "\n");
    return;
  }
  // The last few lines of narration stay below the face.
  constexpr std::size_t kKept = 6;
  narration_.push_back(text);
  // Only the newest six lines are kept, so the face and its narration fit on one screen.
  if (narration_.size() > kKept) {
    narration_.erase(narration_.begin(), narration_.end() - kKept);
  }
  redraw();
}

void Cockpit::redraw() {
  // Cursor home, each line cleared to its end, and everything below the last line cleared: the
  // face stays in place instead of scrolling.
  std::string screen = screen_cleared_ ? "\x1b[H" : "\x1b[H\x1b[2J";
  // The full-screen clear happens only on the first redraw; later ones just home the cursor.
  screen_cleared_ = true;
  std::string lines = clock_text() + "\n" + terminal_face(host_) + "\n";
  for (const std::string& line : narration_) {
    lines += line + "\n";
  }
  // Each line gets an erase-to-end mark, so a shorter line fully overwrites a longer one from the
  // previous frame.
  std::size_t at = 0;
  for (std::size_t end = lines.find('\n'); end != std::string::npos;
       at = end + 1, end = lines.find('\n', at)) {
    screen += lines.substr(at, end - at) + "\x1b[K\n";
  }
  print_(screen + "\x1b[J");
}

void Cockpit::follow_track() {
  const TrackPoint here{latitude(), longitude()};
  if (track_.empty() ||
      flat_earth_km(track_.back().lat, track_.back().lon, here.lat, here.lon) >= 0.03) {
    track_.push_back(here);
  }
}

bool Cockpit::watch(std::string& error) {
  // The stopwatch starts or stops at an arrival, which the face shows one frame before the
  // companion file does; the file is read on the frame after each change of the face, and
  // every tenth frame besides (opening files is what costs time here).
  if (stopwatch_due_ || ++frames_since_stopwatch_ >= 10) {
    const bool running = stopwatch_running_in_file();
    if (running != stopwatch_running_) {
      stopwatch_running_ = running;
      note(running ? "stopwatch started" : "stopwatch stopped");
    }
    stopwatch_due_ = false;
    frames_since_stopwatch_ = 0;
  }
  // An unchanged face returns early unless GO was pressed, in which case the face is read again so
  // that what it shows after GO can be noted.
  const std::string state = face_state(host_);
  if (state == shown_state_ && !go_pressed_) {
    return true;
  }
  // The satellite symbol shows while the instrument is on.
  const bool on = host_.frame_of(kSatelliteIcon) == 1;
  // switched_on_ms_ marks only the off-to-on change, which the first-measurement check below
  // measures from.
  if (on && !switched_on_) {
    switched_on_ms_ = clock_ms_;
  }
  switched_on_ = on;
  const std::string first = trimmed(host_.text(kFirstLine));
  const std::string second = trimmed(host_.text(kSecondLine));
  if (go_pressed_) {
    go_pressed_ = false;
    note("GO, the face then reads: " + first + (second.empty() ? "" : " / " + second));
  }
  // After the GO note, an unchanged face stops here without noting, picturing or printing.
  if (state == shown_state_) {
    return true;
  }
  shown_state_ = state;
  stopwatch_due_ = true;
  // Noted only on the change into these texts, not on every frame they stay on the face.
  if (first != first_line_ && (first == "Close To" || first == "Arrival!")) {
    // Until its first measurement, two seconds after switch-on, the instrument reads distance 0
    // and "Arrival!" wherever it is.
    if (on && clock_ms_ - switched_on_ms_ < kFirstMeasurementMs) {
      note("switched on, showing " + second + " (" + first + " until the first measurement)");
    } else {
      note(first + " " + second);
    }
  }
  if (second != second_line_ && second == "Task Ended") {
    note(second);
  }
  first_line_ = first;
  second_line_ = second;
  // Pictures compare the untrimmed lines, so a change of spacing alone also yields a picture;
  // names run from change-00001.png.
  const std::string lines = host_.text(kFirstLine) + '\n' + host_.text(kSecondLine);
  if (!options_.change_folder.empty() && lines != pictured_lines_) {
    pictured_lines_ = lines;
    char name[32];
    std::snprintf(name, sizeof name, "change-%05d.png", change_pictures_ + 1);
    if (!render(options_.change_folder / name, error)) {
      return false;
    }
    ++change_pictures_;
  }
  if (options_.watch && options_.redraw) {
    redraw();
  } else if (options_.watch) {
    print_(clock_text() + "\n" + terminal_face(host_));
  }
  return true;
}

bool Cockpit::step(std::int64_t ms, std::string& error) {
  std::string out;
  if (!player_.run_line("wait " + std::to_string(ms), out, error)) {
    return false;
  }
  // The clock moves only after the player accepted the wait; then come the track, the watch, the
  // render, the pacing and the after_frame hook, in that order.
  clock_ms_ += ms;
  if (!out.empty()) {
    print_(out);
  }
  follow_track();
  if (!watch(error)) {
    return false;
  }
  if (options_.render_every_s > 0 && clock_ms_ >= next_render_ms_) {
    char name[32];
    std::snprintf(name, sizeof name, "face-%05d.png", frame_pictures_ + 1);
    if (!render(options_.render_folder / name, error)) {
      return false;
    }
    ++frame_pictures_;
    // The next picture is scheduled from this frame's clock, so a step longer than the interval
    // yields one picture, not a backlog.
    next_render_ms_ = clock_ms_ + std::llround(options_.render_every_s * 1000.0);
  }
  pace();
  return !options_.after_frame || options_.after_frame(error);
}

bool Cockpit::run_line(std::string_view line, std::string& error) {
  std::string_view content = line;
  // A trailing carriage return is dropped for parsing, but the player still receives the original
  // line.
  if (!content.empty() && content.back() == '\r') {
    content.remove_suffix(1);
  }
  const std::vector<std::string_view> tokens = split(content);
  const std::string_view command = tokens.empty() ? std::string_view() : tokens[0];
  const std::size_t count = tokens.empty() ? 0 : tokens.size() - 1;

  if (command == "fly") {
    return fly_command(tokens, error);
  }
  if (command == "replay") {
    if (count < 1) {
      error = "'replay' takes FILE [SPEEDUP] [from hh:mm:ss] [until hh:mm:ss]";
      return false;
    }
    return replay({tokens.begin() + 1, tokens.end()}, error);
  }
  if (command == "render") {
    if (count != 1) {
      error = "'render' takes FILE.png";
      return false;
    }
    return render(std::filesystem::path(std::string(tokens[1])), error);
  }
  if (command == "say") {
    // The text is taken from the raw content, so its inner spacing is kept; a bare "say" narrates
    // an empty line.
    const std::size_t at = content.find("say") + 3;
    const std::size_t text = content.find_first_not_of(" \t", at);
    narrate(std::string(text == std::string_view::npos ? "" : content.substr(text)));
    return true;
  }
  if (command == "face" || command == "summary") {
    if (count != 0) {
      error = "'" + std::string(command) + "' takes no arguments";
      return false;
    }
    print_(command == "face" ? clock_text() + "\n" + terminal_face(host_) : summary());
    return true;
  }
  // Only a one-argument wait is stepped here; any other wait goes to the player.
  if (command == "wait" && count == 1) {
    return wait_command(content, tokens[1], error);
  }
  return player_command(line, tokens, error);
}

bool Cockpit::fly_command(const std::vector<std::string_view>& tokens, std::string& error) {
  double values[3] = {};
  if (tokens.size() != 4) {
    error = "'fly' takes LAT LON KMH";
    return false;
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (!parse_number(tokens[i + 1], values[i])) {
      error = "'" + std::string(tokens[i + 1]) + "' is not a number";
      return false;
    }
  }
  if (values[2] <= 0) {
    error = "'fly' needs a ground speed above 0 km/h";
    return false;
  }
  return fly(values[0], values[1], values[2], error);
}

bool Cockpit::wait_command(std::string_view line, std::string_view token, std::string& error) {
  // Frame by frame here, so that every frame is watched; the scenario player reports a bad
  // argument.
  std::string ignored;
  std::int64_t ms = 0;
  const auto [stop, status] = std::from_chars(token.data(), token.data() + token.size(), ms);
  // A token that from_chars cannot take whole, a negative value or one above 2^31−1 goes to the
  // player, whose message becomes the error.
  if (status != std::errc() || stop != token.data() + token.size() || ms < 0 || ms > 0x7fffffff) {
    return player_.run_line(line, ignored, error);
  }
  restart_pacing(options_.speedup);
  while (ms > 0) {
    // 1000 ms with 55 ms frames runs 18 steps of 55 ms and one of 10 ms.
    const std::int64_t piece = std::min<std::int64_t>(ms, frame_ms_);
    if (!step(piece, error)) {
      return false;
    }
    ms -= piece;
  }
  return true;
}

// A command of the scenario player's, with what the cockpit keeps of it: a press on GO for the
// summary, the clock moved by advance.
bool Cockpit::player_command(std::string_view line, const std::vector<std::string_view>& tokens,
                             std::string& error) {
  std::string out;
  const bool good = player_.run_line(line, out, error);
  // Output is printed even when the command failed.
  print_(out);
  const bool one_argument = tokens.size() == 2;
  if (good && one_argument && tokens[0] == "press" && tokens[1] == "go") {
    go_pressed_ = true;
  }
  if (good && one_argument && tokens[0] == "advance") {
    std::int64_t ms = 0;
    // An unparsable argument leaves ms at 0, so the clock stays put.
    std::from_chars(tokens[1].data(), tokens[1].data() + tokens[1].size(), ms);
    clock_ms_ += ms;
  }
  return good;
}

}  // namespace kolvex::emulator
