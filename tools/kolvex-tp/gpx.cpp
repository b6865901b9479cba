// GPX waypoints, read with expat.
#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "tools/kolvex-tp/text.h"
#include "tools/kolvex-tp/waypoints.h"

namespace kolvex::tp {
namespace {

// The element's name without a namespace prefix.
std::string_view local_name(const XML_Char* name) {
  // "gpx:wpt" gives "wpt", so prefixed and plain elements match alike.
  std::string_view text(name);
  const std::size_t colon = text.rfind(':');
  return colon == std::string_view::npos ? text : text.substr(colon + 1);
}

// Also used for elevation. The text is trimmed of blanks and must be entirely a finite number.
bool read_degrees(const char* text, double& value) {
  std::string_view view(text);
  while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) {
    view.remove_prefix(1);
  }
  while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) {
    view.remove_suffix(1);
  }
  const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
  return result.ec == std::errc() && result.ptr == view.data() + view.size() &&
         std::isfinite(value);
}

// Expat's callbacks reach this object through the parser's user data. The per-waypoint state is
// reset at each wpt start.
struct GpxReader {
  XML_Parser parser = nullptr;
  WaypointSource* source = nullptr;
  bool in_waypoint = false;
  bool position_ok = false;
  // element is set only while inside a child of a waypoint, and text is collected only then.
  std::string element;  // the waypoint's child being read
  std::string text;
  std::string symbol;
  std::string comment;
  Waypoint point;

  void start(std::string_view name, const XML_Char** attributes) {
    if (name == "wpt") {
      in_waypoint = true;
      point = Waypoint{};
      point.line = static_cast<int>(XML_GetCurrentLineNumber(parser));
      symbol.clear();
      comment.clear();
      // 1000 lies outside any range, so a missing or unreadable lat or lon makes position_ok
      // false.
      double lat = 1000;
      double lon = 1000;
      for (int i = 0; attributes[i] != nullptr; i += 2) {
        const std::string_view attribute = local_name(attributes[i]);
        if (attribute == "lat" && !read_degrees(attributes[i + 1], lat)) {
          lat = 1000;
        } else if (attribute == "lon" && !read_degrees(attributes[i + 1], lon)) {
          lon = 1000;
        }
      }
      // Degrees become thousandths of a minute: lat 50.81475 gives 3048885.
      position_ok = std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
      if (position_ok) {
        point.lat = std::llround(lat * 60000);
        point.lon = std::llround(lon * 60000);
      }
      return;
    }
    // Each child start clears text, so a nested element starts its own text.
    if (in_waypoint) {
      element = std::string(name);
      text.clear();
    }
  }

  void end(std::string_view name) {
    if (!in_waypoint) {
      return;
    }
    if (name == "wpt") {
      in_waypoint = false;
      finish_waypoint();
      return;
    }
    if (name == "name") {
      point.name = text;
    } else if (name == "ele") {
      double metres = 0;
      // Unreadable elevation leaves has_elevation false and elevation_m at 0.
      point.has_elevation = read_degrees(text.c_str(), metres);
      point.elevation_m = metres;
    } else if (name == "desc") {
      point.description = text;
    } else if (name == "cmt") {
      comment = text;
    } else if (name == "sym" || name == "type") {
      // Both sym and type are appended in lower case, so a keyword in either one counts.
      symbol += " " + lower(text);
    }
    element.clear();
  }

  void finish_waypoint() {
    const std::string where = std::to_string(point.line) + ": ";
    if (!position_ok) {
      source->problems.push_back(where +
                                 "error: waypoint left out: no lat and lon in decimal degrees");
      return;
    }
    // A name of blanks only counts as no name.
    if (point.name.find_first_not_of(" \t\r\n") == std::string::npos) {
      source->problems.push_back(where + "error: waypoint left out: no name");
      return;
    }
    // cmt stands in only when desc is empty.
    if (point.description.empty()) {
      point.description = comment;
    }
    // The airfield words are tested first, so "airfield" never reaches the "field" test. "glid"
    // matches both glider and gliding.
    if (symbol.find("airport") != std::string::npos ||
        symbol.find("airfield") != std::string::npos || symbol.find("glid") != std::string::npos ||
        symbol.find("airstrip") != std::string::npos) {
      point.style = kStylePavedAirfield;
    } else if (symbol.find("outlanding") != std::string::npos ||
               symbol.find("field") != std::string::npos) {
      point.style = kStyleOutlanding;
    }
    source->points.push_back(point);
  }

  static void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<GpxReader*>(data)->start(local_name(name), attributes);
  }
  static void XMLCALL on_end(void* data, const XML_Char* name) {
    static_cast<GpxReader*>(data)->end(local_name(name));
  }
  static void XMLCALL on_text(void* data, const XML_Char* text, int length) {
    auto* reader = static_cast<GpxReader*>(data);
    // Expat may hand one text run over in several pieces, so they are appended.
    if (reader->in_waypoint && !reader->element.empty() && length > 0) {
      reader->text.append(text, static_cast<std::size_t>(length));
    }
  }
};

}  // namespace

// error_line stays 0 unless expat reports an error. Waypoints read before an error stay in source.
bool read_gpx(std::string_view bytes, WaypointSource& source, std::string& error, int& error_line) {
  error_line = 0;
  GpxReader reader;
  reader.source = &source;
  reader.parser = XML_ParserCreate(nullptr);
  if (reader.parser == nullptr) {
    error = "out of memory";
    return false;
  }
  XML_SetUserData(reader.parser, &reader);
  XML_SetElementHandler(reader.parser, GpxReader::on_start, GpxReader::on_end);
  XML_SetCharacterDataHandler(reader.parser, GpxReader::on_text);
  bool ok = true;
  // Chunks of 1 MiB keep each length within XML_Parse's int. The do loop makes at least one call
  // marked final, so expat also sees the end of an empty input.
  constexpr std::size_t kChunk = 1 << 20;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(kChunk, bytes.size() - at);
    const bool last = at + length == bytes.size();
    if (XML_Parse(reader.parser, bytes.data() + at, static_cast<int>(length), last ? 1 : 0) ==
        XML_STATUS_ERROR) {
      error_line = static_cast<int>(XML_GetCurrentLineNumber(reader.parser));
      error = XML_ErrorString(XML_GetErrorCode(reader.parser));
      ok = false;
      break;
    }
    at += length;
  } while (at < bytes.size());
  // The parser is freed on both the success and the error path.
  XML_ParserFree(reader.parser);
  return ok;
}

}  // namespace kolvex::tp
