// kolvex-sim --window (Windows builds): the instrument in a window of its own, drawn by the
// system's own drawing as the simulator's panel system draws it, worked with the mouse and the
// keyboard, playing a scenario, a flight log or a free flight in real time.
#pragma once

#include <filesystem>
#include <string>

#include "tools/emulator/cockpit.h"
#include "tools/emulator/panel_host.h"
#include "tools/kolvex-sim/platform.h"

namespace kolvex::emulator {

struct WindowRun {
  std::string scenario_path;  // played first when given
  std::string replay_path;    // then the whole log, switched on at its start
  bool fly = false;           // then a free flight from the turnpoint file's home point
  int scale = 1;              // the face drawn this many times its size
  double speed = 1;           // simulated seconds per real second
  int frame_ms = 55;          // the timer's interval, and the module's clock step per frame
  // Written when the scenario or the log ends, the window closing then by itself.
  std::filesystem::path screenshot;
};

// Opens the window and plays the run in it until it is closed (or until the screenshot is
// written). The host has been opened; the kill routine is the caller's. Returns the exit status:
// 0 done, 1 the module committed a fault, 2 a scenario or log that cannot be used.
int run_window(LoadedModule& module, emulator::PanelHost& host, Cockpit& cockpit,
               const WindowRun& run);

// Pictures of the face drawn as the window draws it, from the module's own bitmap resources.
decltype(CockpitOptions::compose) face_composer(LoadedModule& module);

// Tells the problem in a message box as well as on standard error (for a window's user, who
// may have started the program without a console to read).
void show_problem(const std::string& message);

}  // namespace kolvex::emulator
