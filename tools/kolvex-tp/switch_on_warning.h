// The emulator's warning when the instrument is switched on with a turnpoint file that is
// missing or that `kolvex-tp check` finds errors in. The instrument itself is not touched: the
// file is checked in the emulator's own process.
#pragma once

#include <cstdio>
#include <string>

namespace kolvex::tp {

// The warning for the file at `path` ("" when it loads as written), ending in a line end.
std::string switch_on_warning(const std::string& path);

// Tells of a press on ON. The instrument starts switched off and every press toggles it, so
// every second press, starting with the first, switches it on: then the warning for
// "KOL-VEX.dat" in the working folder goes to `out`.
void note_on_press(std::FILE* out);

}  // namespace kolvex::tp
