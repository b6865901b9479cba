// Coordinate texts of the turnpoint file: the strict reading of what the writer meant, and the
// instrument's own form for writing them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kolvex::tp {

enum class Axis { latitude, longitude };

struct CoordinateReading {
  bool understood = false;  // minutes holds what the text means
  double minutes = 0;       // minutes of arc, north and east positive
  std::string problem;      // why the instrument cannot read it as meant (an error)
  std::string remark;       // legal but worth a change (a warning)
};

// Reads a latitude or longitude field as its writer meant it, and compares that with what the
// instrument reads from the stored (cut) text.
CoordinateReading read_coordinate_field(std::string_view field, std::string_view stored, Axis axis);

// Minutes of arc in the instrument's decimal form: "52:10.500N", "005:34.567E".
std::string coordinate_text(double minutes, Axis axis);
// The same from thousandths of a minute, exactly.
std::string coordinate_text_exact(std::int64_t thousandths, Axis axis);

}  // namespace kolvex::tp
