// `kolvex-tp convert`: a KOL-VEX.dat made from a SeeYou ".cup" or a GPX waypoint file.
#pragma once

#include <string>
#include <string_view>

namespace kolvex::tp {

inline constexpr int kConvertFault = 3;

struct ConvertOptions {
  std::string home;  // the home point's name (or code); empty: the first airfield
  bool around = false;
  double around_lat_deg = 0;
  double around_lon_deg = 0;
};

// The turnpoint file made from the input's bytes, and the messages for standard error (what
// was read, written and left out, and why). Returns 0 when every point and task was read, 1
// when some were not (or nothing could be), 2 for a home that names no point or XML that
// cannot be read, kConvertFault when the result failed its own check (a fault of the converter;
// the output is then empty). `gpx` picks the reader.
int convert_bytes(std::string_view bytes, bool gpx, std::string_view input_name,
                  const ConvertOptions& options, std::string& output, std::string& messages);

// The same from a file; a file that cannot be read returns 2. Files ending in ".gpx" (any
// case) or starting with "<" are read as GPX.
int convert_file(const std::string& path, const ConvertOptions& options, std::string& output,
                 std::string& messages);

}  // namespace kolvex::tp
