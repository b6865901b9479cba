// kolvex-sim's warning when the instrument is switched on with a turnpoint file that is missing
// or that `kolvex-tp check` finds errors in. The instrument itself is not touched: the file is
// checked in kolvex-sim's own process. The watch follows the instrument's power as KOLVEX.MAX
// reports it after every frame, so every way of switching on warns: a press, a click, a key, the
// start of a replay.
#pragma once

#include <functional>
#include <string>

namespace kolvex::emulator {

// The warning for the file at `path` ("" when it loads as written), ending in a line end.
std::string switch_on_warning(const std::string& path);

class SwitchOnWatch {
 public:
  // `tell` gets the warning for "KOL-VEX.dat" in the working folder at each switch-on seen.
  explicit SwitchOnWatch(std::function<void(const std::string& warning)> tell)
      : tell_(std::move(tell)) {}

  // Reads the power line of KOLVEX.MAX; on a change from off to on, warns.
  void after_frame();

 private:
  std::function<void(const std::string&)> tell_;
  bool on_ = false;
};

}  // namespace kolvex::emulator
