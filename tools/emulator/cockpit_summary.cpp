// The cockpit's summary of a run: the legs flown, the replayed log, what the instrument showed.
#include "core/file_names.h"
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

// Covers only what frames ran through: from the first replayed log time to the one reached, with
// the kilometres added along the way. snprintf cuts a text longer than the buffer.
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
  // A log time, in use while replaying, wins over the simulated clock.
  return event.log_ms >= 0 ? "log " + format_time_of_day(static_cast<double>(event.log_ms) / 1000.0)
                           : format_time_of_day(static_cast<double>(event.clock_ms) / 1000.0);
}

std::string Cockpit::summary() const {
  std::string text = "Summary\n";
  double total_km = 0;
  std::int64_t total_ms = 0;
  char line[400];
  if (!flight_description().empty()) {
    text += "  Flight log " + flight_description() + "\n";
  }
  // The legs line also shows with no legs when nothing was replayed, so a run with neither says 0.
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
  // Each start is remembered until a stop pairs with it; a stop with no start pending is listed
  // but not paired, and only the last finished run is kept.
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
  // A start still open at the end replaces any finished run in the stopwatch line.
  if (started != nullptr) {
    run = "  Stopwatch: running since " + when(*started) + "\n";
  }
  text += run.empty() ? "  Stopwatch: did not run\n" : run;
  text += far_from_flight();
  if (pictures_ > 0) {
    text += "  Pictures of the face: " + std::to_string(pictures_) +
            (pictures_ == 1 ? " PNG file" : " PNG files");
    // absolute is called with an error_code so a failure only affects the printed folder, never
    // the summary.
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

// Reads the turnpoint file again at every call and compares each replayed fix with each point;
// fixes outside the replayed window are skipped.
std::string Cockpit::far_from_flight() const {
  if (!replay_ || replay_->first_log_ms < 0) {
    return "";
  }
  std::vector<MapPoint> points;
  std::vector<MapTask> tasks;
  // An unreadable file or one without points gives no warning.
  if (!read_map_points(kTurnpointFileName, points, tasks) || points.empty()) {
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
  // Stays quiet when the nearest point lies within kFarFromFlightKm, 50 km.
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

}  // namespace kolvex::emulator
