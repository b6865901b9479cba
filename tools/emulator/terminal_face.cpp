/*
 * Draws the face as fixed-width text and sums it up as a comparable string. terminal_face reads
 * each element's text or icon frame from the host, fits each text to a fixed field with centred
 * after printable has replaced unsafe bytes, and lays the fields out in 26-column window rows
 * inside a drawn border. face_state instead joins the raw values with separators for comparison.
 */
#include "tools/emulator/terminal_face.h"

namespace kolvex::emulator {
namespace {

// A text centred in a field of the given width, as the host centres an element's text in its
// box; a longer text keeps its middle.
std::string centred(const std::string& text, std::size_t width) {
  // Example: "ABCDEFG" in width 3 starts at (7-3)/2 = 2 and gives "CDE"; "AB" in width 5 gets one
  // space on the left and two on the right, the odd space going right.
  if (text.size() >= width) {
    return text.substr((text.size() - width) / 2, width);
  }
  const std::size_t left = (width - text.size()) / 2;
  return std::string(left, ' ') + text + std::string(width - text.size() - left, ' ');
}

// Bytes the terminal could take for control codes are shown as '?'.
std::string printable(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e) {
      c = '?';
    }
  }
  return text;
}

}  // namespace

std::string steering_row(int frame) {
  // Any frame outside 1 to 9, frame 0 included, gives ten blanks so the row keeps its width.
  if (frame < 1 || frame > 9) {
    return std::string(10, ' ');
  }
  // The bars sit at indexes 4 and 5. Example: frame 3 writes 5-3 = 2 heads at indexes 3 and 2,
  // giving "  <<||    "; frame 9 writes four at 6 to 9; frame 5 writes none.
  std::string row = "    ||    ";
  // Frames 4 to 1 point left with one to four heads; 6 to 9 point right.
  for (int head = 0; head < 5 - frame; ++head) {
    row[static_cast<std::size_t>(3 - head)] = '<';
  }
  for (int head = 0; head < frame - 5; ++head) {
    row[static_cast<std::size_t>(6 + head)] = '>';
  }
  return row;
}

std::string terminal_face(const emulator::PanelHost& host) {
  auto text = [&](FaceChild child) { return printable(host.text(child)); };
  auto frame = [&](FaceChild child) { return host.frame_of(child); };

  static constexpr const char* kLabels[] = {"   ", "Brg", "V  "};
  const int label = frame(kLabelIcon);
  const std::string left_label = label >= 0 && label <= 2 ? kLabels[label] : "???";
  const std::string track_label = frame(kTrackIcon) == 1 ? "Trk" : "   ";
  const std::string distance_label = frame(kDistanceIcon) == 1 ? "Dist" : "    ";
  const std::string satellites = frame(kSatelliteIcon) == 1 ? "::::" : "    ";
  const std::string distance = centred(text(kDistanceReadout), 3) +
                               centred(text(kDistancePoint), 1) + centred(text(kDistanceTenths), 1);

  // Inside the display window: 26 characters wide.
  const std::string window[] = {
      centred(text(kFirstLine), 26),
      centred(text(kSecondLine), 26),
      "       [" + steering_row(frame(kSteerIcon)) + "]       ",
      "  " + left_label + " " + centred(text(kLeftReadout), 3) + "        " + track_label + " " +
          centred(text(kRightReadout), 3) + "  ",
      "  " + distance_label + " " + distance + "       " + satellites + "   ",
  };
  // Each window row is 26 characters, e.g. the readout row is 2+3+1+3+8+3+1+3+2, so with "|  |" on
  // both sides every framed row is 34 characters.
  std::string face;
  face += "+--------------------------------+\n";
  face += "|  ON [ ]     KOL-VEX     [ ] GO |\n";
  face += "|  +--------------------------+  |\n";
  for (const std::string& line : window) {
    face += "|  |" + line + "|  |\n";
  }
  face += "|  +--------------------------+  |\n";
  face += "|   <[ ]   [ ]^   v[ ]   [ ]>    |\n";
  face += "+--------------------------------+\n";
  return face;
}

std::string face_state(const emulator::PanelHost& host) {
  std::string state;
  // Runs from kFirstLine to kDistanceTenths inclusive on raw text, not printable, so bytes that
  // terminal_face would both show as '?' still differ here.
  for (std::size_t child = kFirstLine; child <= kDistanceTenths; ++child) {
    const ELEMENT_HEADER* element = host.child(child);
    if (element != nullptr && element->element_type == ELEMENT_TYPE_ICON) {
      state += std::to_string(host.frame_of(child));
    } else {
      state += host.text(child);
    }
    // The 0x1f separator after each value keeps "ab" then "c" distinct from "a" then "bc".
    state += '\x1f';
  }
  return state;
}

}  // namespace kolvex::emulator
