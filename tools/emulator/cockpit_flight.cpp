// The cockpit's flights: legs flown straight with the fly command, and flight logs replayed.
#include "tools/emulator/cockpit.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/flat_earth.h"
#include "core/units.h"
#include "tools/emulator/cockpit_text.h"
#include "tools/emulator/flight_map.h"
#include "tools/emulator/scenario_player.h"
#include "tools/emulator/terminal_face.h"

namespace kolvex::emulator {

// Positions are interpolated linearly in degrees, the fraction being the time done over the whole
// leg, so the last frame lands on the target exactly. With a distance of 0 there are no frames and
// the aircraft is only placed at the target.
bool Cockpit::fly(double lat_deg, double lon_deg, double kmh, std::string& error) {
  const double from_lat = latitude();
  const double from_lon = longitude();
  const double km = flat_earth_km(from_lat, from_lon, lat_deg, lon_deg);
  // The leg's duration in simulated milliseconds: 10 km at 60 km/h is 1/6 h, 600000 ms, which is
  // 3000 frames of 200 ms.
  const std::int64_t total_ms = std::llround(km / kmh * 3600.0 * 1000.0);
  restart_pacing(options_.speedup);
  for (std::int64_t done = 0; done < total_ms;) {
    // Full frames until the last, which takes only what is left: 1050 ms at 200 ms a frame ends
    // with a 50 ms frame.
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
  // The leg keeps the distance planned from the start to the requested point, with the end as the
  // host holds it; target_km stays -1 unless KOLVEX.TGT names a target.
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
  // After the file come, in any order, "from" and "until" each followed by a log time, and
  // otherwise speed-ups; a later speed-up replaces an earlier one.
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
  // Only a newly loaded log starts at its first fix by default; replaying the loaded file again
  // goes on from the log time already reached unless "from" says otherwise.
  if (!replay_ || replay_->file != file) {
    if (!load_log(file, error)) {
      return false;
    }
    from = from.value_or(replay_->fixes.front().seconds);
  }
  Replay& flight = *replay_;
  // Midnight of the first fix's day in seconds: a first fix at 86400 + 36000 s gives 86400, so
  // times of day become log times.
  const double day = std::floor(flight.fixes.front().seconds / 86400.0) * 86400.0;
  // Times before the log's first fix belong to the day after it (a log passing midnight).
  auto in_log = [&](double seconds) {
    seconds += day;
    // With a first fix at 23:30 (84600 s), "until 00:15" is 900 s, before the first fix, and
    // becomes 87300 s, the next day.
    return seconds < flight.fixes.front().seconds ? seconds + 86400.0 : seconds;
  };
  auto to_ms = [](double seconds) { return std::llround(seconds * 1000.0); };
  if (from) {
    move_to_log(to_ms(in_log(*from)));
  }
  // "until" is cut at the last fix; a "from" past the end leaves the loop below with nothing to
  // do.
  const std::int64_t end = to_ms(until ? std::min(in_log(*until), flight.fixes.back().seconds)
                                       : flight.fixes.back().seconds);
  restart_pacing(speedup);
  // Set once, at the first replay that will run frames; it stays -1 while nothing has been
  // replayed, which keeps the flight description and the turnpoint check empty.
  if (flight.first_log_ms < 0 && flight.log_ms < end) {
    flight.first_log_ms = flight.log_ms;
  }
  while (flight.log_ms < end) {
    const std::int64_t ms = std::min<std::int64_t>(frame_ms_, end - flight.log_ms);
    const double lat = latitude();
    const double lon = longitude();
    move_to_log(flight.log_ms + ms);
    // The distance adds up frame by frame between positions, so it follows the log sampled at the
    // frame interval.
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
  // The log is read into a fresh Replay first, so a failed read keeps the log already loaded, with
  // its progress.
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
  // Besides the position, the fix's GPS altitude is given to the host.
  host_.set_var(HostVar::altitude, fix.gps_altitude_m);
}

bool Cockpit::switch_on_for_log(std::string_view file, std::string& error) {
  if (!replay_ || replay_->file != file) {
    if (!load_log(std::string(file), error)) {
      return false;
    }
    // Only a newly loaded log moves the aircraft to its first fix; an already loaded one stays
    // where it is.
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

}  // namespace kolvex::emulator
