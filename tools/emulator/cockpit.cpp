#include "tools/emulator/cockpit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/flat_earth.h"
#include "core/units.h"
#include "tools/emulator/flight_map.h"
#include "tools/emulator/scenario_player.h"
#include "tools/emulator/terminal_face.h"

namespace kolvex::emulator {
namespace {

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string duration_text(std::int64_t ms) {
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

bool stopwatch_running_in_file() {
  // The companion file's last line: "stopwatch aan" while the stopwatch runs.
  std::ifstream file("KOLVEX.MAX", std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  const std::string text = content.str();
  return text.size() >= 3 && text.compare(text.size() - 3, 3, "aan") == 0;
}

// The instrument's target as KOLVEX.TGT gives it: the name and its position in minutes of arc.
bool target_in_file(std::string& name, double& lat_deg, double& lon_deg) {
  std::ifstream file("KOLVEX.TGT", std::ios::binary);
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
  const bool lat_read = end != lines[1].c_str();
  lon_deg = std::strtod(lines[2].c_str(), &end) / 60.0;
  name = trimmed(lines[3]);
  return lat_read && end != lines[2].c_str() && !name.empty();
}

// The instrument measures every two whole seconds, the first time two seconds after switch-on.
constexpr std::int64_t kFirstMeasurementMs = 2000;

// How far from the replayed flight a turnpoint file's points may all lie before the summary
// asks whether it is the file for the flight's region.
constexpr double kFarFromFlightKm = 50;

}  // namespace

double flat_earth_km(double lat_a, double lon_a, double lat_b, double lon_b) {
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
  pacing_speedup_ = options_.speedup;
}

double Cockpit::latitude() const {
  return host_.var(HostVar::latitude) / kLatitudeUnitsPerMinute / 60.0;
}

double Cockpit::longitude() const {
  double minutes = host_.var(HostVar::longitude) / kLongitudeUnitsPerMinute;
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
  pacing_real_start_ = std::chrono::steady_clock::now();
  pacing_sim_start_ = clock_ms_;
}

void Cockpit::pace() {
  if (pacing_speedup_ <= 0 || options_.after_frame) {
    return;
  }
  const double real_ms = static_cast<double>(clock_ms_ - pacing_sim_start_) / pacing_speedup_;
  std::this_thread::sleep_until(pacing_real_start_ +
                                std::chrono::microseconds(std::llround(real_ms * 1000.0)));
}

void Cockpit::note(std::string text) {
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
  if (narration_.size() > kKept) {
    narration_.erase(narration_.begin(), narration_.end() - kKept);
  }
  redraw();
}

void Cockpit::redraw() {
  // Cursor home, each line cleared to its end, and everything below the last line cleared: the
  // face stays in place instead of scrolling.
  std::string screen = screen_cleared_ ? "\x1b[H" : "\x1b[H\x1b[2J";
  screen_cleared_ = true;
  std::string lines = clock_text() + "\n" + terminal_face(host_) + "\n";
  for (const std::string& line : narration_) {
    lines += line + "\n";
  }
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
  const std::string state = face_state(host_);
  if (state == shown_state_ && !go_pressed_) {
    return true;
  }
  // The satellite symbol shows while the instrument is on.
  const bool on = host_.frame_of(kSatelliteIcon) == 1;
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
  if (state == shown_state_) {
    return true;
  }
  shown_state_ = state;
  stopwatch_due_ = true;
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
    next_render_ms_ = clock_ms_ + std::llround(options_.render_every_s * 1000.0);
  }
  pace();
  return !options_.after_frame || options_.after_frame(error);
}

bool Cockpit::fly(double lat_deg, double lon_deg, double kmh, std::string& error) {
  const double from_lat = latitude();
  const double from_lon = longitude();
  const double km = flat_earth_km(from_lat, from_lon, lat_deg, lon_deg);
  const std::int64_t total_ms = std::llround(km / kmh * 3600.0 * 1000.0);
  restart_pacing(options_.speedup);
  for (std::int64_t done = 0; done < total_ms;) {
    const std::int64_t ms = std::min<std::int64_t>(frame_ms_, total_ms - done);
    done += ms;
    const double f = static_cast<double>(done) / static_cast<double>(total_ms);
    place(from_lat + (lat_deg - from_lat) * f, from_lon + (lon_deg - from_lon) * f);
    if (!step(ms, error)) {
      return false;
    }
  }
  place(lat_deg, lon_deg);
  // The end as the host variables hold it, to compare with the start of the next piece.
  const double end_lat = latitude();
  const double end_lon = longitude();
  Leg leg{from_lat, from_lon, end_lat, end_lon, km, total_ms, "", -1};
  double target_lat = 0;
  double target_lon = 0;
  if (target_in_file(leg.target, target_lat, target_lon)) {
    leg.target_km = flat_earth_km(end_lat, end_lon, target_lat, target_lon);
  }
  legs_.push_back(leg);
  return true;
}

bool Cockpit::replay(const std::vector<std::string_view>& arguments, std::string& error) {
  const std::string file(arguments[0]);
  double speedup = options_.speedup;
  std::optional<double> from;
  std::optional<double> until;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string_view word = arguments[i];
    if (word == "from" || word == "until") {
      double seconds = 0;
      if (i + 1 >= arguments.size() || !parse_time_of_day(arguments[i + 1], seconds)) {
        error = "'" + std::string(word) + "' needs a log time hh:mm:ss";
        return false;
      }
      (word == "from" ? from : until) = seconds;
      ++i;
    } else if (!parse_number(word, speedup) || speedup < 0) {
      error = "'" + std::string(word) + "' is not a speed-up (a number, 0 for no waiting)";
      return false;
    }
  }
  if (!replay_ || replay_->file != file) {
    if (!load_log(file, error)) {
      return false;
    }
    from = from.value_or(replay_->fixes.front().seconds);
  }
  Replay& flight = *replay_;
  const double day = std::floor(flight.fixes.front().seconds / 86400.0) * 86400.0;
  // Times before the log's first fix belong to the day after it (a log passing midnight).
  auto in_log = [&](double seconds) {
    seconds += day;
    return seconds < flight.fixes.front().seconds ? seconds + 86400.0 : seconds;
  };
  auto to_ms = [](double seconds) { return std::llround(seconds * 1000.0); };
  if (from) {
    move_to_log(to_ms(in_log(*from)));
  }
  const std::int64_t end = to_ms(until ? std::min(in_log(*until), flight.fixes.back().seconds)
                                       : flight.fixes.back().seconds);
  restart_pacing(speedup);
  if (flight.first_log_ms < 0 && flight.log_ms < end) {
    flight.first_log_ms = flight.log_ms;
  }
  while (flight.log_ms < end) {
    const std::int64_t ms = std::min<std::int64_t>(frame_ms_, end - flight.log_ms);
    const double lat = latitude();
    const double lon = longitude();
    move_to_log(flight.log_ms + ms);
    flight.km += flat_earth_km(lat, lon, latitude(), longitude());
    if (!step(ms, error)) {
      return false;
    }
  }
  return true;
}

bool Cockpit::load_log(const std::string& file, std::string& error) {
  std::ifstream log(file, std::ios::binary);
  if (!log) {
    error = "cannot read flight log " + file;
    return false;
  }
  Replay fresh;
  fresh.file = file;
  if (!read_igc(log, fresh.fixes, error)) {
    error = file + ": " + error;
    return false;
  }
  replay_ = std::move(fresh);
  return true;
}

void Cockpit::move_to_log(std::int64_t log_ms) {
  replay_->log_ms = log_ms;
  const IgcFix fix = fix_at(replay_->fixes, static_cast<double>(log_ms) / 1000.0);
  place(fix.lat_deg, fix.lon_deg);
  host_.set_var(HostVar::altitude, fix.gps_altitude_m);
}

bool Cockpit::switch_on_for_log(std::string_view file, std::string& error) {
  if (!replay_ || replay_->file != file) {
    if (!load_log(std::string(file), error)) {
      return false;
    }
    move_to_log(std::llround(replay_->fixes.front().seconds * 1000.0));
  }
  // The satellite symbol shows while the instrument is on.
  host_.frame();
  if (host_.frame_of(kSatelliteIcon) == 1) {
    return false;
  }
  host_.press(emulator::Button::on);
  return true;
}

bool Cockpit::render(const std::filesystem::path& png, std::string& error) {
  if (!options_.compose && !rendering_available()) {
    error = "this build cannot write pictures";
    return false;
  }
  if (renderer_ == nullptr) {
    renderer_ = std::make_unique<FaceRenderer>(options_.bitmap_folder, options_.font_file.empty()
                                                                           ? default_font_path()
                                                                           : options_.font_file);
  }
  std::error_code failed;
  if (png.has_parent_path() && !std::filesystem::is_directory(png.parent_path(), failed)) {
    error = "cannot write " + png.string() + ": there is no folder " + png.parent_path().string();
    return false;
  }
  if (options_.compose) {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    if (!options_.compose(host_, rgba, width, height, error) ||
        !write_png(png, rgba, width, height, error)) {
      return false;
    }
    ++pictures_;
    return true;
  }
  if (!renderer_->render(host_, png, error)) {
    return false;
  }
  ++pictures_;
  return true;
}

std::string Cockpit::flight_description() const {
  if (!replay_ || replay_->first_log_ms < 0) {
    return "";
  }
  char text[400];
  std::snprintf(text, sizeof text, "%s: %s to %s, %s, %.1f km along the log",
                std::filesystem::path(replay_->file).filename().string().c_str(),
                format_time_of_day(static_cast<double>(replay_->first_log_ms) / 1000.0).c_str(),
                format_time_of_day(static_cast<double>(replay_->log_ms) / 1000.0).c_str(),
                duration_text(replay_->log_ms - replay_->first_log_ms).c_str(), replay_->km);
  return text;
}

std::string Cockpit::event_time(const Event& event) {
  return event.log_ms >= 0 ? "log " + format_time_of_day(static_cast<double>(event.log_ms) / 1000.0)
                           : format_time_of_day(static_cast<double>(event.clock_ms) / 1000.0);
}

bool Cockpit::draw_map(const std::filesystem::path& png, const std::filesystem::path& turnpoints,
                       std::string& error) const {
  FlightMap map;
  map.title = flight_description();
  if (map.title.empty()) {
    map.title = "Flown in kolvex-sim, " + duration_text(clock_ms_);
  }
  for (const TrackPoint& point : track_) {
    map.track.emplace_back(point.lat, point.lon);
  }
  // Without a readable turnpoint file the map shows the flight alone.
  read_map_points(turnpoints, map.points, map.tasks);
  for (const Event& event : events_) {
    map.marks.push_back({event.lat, event.lon, event_time(event), event.text});
  }
  return draw_flight_map(map, png, error);
}

std::string Cockpit::summary() const {
  std::string text = "Summary\n";
  double total_km = 0;
  std::int64_t total_ms = 0;
  char line[400];
  if (!flight_description().empty()) {
    text += "  Flight log " + flight_description() + "\n";
  }
  if (!legs_.empty() || !replay_) {
    text += "  Legs flown: " + std::to_string(legs_.size()) + " (one for each fly)\n";
  }
  for (std::size_t i = 0; i < legs_.size(); ++i) {
    const Leg& leg = legs_[i];
    const double hours = static_cast<double>(leg.ms) / 3600000.0;
    std::snprintf(line, sizeof line, "  %2zu  %s to %s  %5.1f km  %s  %3.0f km/h\n", i + 1,
                  position_text(leg.from_lat, leg.from_lon).c_str(),
                  position_text(leg.to_lat, leg.to_lon).c_str(), leg.km,
                  duration_text(leg.ms).c_str(), hours > 0 ? leg.km / hours : 0.0);
    text += line;
    if (!leg.target.empty()) {
      std::snprintf(line, sizeof line, "      the target then: %s, %.1f km from the end\n",
                    leg.target.c_str(), leg.target_km);
      text += line;
    }
    total_km += leg.km;
    total_ms += leg.ms;
  }
  if (!legs_.empty()) {
    std::snprintf(line, sizeof line, "      in all %.1f km in %s\n", total_km,
                  duration_text(total_ms).c_str());
    text += line;
  }
  text += "  What the instrument showed:\n";
  auto when = [](const Event& event) { return event_time(event); };
  const Event* started = nullptr;
  std::string run;
  for (const Event& event : events_) {
    text += "    " + when(event) + "  " + event.text + "\n";
    if (event.text == "stopwatch started") {
      started = &event;
    } else if (event.text == "stopwatch stopped" && started != nullptr) {
      run = "  Stopwatch: ran from " + when(*started) + " to " + when(event) + ", " +
            duration_text(event.clock_ms - started->clock_ms) + "\n";
      started = nullptr;
    }
  }
  if (started != nullptr) {
    run = "  Stopwatch: running since " + when(*started) + "\n";
  }
  text += run.empty() ? "  Stopwatch: did not run\n" : run;
  text += far_from_flight();
  if (pictures_ > 0) {
    text += "  Pictures of the face: " + std::to_string(pictures_) +
            (pictures_ == 1 ? " PNG file" : " PNG files");
    std::error_code ignored;
    if (frame_pictures_ > 0) {
      text += ", " + std::to_string(frame_pictures_) + " of them every " +
              format_number(options_.render_every_s) + " s in " +
              std::filesystem::absolute(options_.render_folder, ignored).string();
    }
    if (change_pictures_ > 0) {
      text += ", " + std::to_string(change_pictures_) + " at changes of page or text in " +
              std::filesystem::absolute(options_.change_folder, ignored).string();
    }
    text += "\n";
  }
  return text;
}

std::string Cockpit::far_from_flight() const {
  if (!replay_ || replay_->first_log_ms < 0) {
    return "";
  }
  std::vector<MapPoint> points;
  std::vector<MapTask> tasks;
  if (!read_map_points("KOL-VEX.dat", points, tasks) || points.empty()) {
    return "";
  }
  double nearest_km = -1;
  const MapPoint* nearest = nullptr;
  for (const IgcFix& fix : replay_->fixes) {
    const double ms = fix.seconds * 1000.0;
    if (ms < static_cast<double>(replay_->first_log_ms) ||
        ms > static_cast<double>(replay_->log_ms)) {
      continue;
    }
    for (const MapPoint& point : points) {
      const double km = flat_earth_km(fix.lat_deg, fix.lon_deg, point.lat, point.lon);
      if (nearest == nullptr || km < nearest_km) {
        nearest_km = km;
        nearest = &point;
      }
    }
  }
  if (nearest == nullptr || nearest_km <= kFarFromFlightKm) {
    return "";
  }
  char text[300];
  std::snprintf(text, sizeof text,
                "  No point of KOL-VEX.dat came within %.0f km of the flight log: the nearest, %s, "
                "was %.0f km away (is it the turnpoint file of the flight's region?)\n",
                kFarFromFlightKm, nearest->name.c_str(), nearest_km);
  return text;
}

bool Cockpit::run_line(std::string_view line, std::string& error) {
  std::string_view content = line;
  if (!content.empty() && content.back() == '\r') {
    content.remove_suffix(1);
  }
  const std::vector<std::string_view> tokens = split(content);
  const std::string_view command = tokens.empty() ? std::string_view() : tokens[0];
  const std::size_t count = tokens.empty() ? 0 : tokens.size() - 1;

  if (command == "fly") {
    double values[3] = {};
    if (count != 3) {
      error = "'fly' takes LAT LON KMH";
      return false;
    }
    for (int i = 0; i < 3; ++i) {
      if (!parse_number(tokens[static_cast<std::size_t>(i) + 1], values[i])) {
        error = "'" + std::string(tokens[static_cast<std::size_t>(i) + 1]) + "' is not a number";
        return false;
      }
    }
    if (values[2] <= 0) {
      error = "'fly' needs a ground speed above 0 km/h";
      return false;
    }
    return fly(values[0], values[1], values[2], error);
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
  if (command == "wait" && count == 1) {
    // Frame by frame here, so that every frame is watched; the simulator reports a bad
    // argument.
    std::string ignored;
    std::int64_t ms = 0;
    const std::string_view token = tokens[1];
    const auto [stop, status] = std::from_chars(token.data(), token.data() + token.size(), ms);
    if (status != std::errc() || stop != token.data() + token.size() || ms < 0 || ms > 0x7fffffff) {
      return player_.run_line(content, ignored, error);
    }
    restart_pacing(options_.speedup);
    while (ms > 0) {
      const std::int64_t piece = std::min<std::int64_t>(ms, frame_ms_);
      if (!step(piece, error)) {
        return false;
      }
      ms -= piece;
    }
    return true;
  }
  std::string out;
  const bool good = player_.run_line(line, out, error);
  print_(out);
  if (good && command == "press" && count == 1 && tokens[1] == "go") {
    go_pressed_ = true;
  }
  if (good && command == "advance" && count == 1) {
    std::int64_t ms = 0;
    std::from_chars(tokens[1].data(), tokens[1].data() + tokens[1].size(), ms);
    clock_ms_ += ms;
  }
  return good;
}

}  // namespace kolvex::emulator
