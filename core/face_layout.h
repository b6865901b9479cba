// The face's layout: the order of its children, where each sits, the bitmaps it shows and
// their sizes, and the buttons' boxes. The gauge builds its element tree and mouse areas from
// it, the bitmap program draws to it, the resource script lists its bitmaps and the emulator
// names the children by it. Plain numbers only: it is compiled for the build machine too.
#pragma once

#include <cstddef>

namespace kolvex::face {

struct Point {
  int x, y;
};

struct Box {
  int x, y, w, h;
};

// The face's children in the order of its element list, the order in which the host updates
// them.
enum Child : std::size_t {
  kFirstLine,
  kSecondLine,
  kSteerIcon,
  kLabelIcon,
  kDistanceIcon,
  kTrackIcon,
  kSatelliteIcon,
  kLeftReadout,
  kRightReadout,
  kDistancePoint,
  kDistanceReadout,
  kDistanceTenths,
  kChildCount,
};

// The children's names, as the emulator prints them.
inline constexpr const char* kChildNames[kChildCount] = {
    "first_line",    "second_line",    "steer_icon",       "label_icon",
    "distance_icon", "track_icon",     "satellite_icon",   "left_readout",
    "right_readout", "distance_point", "distance_readout", "distance_tenths",
};

// A bitmap and its frames: frame n is the bitmap with id first_id + kFrameIdStep * n.
struct Bitmap {
  int first_id;
  int frames;
  int w, h;
};
constexpr int kFrameIdStep = 3;

constexpr Bitmap kFaceBitmap{4096, 1, 315, 315};
constexpr Bitmap kSteerBitmap{8192, 10, 157, 17};
constexpr Bitmap kLabelBitmap{12288, 3, 25, 17};     // blank, "Brg", "V"
constexpr Bitmap kDistanceBitmap{16384, 2, 33, 17};  // blank, "Dist"
constexpr Bitmap kTrackBitmap{20480, 2, 26, 17};     // blank, "Trk"
constexpr Bitmap kSatelliteBitmap{24576, 2, 49, 27};
inline constexpr const Bitmap* kBitmaps[] = {&kFaceBitmap,     &kSteerBitmap, &kLabelBitmap,
                                             &kDistanceBitmap, &kTrackBitmap, &kSatelliteBitmap};

constexpr int frame_id(const Bitmap& bitmap, int frame) {
  return bitmap.first_id + kFrameIdStep * frame;
}

// The icons: their bitmaps, at these points of the face (their size is their bitmap's).
struct Icon {
  const Bitmap* bitmap;
  Point position;
};
constexpr Icon kSteerIconLayout{&kSteerBitmap, {80, 153}};
constexpr Icon kLabelIconLayout{&kLabelBitmap, {45, 180}};
constexpr Icon kDistanceIconLayout{&kDistanceBitmap, {42, 206}};
constexpr Icon kTrackIconLayout{&kTrackBitmap, {243, 183}};
constexpr Icon kSatelliteIconLayout{&kSatelliteBitmap, {196, 209}};

// The texts: their boxes on the face and the characters they hold.
struct Text {
  Box box;
  int characters;
};
constexpr Text kFirstLineLayout{{39, 83, 240, 34}, 12};
constexpr Text kSecondLineLayout{{39, 118, 240, 34}, 12};
constexpr Text kLeftReadoutLayout{{85, 174, 60, 34}, 3};
constexpr Text kRightReadoutLayout{{180, 174, 60, 34}, 3};
constexpr Text kDistancePointLayout{{139, 203, 20, 34}, 1};
constexpr Text kDistanceReadoutLayout{{85, 203, 60, 34}, 3};
constexpr Text kDistanceTenthsLayout{{151, 203, 20, 34}, 1};

// The display window behind the texts and icons.
constexpr Box kWindowBox{36, 79, 242, 158};

// The buttons, in the order of the mouse list.
constexpr Box kOnButton{93, 16, 30, 30};
constexpr Box kGoButton{190, 16, 30, 30};
constexpr Box kLeftButton{23, 269, 30, 30};
constexpr Box kUpButton{104, 269, 30, 30};
constexpr Box kDownButton{179, 269, 30, 30};
constexpr Box kRightButton{259, 269, 30, 30};

}  // namespace kolvex::face
