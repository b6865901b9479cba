/*
 * Turns scenario text into calls on a panel host. run_line strips a trailing carriage return,
 * splits the line on spaces and tabs, and looks the first word up in a table that maps command
 * names to member handlers. Each handler receives a Line holding the arguments plus references to
 * the caller's output and error strings. It checks the argument count before parsing any argument,
 * and only then sets host variables, presses, clicks, runs frames or moves the clock. The player
 * keeps a 64-bit millisecond total and hands the host a wrapping 32-bit clock after every step,
 * while show and files only read state and append text.
 */
#include "tools/emulator/scenario_player.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/file_names.h"

namespace kolvex::emulator {
namespace {

// The whole token must be consumed, so "12px" and "" fail; from_chars takes a leading '-' but not
// '+', and a value beyond the int64 range fails through the error status rather than wrapping.
bool parse_integer(std::string_view token, std::int64_t& value) {
  const char* end = token.data() + token.size();
  const auto [stop, status] = std::from_chars(token.data(), end, value);
  return status == std::errc() && stop == end;
}

// Milliseconds or a frame count: a whole number, not negative, below 2^31.
bool parse_count(std::string_view token, std::int64_t& value) {
  // Example: "0" and "2147483647" pass, while "-1" and "2147483648" parse as integers but fail the
  // range test.
  return parse_integer(token, value) && value >= 0 && value <= 0x7fffffff;
}

// Exact, case-sensitive match against the six names; button is written only on a match, so on
// failure the caller's value stays as it was.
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

// The escaping turns an embedded quote into \", so a text can never end its quoted field early.
std::string in_quotes(std::string_view bytes) {
  return "\"" + escape(bytes) + "\"";
}

// Binary mode keeps every byte, carriage returns included; a file that cannot be opened prints as
// NAME=missing, and an empty one as NAME="".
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

// Runs of spaces and tabs separate words and never yield empty tokens, while other bytes, a
// carriage return inside the line among them, stay part of a word. Example: "  press\tgo " gives
// "press" and "go". The views point into line, so they live only as long as its storage.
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

// from_chars reads the same way in every locale; "inf" and "nan" parse but fail isfinite, and
// "1e999" fails through the out-of-range status, so only finite values reach the host.
bool parse_number(std::string_view token, double& value) {
  const char* end = token.data() + token.size();
  const auto [stop, status] = std::from_chars(token.data(), end, value);
  return status == std::errc() && stop == end && std::isfinite(value);
}

// The quote, backslash, \n and \r cases come before the range test, so a line feed prints as \n
// and not \x0a. Other bytes below 0x20 or above 0x7e get two lowercase hex digits: tab gives \x09,
// byte 0xe9 gives \xe9, and hex holds those four characters plus the terminating null.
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

// An icon shows its current frame number; any other element, and a slot with no element, shows its
// text quoted and escaped, so spaces inside a text cannot be mistaken for the separators between
// name=value pairs.
std::string ScenarioPlayer::show() const {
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

// The kMaxFileName line comes first, then the kTargetFileName line; both files are read from the
// current working folder at call time.
std::string ScenarioPlayer::files() {
  return file_line(kMaxFileName) + file_line(kTargetFileName);
}

// Example: a total of 4294967301 ms reaches the host as 5, and 2147483648 ms as -2147483648, while
// clock_ms_ itself keeps counting in 64 bits.
void ScenarioPlayer::advance(std::int64_t milliseconds) {
  clock_ms_ += milliseconds;
  // The module's clock is a 32-bit count that wraps.
  host_.set_clock(static_cast<std::int32_t>(static_cast<std::uint32_t>(clock_ms_)));
}

// One scenario line's words, and the error of a line that does not parse.
struct ScenarioPlayer::Line {
  std::string_view command;
  std::vector<std::string_view> words;  // the arguments
  // out and error refer to run_line's caller strings, so handlers append output and set errors
  // directly there; a Line and its string_views into the line text last only for that call.
  std::string& out;
  std::string& error;

  // Returns false so a handler can end with return line.wrong_count(...); the message names the
  // command and its usage, e.g. 'wind' takes KNOTS DEGREES.
  bool wrong_count(const char* expected) const {
    error = "'" + std::string(command) + "' takes " + expected;
    return false;
  }
  bool bad(std::string_view token, const char* what) const {
    error = "'" + std::string(token) + "' is not " + what;
    return false;
  }
  // Every argument a number; false, with the error, at the first that is not.
  bool numbers(double* values) const {
    // values needs one slot per argument, which is why every caller checks the argument count
    // first; slots before a failing argument are already written.
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (!parse_number(words[i], values[i])) {
        return bad(words[i], "a number");
      }
    }
    return true;
  }
  // The argument a pixel position or variable id: a whole number in the int range.
  bool int_argument(std::size_t i, std::int32_t& value, const char* what) const {
    std::int64_t whole = 0;
    // Parsing into int64 first lets a number such as 3000000000 be reported as the wrong kind of
    // argument instead of being narrowed.
    if (!parse_integer(words[i], whole) || whole < INT32_MIN || whole > INT32_MAX) {
      return bad(words[i], what);
    }
    value = static_cast<std::int32_t>(whole);
    return true;
  }
};

bool ScenarioPlayer::set_position(const Line& line) {
  double values[2] = {};
  // The count is checked before parsing, so 'position 1' reports the usage whatever its word is.
  if (line.words.size() != 2) {
    return line.wrong_count("LAT LON");
  }
  if (!line.numbers(values)) {
    return false;
  }
  // Latitude and longitude pass through latitude_var and longitude_var before set_var, whereas
  // altitude, units and wind values reach the host unchanged.
  host_.set_var(HostVar::latitude, emulator::latitude_var(values[0]));
  host_.set_var(HostVar::longitude, emulator::longitude_var(values[1]));
  return true;
}

bool ScenarioPlayer::set_altitude_or_units(const Line& line) {
  // One handler serves both commands; the command word picks both the usage text and the host
  // variable.
  const bool units = line.command == "units";
  double value = 0;
  if (line.words.size() != 1) {
    return line.wrong_count(units ? "N" : "M");
  }
  if (!line.numbers(&value)) {
    return false;
  }
  host_.set_var(units ? HostVar::units : HostVar::altitude, value);
  return true;
}

bool ScenarioPlayer::set_wind(const Line& line) {
  double values[2] = {};
  if (line.words.size() != 2) {
    return line.wrong_count("KNOTS DEGREES");
  }
  if (!line.numbers(values)) {
    return false;
  }
  host_.set_var(HostVar::wind_speed, values[0]);
  host_.set_var(HostVar::wind_direction, values[1]);
  return true;
}

bool ScenarioPlayer::set_variable(const Line& line) {
  std::int32_t id = 0;
  double value = 0;
  if (line.words.size() != 2) {
    return line.wrong_count("ID VALUE");
  }
  // Any id in the int32 range is accepted, not only the HostVar ones, and the value must be a
  // finite number.
  if (!line.int_argument(0, id, "a variable id")) {
    return false;
  }
  if (!parse_number(line.words[1], value)) {
    return line.bad(line.words[1], "a number");
  }
  host_.set_var(id, value);
  return true;
}

bool ScenarioPlayer::press(const Line& line) {
  emulator::Button button{};
  if (line.words.size() != 1) {
    return line.wrong_count("one of on, go, left, right, up, down");
  }
  if (!parse_button(line.words[0], button)) {
    return line.bad(line.words[0], "a button (on, go, left, right, up, down)");
  }
  host_.press(button);
  return true;
}

bool ScenarioPlayer::click(const Line& line) {
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (line.words.size() != 2) {
    return line.wrong_count("X Y");
  }
  if (!line.int_argument(0, x, "a pixel position") ||
      !line.int_argument(1, y, "a pixel position")) {
    return false;
  }
  // Any int32 pair is passed on; nothing here bounds it to the face.
  host_.click(x, y);
  return true;
}

bool ScenarioPlayer::frames(const Line& line) {
  // With no argument one frame runs; "frame 0" runs none, and parse_count caps the count at
  // 2147483647. These frames do not move the clock.
  std::int64_t count = 1;
  if (line.words.size() > 1) {
    return line.wrong_count("at most a frame count");
  }
  if (line.words.size() == 1 && !parse_count(line.words[0], count)) {
    return line.bad(line.words[0], "a frame count");
  }
  for (std::int64_t i = 0; i < count; ++i) {
    host_.frame();
  }
  return true;
}

bool ScenarioPlayer::pass_time(const Line& line) {
  std::int64_t milliseconds = 0;
  if (line.words.size() != 1) {
    return line.wrong_count("MS");
  }
  if (!parse_count(line.words[0], milliseconds)) {
    return line.bad(line.words[0], "a count of milliseconds");
  }
  // advance only moves the clock; nothing runs until a later frame.
  if (line.command == "advance") {
    advance(milliseconds);
    return true;
  }
  // wait interleaves clock steps of at most frame_ms_ with frames: with 55 ms frames, 'wait 120'
  // advances 55, 55 and 10, running a frame after each, three in all, while 'wait 0' runs none.
  while (milliseconds > 0) {
    const std::int64_t step = milliseconds < frame_ms_ ? milliseconds : frame_ms_;
    advance(step);
    milliseconds -= step;
    host_.frame();
  }
  return true;
}

bool ScenarioPlayer::report(const Line& line) {
  if (!line.words.empty()) {
    return line.wrong_count("no arguments");
  }
  // generate hands 0 to the host and prints nothing; only show and files append to out.
  if (line.command == "generate") {
    host_.generate(0);
  } else if (line.command == "show") {
    line.out += show();
  } else {
    line.out += files();
  }
  return true;
}

bool ScenarioPlayer::run_line(std::string_view text, std::string& out, std::string& error) {
  // Dropping one trailing carriage return lets files with CRLF line ends parse like LF files.
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);
  }
  const std::vector<std::string_view> tokens = split(text);
  // Only a first word starting with '#' marks a comment; a later '#' is an ordinary argument, so
  // 'frame 2 # note' fails the count check. split yields no empty words, so front() is safe.
  if (tokens.empty() || tokens[0].front() == '#') {
    return true;
  }
  const Line line{tokens[0], {tokens.begin() + 1, tokens.end()}, out, error};
  using Handler = bool (ScenarioPlayer::*)(const Line&);
  // Searched in table order, first match wins; altitude and units, advance and wait, and generate,
  // show and files share handlers that branch on line.command.
  static constexpr std::pair<std::string_view, Handler> kCommands[] = {
      {"position", &ScenarioPlayer::set_position},
      {"altitude", &ScenarioPlayer::set_altitude_or_units},
      {"units", &ScenarioPlayer::set_altitude_or_units},
      {"wind", &ScenarioPlayer::set_wind},
      {"var", &ScenarioPlayer::set_variable},
      {"press", &ScenarioPlayer::press},
      {"click", &ScenarioPlayer::click},
      {"frame", &ScenarioPlayer::frames},
      {"advance", &ScenarioPlayer::pass_time},
      {"wait", &ScenarioPlayer::pass_time},
      {"generate", &ScenarioPlayer::report},
      {"show", &ScenarioPlayer::report},
      {"files", &ScenarioPlayer::report},
  };
  for (const auto& [name, handler] : kCommands) {
    if (line.command == name) {
      return (this->*handler)(line);
    }
  }
  // Reached when no name matches, including a command that differs only in case.
  error = "unknown command '" + std::string(line.command) + "'";
  return false;
}

}  // namespace kolvex::emulator
