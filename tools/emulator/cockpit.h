// The aircraft side of kolvex-sim: flying straight legs, replaying IGC flight logs, watching
// the face change, pictures of the face, and a summary of what was flown. Every other scenario
// command goes on to the ScenarioPlayer.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/emulator/igc.h"
#include "tools/emulator/panel_host.h"
#include "tools/emulator/render.h"
#include "tools/emulator/scenario_player.h"

namespace kolvex::emulator {

// The instrument's flat-earth distance (km) and direction (degrees) between two points in
// decimal degrees: the rule the gauge measures with, so that a leg flown at a ground speed shows
// that ground speed.
double flat_earth_km(double lat_a, double lon_a, double lat_b, double lon_b);
double flat_earth_direction(double lat_a, double lon_a, double lat_b, double lon_b);

struct CockpitOptions {
  bool watch = false;         // print the face whenever it changes
  bool redraw = false;        // watching on a terminal: the face redrawn in place, narration below
  double speedup = 0;         // simulated seconds per real second; 0: as fast as possible
  double render_every_s = 0;  // a picture every so many simulated seconds; 0: none
  std::filesystem::path render_folder;
  std::filesystem::path change_folder;  // a picture at every change of page or text; empty: none
  std::filesystem::path bitmap_folder;  // the module's bitmaps, <id>.bmp
  std::filesystem::path font_file;
  // Draws the face as it is now, rows top first, four bytes a pixel (red, green, blue, alpha):
  // the platform's own drawing, used for pictures instead of the bitmap folder and the font.
  std::function<bool(const emulator::PanelHost&, std::vector<std::uint8_t>& rgba, int& width,
                     int& height, std::string& error)>
      compose;
  // Runs after every frame, outside any call into the module; false, with the reason in error,
  // ends the run. A window paces the frames and takes its input here (no pacing of its own
  // then).
  std::function<bool(std::string& error)> after_frame;
};

class Cockpit {
 public:
  using Printer = std::function<void(std::string_view)>;

  Cockpit(emulator::PanelHost& host, ScenarioPlayer& player, int frame_ms, CockpitOptions options,
          Printer print);

  // Runs one scenario line: fly, replay, render, say, face and summary here, wait frame by
  // frame here, everything else through the simulator. False, with the reason in error, for a
  // line that is not a command with the right arguments, or a file that cannot be used.
  bool run_line(std::string_view line, std::string& error);

  // The aircraft, in decimal degrees, as the host variables hold it.
  double latitude() const;
  double longitude() const;
  void place(double lat_deg, double lon_deg);

  // One frame, ms milliseconds after the last: the clock moves on, the gauge updates and
  // draws; then the face is watched, pictured and paced as the options say.
  bool step(std::int64_t ms, std::string& error);
  // Replays a flight log (as the scenario command replay FILE does).
  bool replay_log(std::string_view file, std::string& error) { return replay({file}, error); }
  // Flies straight to a point at a ground speed, frame by frame.
  bool fly(double lat_deg, double lon_deg, double kmh, std::string& error);

  // Before a whole log is replayed: puts the aircraft at the log's first fix and, when the
  // instrument is off there, presses ON. Returns whether it did.
  bool switch_on_for_log(std::string_view file, std::string& error);

  // Sets the hook CockpitOptions::after_frame names.
  void set_after_frame(std::function<bool(std::string& error)> hook) {
    options_.after_frame = std::move(hook);
  }

  // Simulated milliseconds since the start.
  std::int64_t clock_ms() const { return clock_ms_; }
  std::string summary() const;
  std::string clock_text() const;

  // What the instrument showed, with the simulated clock, the log time (-1 outside a replay)
  // and where the aircraft was.
  struct Event {
    std::int64_t clock_ms;
    std::int64_t log_ms;
    double lat, lon;
    std::string text;
  };
  const std::vector<Event>& events() const { return events_; }
  // Where the aircraft went, in decimal degrees, a point every few tens of metres.
  struct TrackPoint {
    double lat, lon;
  };
  const std::vector<TrackPoint>& track() const { return track_; }
  // Within a flight log, its time ("log hh:mm:ss"); otherwise the simulated clock's.
  static std::string event_time(const Event& event);
  // The replayed part of the flight log: file, times, duration and distance; "" without one.
  std::string flight_description() const;
  // The flight as a map, with the points and tasks of the turnpoint file when it can be read.
  bool draw_map(const std::filesystem::path& png, const std::filesystem::path& turnpoints,
                std::string& error) const;

 private:
  // One fly command.
  struct Leg {
    double from_lat, from_lon, to_lat, to_lon;
    double km;
    std::int64_t ms;
    std::string target;     // the instrument's target at the end, from KOLVEX.TGT; "" unknown
    double target_km = -1;  // from the end of the leg to the target
  };
  struct Replay {
    std::string file;
    std::vector<IgcFix> fixes;
    std::int64_t log_ms = 0;         // the log time the aircraft has reached
    std::int64_t first_log_ms = -1;  // the first log time replayed with frames running
    double km = 0;                   // flown along the log with frames running
  };

  bool fly_command(const std::vector<std::string_view>& tokens, std::string& error);
  bool wait_command(std::string_view line, std::string_view token, std::string& error);
  bool player_command(std::string_view line, const std::vector<std::string_view>& tokens,
                      std::string& error);
  bool replay(const std::vector<std::string_view>& arguments, std::string& error);
  // After a replay: a line when no point of the turnpoint file came near the flight, else "".
  std::string far_from_flight() const;
  bool load_log(const std::string& file, std::string& error);
  void move_to_log(std::int64_t log_ms);
  bool render(const std::filesystem::path& png, std::string& error);
  void note(std::string text);
  void narrate(const std::string& text);
  void redraw();
  void follow_track();
  bool watch(std::string& error);
  void pace();
  void restart_pacing(double speedup);

  emulator::PanelHost& host_;
  ScenarioPlayer& player_;
  int frame_ms_;
  CockpitOptions options_;
  Printer print_;
  std::int64_t clock_ms_ = 0;
  std::string shown_state_;
  std::string first_line_;
  std::string second_line_;
  std::string pictured_lines_;  // the two text lines at the last picture on change
  bool go_pressed_ = false;     // GO since the last frame: noted with what the face then shows
  std::vector<std::string> narration_;
  bool screen_cleared_ = false;
  std::vector<TrackPoint> track_;
  bool switched_on_ = false;
  std::int64_t switched_on_ms_ = 0;  // when the satellite symbol last came on
  bool stopwatch_running_ = false;
  bool stopwatch_due_ = true;  // read the companion file at the next frame
  int frames_since_stopwatch_ = 0;
  std::vector<Leg> legs_;
  std::vector<Event> events_;
  std::optional<Replay> replay_;
  std::unique_ptr<FaceRenderer> renderer_;
  std::int64_t next_render_ms_ = 0;
  int pictures_ = 0;         // every picture written
  int frame_pictures_ = 0;   // those of --render-every
  int change_pictures_ = 0;  // those of --render-on-change
  double pacing_speedup_ = 0;
  std::chrono::steady_clock::time_point pacing_real_start_;
  std::int64_t pacing_sim_start_ = 0;
};

}  // namespace kolvex::emulator
