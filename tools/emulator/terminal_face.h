// The face drawn with characters, as it reads on the instrument: the two text lines, the
// steering bar, the readouts with their labels and the satellite symbol.
#pragma once

#include <string>

#include "tools/emulator/panel_host.h"

namespace kolvex::emulator {

using emulator::FaceChild;
using enum face::Child;

// The steering bar's frame as ten characters: blank for frame 0, the centre mark "||" for 5,
// and one to four arrow heads on the side the pilot should turn to.
std::string steering_row(int frame);

// The whole face, several lines each ending with a line feed.
std::string terminal_face(const emulator::PanelHost& host);

// Everything the face shows, in one text: equal when and only when the face looks the same.
std::string face_state(const emulator::PanelHost& host);

}  // namespace kolvex::emulator
