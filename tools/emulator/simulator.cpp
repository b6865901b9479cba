/*
 * Applies scenario lines to a panel host. run_line strips a trailing carriage return, splits the
 * line on spaces and tabs, and picks a branch by the first word. Each branch checks its argument
 * count before parsing, then sets host variables, presses, clicks, runs frames or moves the clock;
 * every branch that succeeds falls through to the final return true. The simulator keeps a 64-bit
 * millisecond total and hands the host a wrapping 32-bit clock after each step, and show and files
 * format the face and the two companion files as text for the output.
 */
#include "tools/emulator/simulator.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace kolvex::sim {
namespace {

// Accepts only a token that from_chars consumes completely: "12" and "-3" pass, while "+3",
// "12px", "" and anything beyond int64 fail.
bool parse_integer(std::string_view token, std::int64_t& value) {
  const char* end = token.data() + token.size();
  const auto [stop, status] = std::from_chars(token.data(), end, value);
  return status == std::errc() && stop == end;
}

// Milliseconds or a frame count: a whole number, not negative, below 2^31.
bool parse_count(std::string_view token, std::int64_t& value) {
  // Example: "2147483647" passes; "-1" and "2147483648" parse but fail the range test.
  return parse_integer(token, value) && value >= 0 && value <= 0x7fffffff;
}

// Case-sensitive; on no match button keeps its prior value.
bool parse_button(std::string_view token, emulator::Button& button) {
  static constexpr std::pair<std::string_view, emulator::Button> kButtons[] = {
      {"on", emulator::Button::on},     {"go", emulator::Button::go},
      {"left", emulator::Button::left}, {"right", emulator::Button::right},
      {"up", emulator::Button::up},     {"down", emulator::Button::down},
  };
  for (const auto& [name, which] : kButtons) {
    if (token == name) {
      button = which;
      return true;
    }
  }
  return false;
}

std::string in_quotes(std::string_view bytes) {
  return "\"" + escape(bytes) + "\"";
}

// Binary mode keeps every byte in the quoted content, carriage returns included; a file that
// cannot be opened prints as NAME=missing.
std::string file_line(const char* name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    return std::string(name) + "=missing\n";
  }
  std::ostringstream content;
  content << file.rdbuf();
  return std::string(name) + "=" + in_quotes(content.str()) + "\n";
}

}  // namespace

// Only spaces and tabs separate words, and repeated separators produce no empty words; the
// returned views refer into line.
std::vector<std::string_view> split(std::string_view line) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
      ++at;
    }
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') {
      ++at;
    }
    if (at > start) {
      tokens.push_back(line.substr(start, at - start));
    }
  }
  return tokens;
}

// Locale-independent; rejects partial tokens, out-of-range values such as 1e999, and the inf and
// nan spellings through isfinite.
bool parse_number(std::string_view token, double& value) {
  const char* end = token.data() + token.size();
  const auto [stop, status] = std::from_chars(token.data(), end, value);
  return status == std::errc() && stop == end && std::isfinite(value);
}

// Line feed and carriage return are tested before the control-byte range, so they print as \n and
// \r; other bytes outside 0x20 to 0x7e become \xHH, e.g. tab as \x09, and hex holds those four
// characters plus the null.
std::string escape(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte > 0x7e) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Each element appears as name=value in element order: an icon by its frame number, anything else,
// including an empty slot, as quoted escaped text.
std::string Simulator::show() const {
  std::string line;
  for (std::size_t i = 0; i < face::kChildCount; ++i) {
    if (i > 0) {
      line += ' ';
    }
    line += face::kChildNames[i];
    line += '=';
    const ELEMENT_HEADER* element = host_.child(i);
    if (element != nullptr && element->element_type == ELEMENT_TYPE_ICON) {
      line += std::to_string(host_.frame_of(i));
    } else {
      line += in_quotes(host_.text(i));
    }
  }
  return line + "\n";
}

// Both files are read from the current folder at call time, in this order, each on its own line.
std::string Simulator::files() {
  return file_line("KOLVEX.MAX") + file_line("KOLVEX.TGT");
}

// Example: a total of 4294967301 ms reaches the host as 5.
void Simulator::advance(std::int64_t milliseconds) {
  clock_ms_ += milliseconds;
  // The module's clock is a 32-bit count that wraps.
  host_.set_clock(static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_ms_)));
}

bool Simulator::run_line(std::string_view line, std::string& out, std::string& error) {
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  const std::vector<std::string_view> tokens = split(line);
  // A comment needs '#' at the start of the first word; split never yields an empty word, so
  // front() is safe.
  if (tokens.empty() || tokens[0].front() == '#') {
    return true;
  }
  const std::string_view command = tokens[0];
  const std::size_t arguments = tokens.size() - 1;
  // The lambdas capture error, command and tokens by reference; wrong_count and bad return false
  // so a branch can return their result directly.
  auto wrong_count = [&](const char* expected) {
    error = "'" + std::string(command) + "' takes " + expected;
    return false;
  };
  auto bad = [&](std::string_view token, const char* what) {
    error = "'" + std::string(token) + "' is not " + what;
    return false;
  };
  // values needs a slot per argument; every branch checks the count first, and no numeric command
  // takes more than the two slots values has.
  auto numbers = [&](double* values) {
    for (std::size_t i = 0; i < arguments; ++i) {
      if (!parse_number(tokens[i + 1], values[i])) {
        return bad(tokens[i + 1], "a number");
      }
    }
    return true;
  };

  // Shared scratch for the numeric branches; altitude, units and var use only values[0].
  double values[2] = {};
  if (command == "position") {
    if (arguments != 2) {
      return wrong_count("LAT LON");
    }
    if (!numbers(values)) {
      return false;
    }
    host_.set_var(HostVar::latitude, emulator::latitude_var(values[0]));
    host_.set_var(HostVar::longitude, emulator::longitude_var(values[1]));
  } else if (command == "altitude" || command == "units") {
    if (arguments != 1) {
      return wrong_count(command == "units" ? "N" : "M");
    }
    if (!numbers(values)) {
      return false;
    }
    host_.set_var(command == "units" ? HostVar::units : HostVar::altitude, values[0]);
  } else if (command == "wind") {
    if (arguments != 2) {
      return wrong_count("KNOTS DEGREES");
    }
    if (!numbers(values)) {
      return false;
    }
    host_.set_var(HostVar::wind_speed, values[0]);
    host_.set_var(HostVar::wind_direction, values[1]);
  } else if (command == "var") {
    if (arguments != 2) {
      return wrong_count("ID VALUE");
    }
    std::int64_t id = 0;
    // Parsing into int64 before the range test lets 3000000000 be reported as a bad id instead of
    // being narrowed.
    if (!parse_integer(tokens[1], id) || id < INT32_MIN || id > INT32_MAX) {
      return bad(tokens[1], "a variable id");
    }
    if (!parse_number(tokens[2], values[0])) {
      return bad(tokens[2], "a number");
    }
    host_.set_var(static_cast<int>(id), values[0]);
  } else if (command == "press") {
    emulator::Button button{};
    if (arguments != 1) {
      return wrong_count("one of on, go, left, right, up, down");
    }
    if (!parse_button(tokens[1], button)) {
      return bad(tokens[1], "a button (on, go, left, right, up, down)");
    }
    host_.press(button);
  } else if (command == "click") {
    if (arguments != 2) {
      return wrong_count("X Y");
    }
    std::int64_t x = 0;
    std::int64_t y = 0;
    // Each coordinate must fit int32; nothing here bounds it to the face.
    if (!parse_integer(tokens[1], x) || x < INT32_MIN || x > INT32_MAX) {
      return bad(tokens[1], "a pixel position");
    }
    if (!parse_integer(tokens[2], y) || y < INT32_MIN || y > INT32_MAX) {
      return bad(tokens[2], "a pixel position");
    }
    host_.click(static_cast<int>(x), static_cast<int>(y));
  } else if (command == "frame") {
    // No argument means one frame; "frame 0" runs none, and these frames leave the clock alone.
    std::int64_t count = 1;
    if (arguments > 1) {
      return wrong_count("at most a frame count");
    }
    if (arguments == 1 && !parse_count(tokens[1], count)) {
      return bad(tokens[1], "a frame count");
    }
    for (std::int64_t i = 0; i < count; ++i) {
      host_.frame();
    }
  } else if (command == "advance" || command == "wait") {
    std::int64_t milliseconds = 0;
    if (arguments != 1) {
      return wrong_count("MS");
    }
    if (!parse_count(tokens[1], milliseconds)) {
      return bad(tokens[1], "a count of milliseconds");
    }
    // advance moves only the clock. wait alternates clock steps of at most frame_ms_ with frames,
    // so with 55 ms frames 'wait 120' gives steps of 55, 55 and 10 and three frames.
    if (command == "advance") {
      advance(milliseconds);
    } else {
      while (milliseconds > 0) {
        const std::int64_t step = milliseconds < frame_ms_ ? milliseconds : frame_ms_;
        advance(step);
        milliseconds -= step;
        host_.frame();
      }
    }
  } else if (command == "generate" || command == "show" || command == "files") {
    if (arguments != 0) {
      return wrong_count("no arguments");
    }
    if (command == "generate") {
      // Only show and files append to out; generate hands 0 to the host and prints nothing.
      host_.generate(0);
    } else if (command == "show") {
      out += show();
    } else {
      out += files();
    }
  } else {
    // Any other first word, including one differing only in case, is unknown.
    error = "unknown command '" + std::string(command) + "'";
    return false;
  }
  return true;
}

}  // namespace kolvex::sim
