// The GPX reader of a build without an XML library.
#include "tools/kolvex-tp/waypoints.h"

namespace kolvex::tp {

bool read_gpx(std::string_view, WaypointSource&, std::string& error, int& error_line) {
  error_line = 0;
  error =
      "this kolvex-tp was built without an XML reader: GPX input needs the Linux build "
      "(convert the file there, or export it as .cup)";
  return false;
}

}  // namespace kolvex::tp
