#include "tools/kolvex-tp/coordinates.h"

#include <cmath>
#include <cstdlib>

#include "core/format.h"
#include "navigation/target_solution.h"

namespace kolvex::tp {
namespace {

constexpr double kSameReadingMinutes = 0.0005;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t n = 0;
  while (from + n < text.size() && is_digit(text[from + n])) {
    ++n;
  }
  return n;
}

double number_of(std::string_view digits) {
  double value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
  }
  return value;
}

double fraction_of(std::string_view digits) {
  double value = 0;
  double scale = 0.1;
  for (char c : digits) {
    value += (c - '0') * scale;
    scale /= 10;
  }
  return value;
}

std::string in_quotes(std::string_view text) {
  return "'" + std::string(text) + "'";
}

}  // namespace

std::string coordinate_text_exact(std::int64_t thousandths, Axis axis) {
  const bool latitude = axis == Axis::latitude;
  const char hemisphere = thousandths < 0 ? (latitude ? 'S' : 'W') : (latitude ? 'N' : 'E');
  const std::int64_t whole = std::llabs(thousandths);
  const int degrees = static_cast<int>(whole / 60000);
  const int minutes = static_cast<int>(whole % 60000 / 1000);
  const int fraction = static_cast<int>(whole % 1000);
  char text[32];
  std::size_t n = format_value(text, sizeof text, latitude ? "%02d" : "%03d", degrees);
  text[n++] = ':';
  n += format_value(text + n, sizeof text - n, "%02d", minutes);
  text[n++] = '.';
  n += format_value(text + n, sizeof text - n, "%03d", fraction);
  text[n++] = hemisphere;
  return std::string(text, n);
}

std::string coordinate_text(double minutes, Axis axis) {
  if (!std::isfinite(minutes) || std::fabs(minutes) > 1e9) {
    return "(no position)";
  }
  return coordinate_text_exact(std::llround(minutes * 1000.0), axis);
}

CoordinateReading read_coordinate_field(std::string_view field, std::string_view stored,
                                        Axis axis) {
  const bool latitude = axis == Axis::latitude;
  const std::size_t degree_digits = latitude ? 2 : 3;
  const std::string what = latitude ? "latitude" : "longitude";
  const std::string example = latitude ? "52:10.500N or 52:10:30N" : "005:34.567E or 005:34:34E";
  const char positive = latitude ? 'N' : 'E';
  const char negative = latitude ? 'S' : 'W';
  const double instrument =
      latitude ? read_latitude_minutes(stored) : read_longitude_minutes(stored);

  CoordinateReading reading;
  std::string_view text = field;
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  if (text.empty()) {
    reading.problem =
        "no " + what + " (the instrument reads " + coordinate_text(instrument, axis) + ")";
    return reading;
  }
  const bool spaces = text.find(' ') != std::string_view::npos;
  std::string compact;
  for (char c : text) {
    if (c != ' ') {
      compact += c;
    }
  }
  char hemisphere = 0;
  std::string_view body = compact;
  if (is_letter(body.back())) {
    hemisphere = body.back();
    body.remove_suffix(1);
  }
  const std::string not_read =
      what + " " + in_quotes(field) + " is not in a form the instrument reads (" + example + ")";

  // Degrees, then a separator and two digits of minutes, then decimals or a separator and two
  // digits of seconds.
  const std::size_t degree_count = count_digits(body, 0);
  double degrees = number_of(body.substr(0, degree_count));
  double minutes = 0;
  double seconds = 0;
  bool has_seconds = false;
  std::string form_problem;
  if (degree_count == body.size() || degree_count == 0) {
    form_problem = not_read;
  } else if (body[degree_count] == '.') {
    const std::size_t fraction = count_digits(body, degree_count + 1);
    if (degree_count + 1 + fraction != body.size()) {
      form_problem = not_read;
    } else if (degree_count == degree_digits + 2) {
      degrees = number_of(body.substr(0, degree_digits));
      minutes = number_of(body.substr(degree_digits, 2)) +
                fraction_of(body.substr(degree_count + 1, fraction));
      form_problem = "degrees and minutes need a separator: write " + what + " " +
                     in_quotes(field) + " as " + example.substr(0, example.find(' '));
    } else {
      form_problem = "decimal degrees are not read: write the " + what + " as degrees, a colon " +
                     "and minutes (" + example + ")";
    }
  } else if (is_letter(body[degree_count]) || body[degree_count] == '-' ||
             body[degree_count] == '+') {
    form_problem = not_read;
  } else {
    const std::size_t minute_at = degree_count + 1;
    const std::size_t minute_count = count_digits(body, minute_at);
    std::size_t at = minute_at + minute_count;
    minutes = number_of(body.substr(minute_at, minute_count));
    if (minute_count != 2) {
      form_problem =
          "minutes need two digits in " + what + " " + in_quotes(field) + " (" + example + ")";
    } else if (at < body.size() && body[at] == '.') {
      const std::size_t fraction = count_digits(body, at + 1);
      minutes += fraction_of(body.substr(at + 1, fraction));
      at += 1 + fraction;
    } else if (at < body.size()) {
      const std::size_t second_count = count_digits(body, at + 1);
      seconds = number_of(body.substr(at + 1, second_count));
      has_seconds = true;
      if (second_count != 2) {
        form_problem = "seconds need two digits in " + what + " " + in_quotes(field);
      }
      at += 1 + second_count;
      if (at < body.size() && body[at] == '.') {
        const std::size_t fraction = count_digits(body, at + 1);
        seconds += fraction_of(body.substr(at + 1, fraction));
        at += 1 + fraction;
      }
    }
    if (form_problem.empty() && at != body.size()) {
      form_problem = not_read;
    }
    if (form_problem.empty() && degree_count != degree_digits) {
      form_problem = what + " degrees need " + std::string(latitude ? "two" : "three") +
                     " digits, with leading zeros (" + example + ")";
    }
  }

  if (form_problem.empty()) {
    if (minutes >= 60) {
      form_problem = what + " " + in_quotes(field) + " has 60 or more minutes";
    } else if (has_seconds && seconds >= 60) {
      form_problem = what + " " + in_quotes(field) + " has 60 or more seconds";
    } else if (degrees + minutes / 60 + seconds / 3600 > (latitude ? 90.0 : 180.0)) {
      form_problem =
          what + " " + in_quotes(field) + " is beyond " + (latitude ? "90" : "180") + " degrees";
    }
  }
  const double magnitude = 60 * degrees + minutes + seconds / 60;
  double meant = magnitude;
  if (form_problem.empty()) {
    if (hemisphere == 0) {
      form_problem = what + " " + in_quotes(field) + " has no hemisphere letter (" + positive +
                     " or " + negative + ")";
    } else if (hemisphere == positive) {
    } else if (hemisphere == negative) {
      meant = -magnitude;
    } else if (hemisphere == positive + ('a' - 'A')) {
      form_problem = "lower-case hemisphere letter in " + what + " " + in_quotes(field) +
                     ": only a capital " + positive + " counts";
    } else if (hemisphere == negative + ('a' - 'A')) {
      meant = -magnitude;
      reading.remark = "lower-case hemisphere letter in " + what + " " + in_quotes(field) +
                       ": write " + negative;
    } else {
      form_problem = "'" + std::string(1, hemisphere) + "' is not a hemisphere letter of a " +
                     what + " (" + positive + " or " + negative + ")";
    }
  }

  const std::string instrument_reads = "the instrument reads " + coordinate_text(instrument, axis);
  if (!form_problem.empty()) {
    reading.problem = form_problem + "; " + instrument_reads;
    reading.remark.clear();
    return reading;
  }
  reading.understood = true;
  reading.minutes = meant;
  if (std::fabs(instrument - meant) > kSameReadingMinutes) {
    const std::string why = field.size() > 12 ? " (the field is cut to 12 characters)"
                            : spaces          ? " (spaces inside the field)"
                            : has_seconds     ? " (seconds with a decimal point)"
                                              : "";
    reading.problem = what + " " + in_quotes(field) + " means " + coordinate_text(meant, axis) +
                      " but " + instrument_reads + why;
    reading.remark.clear();
  } else if (spaces && reading.remark.empty()) {
    reading.remark = "spaces inside " + what + " " + in_quotes(field);
  }
  return reading;
}

}  // namespace kolvex::tp
