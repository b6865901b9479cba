// window_check FACE.bmp PICTURE.ppm [TEXT ...]: finds the instrument's face in a picture of the
// screen (or of the window) and checks that it is drawn as the panel system draws it: every
// pixel of the face bitmap outside the element boxes shows as it is in the bitmap, its pure
// black shows something else (it is left transparent), and each text box named holds ink.
// Exit status 0 when all holds, 1 with the reason otherwise, 2 for unreadable input.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/face_layout.h"
#include "tools/emulator/render.h"

namespace {

using kolvex::face::Box;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00rrggbb
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A binary portable pixmap (P6), as netpbm writes it: 8 or 16 bits a sample (xwdtopnm writes
// 16 for some visuals; the high byte is the 8-bit value).
bool read_ppm(const char* file, Picture& picture) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture.width >> picture.height >> maxval;
  in.get();
  if (!in || magic != "P6" || (maxval != 255 && maxval != 65535) || picture.width <= 0 ||
      picture.height <= 0) {
    return false;
  }
  const std::size_t sample = maxval == 255 ? 1 : 2;
  const std::size_t count = static_cast<std::size_t>(picture.width) * picture.height;
  std::vector<unsigned char> bytes(count * 3 * sample);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) {
    return false;
  }
  picture.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* rgb = &bytes[i * 3 * sample];
    picture.pixels[i] = static_cast<std::uint32_t>(rgb[0]) << 16 |
                        static_cast<std::uint32_t>(rgb[sample]) << 8 | rgb[2 * sample];
  }
  return true;
}

struct Named {
  const char* name;
  Box box;
};

// The boxes the face's elements draw into: the texts and the icons.
std::vector<Named> element_boxes() {
  using namespace kolvex::face;
  std::vector<Named> boxes = {
      {"first_line", kFirstLineLayout.box},
      {"second_line", kSecondLineLayout.box},
      {"left_readout", kLeftReadoutLayout.box},
      {"right_readout", kRightReadoutLayout.box},
      {"distance_point", kDistancePointLayout.box},
      {"distance_readout", kDistanceReadoutLayout.box},
      {"distance_tenths", kDistanceTenthsLayout.box},
  };
  for (const Icon* icon : {&kSteerIconLayout, &kLabelIconLayout, &kDistanceIconLayout,
                           &kTrackIconLayout, &kSatelliteIconLayout}) {
    boxes.push_back(
        {"icon", {icon->position.x, icon->position.y, icon->bitmap->w, icon->bitmap->h}});
  }
  return boxes;
}

bool inside(const Box& box, int x, int y) {
  return x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_check FACE.bmp PICTURE.ppm [TEXT ...]\n");
    return 2;
  }
  kolvex::emulator::PaletteBitmap face;
  std::string error;
  if (!kolvex::emulator::read_palette_bmp(argv[1], face, error)) {
    std::fprintf(stderr, "window_check: %s\n", error.c_str());
    return 2;
  }
  Picture picture;
  if (!read_ppm(argv[2], picture)) {
    std::fprintf(stderr, "window_check: %s is not a P6 pixmap\n", argv[2]);
    return 2;
  }
  const std::vector<Named> boxes = element_boxes();
  // The face's own pixels: those no element draws over.
  struct Pixel {
    int x, y;
    std::uint32_t colour;
  };
  std::vector<Pixel> fixed;
  for (int y = 0; y < face.height; ++y) {
    for (int x = 0; x < face.width; ++x) {
      bool covered = false;
      for (const Named& named : boxes) {
        covered = covered || inside(named.box, x, y);
      }
      if (!covered) {
        fixed.push_back({x, y, face.colour(x, y)});
      }
    }
  }
  // A sparse sample of drawn pixels first, so that most places are passed over quickly.
  std::vector<Pixel> sample;
  for (std::size_t i = 0; i < fixed.size(); i += 97) {
    if (fixed[i].colour != 0) {
      sample.push_back(fixed[i]);
    }
  }
  int best_mismatches = -1;
  std::string best_reason = "the face is nowhere in the picture";
  for (int oy = 0; oy + face.height <= picture.height; ++oy) {
    for (int ox = 0; ox + face.width <= picture.width; ++ox) {
      bool candidate = true;
      for (const Pixel& pixel : sample) {
        if (picture.at(ox + pixel.x, oy + pixel.y) != pixel.colour) {
          candidate = false;
          break;
        }
      }
      if (!candidate) {
        continue;
      }
      int mismatches = 0;
      std::string reason;
      for (const Pixel& pixel : fixed) {
        const std::uint32_t shown = picture.at(ox + pixel.x, oy + pixel.y);
        const bool good = pixel.colour == 0 ? shown != 0 : shown == pixel.colour;
        if (!good && mismatches++ == 0) {
          char text[160];
          std::snprintf(text, sizeof text,
                        "face pixel %d,%d is 0x%06x in the bitmap but shows 0x%06x", pixel.x,
                        pixel.y, static_cast<unsigned>(pixel.colour), static_cast<unsigned>(shown));
          reason = text;
        }
      }
      for (int i = 3; i < argc && mismatches == 0; ++i) {
        const std::string_view wanted = argv[i];
        for (const Named& named : boxes) {
          if (wanted != named.name) {
            continue;
          }
          // Ink: a pixel of the box that is neither the box's erase colour nor the face's.
          int ink = 0;
          for (int y = named.box.y; y < named.box.y + named.box.h; ++y) {
            for (int x = named.box.x; x < named.box.x + named.box.w; ++x) {
              const std::uint32_t shown = picture.at(ox + x, oy + y);
              ink += shown != 0xa5a5a5 && shown != face.colour(x, y) ? 1 : 0;
            }
          }
          if (ink < 20) {
            reason = std::string("the text box ") + named.name + " is empty";
            mismatches = 1;
          }
        }
      }
      if (mismatches == 0) {
        std::printf(
            "window_check: the face at %d,%d in %s is drawn as the module's bitmap, with "
            "text where asked\n",
            ox, oy, argv[2]);
        return 0;
      }
      if (best_mismatches < 0 || mismatches < best_mismatches) {
        best_mismatches = mismatches;
        best_reason = reason + " (at " + std::to_string(ox) + "," + std::to_string(oy) + ")";
      }
    }
  }
  std::fprintf(stderr, "window_check: %s\n", best_reason.c_str());
  return 1;
}
