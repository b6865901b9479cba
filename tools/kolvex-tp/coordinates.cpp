/*
 * Reads latitude and longitude fields of a turnpoint file strictly, as their writer meant them,
 * and writes coordinates in the instrument's "DD:MM.mmmH" form. read_coordinate_field trims and
 * compacts the field and strips a trailing hemisphere letter. read_written then parses degrees,
 * minutes and seconds, branching to read_point_after_degrees or read_minutes_and_seconds, and
 * signed_by_hemisphere applies the sign. The meaning is then compared with the instrument's own
 * reading of the stored text. Errors go into problem and warnings into remark; a reading that
 * returns a problem always has its remark cleared. coordinate_text rounds minutes to thousandths
 * and hands them to coordinate_text_exact.
 */
#include "tools/kolvex-tp/coordinates.h"

#include <cmath>
#include <cstdlib>

#include "core/format.h"
#include "navigation/target_solution.h"

namespace kolvex::tp {
namespace {

// Two readings closer than half a thousandth of a minute are taken as the same, since the
// instrument's text carries thousandths.
constexpr double kSameReadingMinutes = 0.0005;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Counts the run of digits starting at from. The count is zero when from is at or past the end.
std::size_t count_digits(std::string_view text, std::size_t from) {
  std::size_t n = 0;
  while (from + n < text.size() && is_digit(text[from + n])) {
    ++n;
  }
  return n;
}

// Gives the digits as a whole number: "052" gives 52, and an empty view gives 0.
double number_of(std::string_view digits) {
  double value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
  }
  return value;
}

// Gives the digits read after a decimal point: "5" gives 0.5 and "567" gives 0.567.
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

// Splits thousandths of a minute into degrees, minutes and thousandths. 3130500 gives 52 degrees
// (3120000), 10 minutes and 500, so the text is "52:10.500N". A negative value gives S or W, and
// zero gives N or E.
std::string coordinate_text_exact(std::int64_t thousandths, Axis axis) {
  const bool latitude = axis == Axis::latitude;
  const char hemisphere = thousandths < 0 ? (latitude ? 'S' : 'W') : (latitude ? 'N' : 'E');
  const std::int64_t whole = std::llabs(thousandths);
  const int degrees = static_cast<int>(whole / 60000);
  const int minutes = static_cast<int>(whole % 60000 / 1000);
  const int fraction = static_cast<int>(whole % 1000);
  // coordinate_text passes at most about 1e12 thousandths, so degrees need at most eight digits
  // and the text fits in 32 bytes.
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
  // Keeps minutes * 1000 well inside the range llround can return.
  if (!std::isfinite(minutes) || std::fabs(minutes) > 1e9) {
    return "(no position)";
  }
  return coordinate_text_exact(std::llround(minutes * 1000.0), axis);
}

namespace {

// How an axis is written and named in the messages.
struct AxisForm {
  bool latitude;
  // The instrument wants two degree digits for latitude and three for longitude, with leading
  // zeros.
  std::size_t degree_digits;
  std::string what;
  // Two accepted forms joined by " or ". read_point_after_degrees quotes only the part before the
  // first space.
  std::string example;
  char positive;
  char negative;
};

AxisForm form_of(Axis axis) {
  const bool latitude = axis == Axis::latitude;
  return {latitude,
          latitude ? 2u : 3u,
          latitude ? "latitude" : "longitude",
          latitude ? "52:10.500N or 52:10:30N" : "005:34.567E or 005:34:34E",
          latitude ? 'N' : 'E',
          latitude ? 'S' : 'W'};
}

// What a field's text says: degrees, minutes and seconds as written, and why the form is not
// one the instrument reads (empty when it is).
struct WrittenCoordinate {
  double degrees = 0;
  double minutes = 0;
  double seconds = 0;
  // Tells written seconds apart from no seconds. Only written seconds get the 60-seconds check and
  // the mismatch reason about seconds.
  bool has_seconds = false;
  std::string problem;
};

// Decimal degrees, or degrees and minutes run together, after the degree digits.
void read_point_after_degrees(std::string_view body, std::size_t degree_count,
                              std::string_view field, const AxisForm& form,
                              const std::string& not_read, WrittenCoordinate& written) {
  // The body must be exactly degree digits, a point and digits. Anything after that is a form that
  // is not read.
  const std::size_t fraction = count_digits(body, degree_count + 1);
  if (degree_count + 1 + fraction != body.size()) {
    written.problem = not_read;
  } else if (degree_count == form.degree_digits + 2) {
    written.degrees = number_of(body.substr(0, form.degree_digits));
    written.minutes = number_of(body.substr(form.degree_digits, 2)) +
                      fraction_of(body.substr(degree_count + 1, fraction));
    written.problem = "degrees and minutes need a separator: write " + form.what + " " +
                      in_quotes(field) + " as " + form.example.substr(0, form.example.find(' '));
  } else {
    // Any other count, such as "52.175", is taken as decimal degrees.
    written.problem = "decimal degrees are not read: write the " + form.what +
                      " as degrees, a colon and minutes (" + form.example + ")";
  }
}

// A separator and two digits of minutes, then decimals or a separator and two digits of
// seconds (with decimals of their own).
void read_minutes_and_seconds(std::string_view body, std::size_t degree_count,
                              std::string_view field, const AxisForm& form,
                              const std::string& not_read, WrittenCoordinate& written) {
  // The separator at degree_count is any character that is not a digit, letter, sign or point, for
  // example ':' as in "52:10:30".
  const std::size_t minute_at = degree_count + 1;
  const std::size_t minute_count = count_digits(body, minute_at);
  std::size_t at = minute_at + minute_count;
  written.minutes = number_of(body.substr(minute_at, minute_count));
  if (minute_count != 2) {
    written.problem = "minutes need two digits in " + form.what + " " + in_quotes(field) + " (" +
                      form.example + ")";
  } else if (at < body.size() && body[at] == '.') {
    const std::size_t fraction = count_digits(body, at + 1);
    written.minutes += fraction_of(body.substr(at + 1, fraction));
    at += 1 + fraction;
  } else if (at < body.size()) {
    const std::size_t second_count = count_digits(body, at + 1);
    written.seconds = number_of(body.substr(at + 1, second_count));
    written.has_seconds = true;
    // Reading goes on after this problem so that at still moves past the seconds. The later checks
    // only fill an empty problem.
    if (second_count != 2) {
      written.problem = "seconds need two digits in " + form.what + " " + in_quotes(field);
    }
    at += 1 + second_count;
    if (at < body.size() && body[at] == '.') {
      const std::size_t fraction = count_digits(body, at + 1);
      written.seconds += fraction_of(body.substr(at + 1, fraction));
      at += 1 + fraction;
    }
  }
  // Leftover text such as the 'x' in "52:10.5x" makes the whole field unreadable.
  if (written.problem.empty() && at != body.size()) {
    written.problem = not_read;
  }
  // The degree-digit count is checked last, so "5:10.500" is reported for its degrees only when
  // the rest of its form is readable.
  if (written.problem.empty() && degree_count != form.degree_digits) {
    written.problem = form.what + " degrees need " + std::string(form.latitude ? "two" : "three") +
                      " digits, with leading zeros (" + form.example + ")";
  }
}

// Degrees, then a separator and minutes, read from the body (the field without spaces and
// hemisphere letter); a form the instrument does not read is said in problem.
WrittenCoordinate read_written(std::string_view body, std::string_view field,
                               const AxisForm& form) {
  // not_read is built once and shared by every branch that cannot make sense of the text.
  WrittenCoordinate written;
  const std::string not_read = form.what + " " + in_quotes(field) +
                               " is not in a form the instrument reads (" + form.example + ")";
  const std::size_t degree_count = count_digits(body, 0);
  written.degrees = number_of(body.substr(0, degree_count));
  // A body of digits only, such as "5210", or one starting with a non-digit, such as "N52", is not
  // read.
  if (degree_count == body.size() || degree_count == 0) {
    written.problem = not_read;
  } else if (body[degree_count] == '.') {
    read_point_after_degrees(body, degree_count, field, form, not_read, written);
  } else if (is_letter(body[degree_count]) || body[degree_count] == '-' ||
             body[degree_count] == '+') {
    written.problem = not_read;
  } else {
    read_minutes_and_seconds(body, degree_count, field, form, not_read, written);
  }
  if (!written.problem.empty()) {
    return written;
  }
  // Range checks run only on a form that was otherwise read. "89:60.000" fails on minutes, and
  // "90:00.001" fails on degrees because it comes to 90.0000167.
  if (written.minutes >= 60) {
    written.problem = form.what + " " + in_quotes(field) + " has 60 or more minutes";
  } else if (written.has_seconds && written.seconds >= 60) {
    written.problem = form.what + " " + in_quotes(field) + " has 60 or more seconds";
  } else if (written.degrees + written.minutes / 60 + written.seconds / 3600 >
             (form.latitude ? 90.0 : 180.0)) {
    written.problem = form.what + " " + in_quotes(field) + " is beyond " +
                      (form.latitude ? "90" : "180") + " degrees";
  }
  return written;
}

// The sign the hemisphere letter gives; a letter that is not one goes into problem, a small
// southern or western letter into remark.
double signed_by_hemisphere(char hemisphere, double magnitude, std::string_view field,
                            const AxisForm& form, std::string& problem, std::string& remark) {
  // Zero means the compacted field had no trailing letter.
  if (hemisphere == 0) {
    problem = form.what + " " + in_quotes(field) + " has no hemisphere letter (" + form.positive +
              " or " + form.negative + ")";
  } else if (hemisphere == form.negative) {
    return -magnitude;
  } else if (hemisphere == form.positive + ('a' - 'A')) {
    problem = "lower-case hemisphere letter in " + form.what + " " + in_quotes(field) +
              ": only a capital " + form.positive + " counts";
  } else if (hemisphere == form.negative + ('a' - 'A')) {
    remark = "lower-case hemisphere letter in " + form.what + " " + in_quotes(field) + ": write " +
             form.negative;
    return -magnitude;
  } else if (hemisphere != form.positive) {
    problem = "'" + std::string(1, hemisphere) + "' is not a hemisphere letter of a " + form.what +
              " (" + form.positive + " or " + form.negative + ")";
  }
  return magnitude;
}

}  // namespace

CoordinateReading read_coordinate_field(std::string_view field, std::string_view stored,
                                        Axis axis) {
  const AxisForm form = form_of(axis);
  // The instrument's reading is taken first so that every message, including "no latitude", can
  // say what the instrument reads.
  const double instrument =
      form.latitude ? read_latitude_minutes(stored) : read_longitude_minutes(stored);
  const std::string instrument_reads = "the instrument reads " + coordinate_text(instrument, axis);

  CoordinateReading reading;
  std::string_view text = field;
  // Only trailing spaces are trimmed. Inner and leading spaces are dropped for parsing below, but
  // they are noted in spaces.
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  if (text.empty()) {
    reading.problem = "no " + form.what + " (" + instrument_reads + ")";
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
  // Only the last character can be the hemisphere letter.
  if (is_letter(body.back())) {
    hemisphere = body.back();
    body.remove_suffix(1);
  }
  const WrittenCoordinate written = read_written(body, field, form);
  std::string problem = written.problem;
  // 52 degrees 10 minutes 30 seconds gives 3120 + 10 + 0.5 = 3130.5 minutes. The value is used
  // only when no problem was found.
  double meant = 60 * written.degrees + written.minutes + written.seconds / 60;
  if (problem.empty()) {
    meant = signed_by_hemisphere(hemisphere, meant, field, form, problem, reading.remark);
  }
  // Any problem clears the remark, so an error never comes with a warning.
  if (!problem.empty()) {
    reading.problem = problem + "; " + instrument_reads;
    reading.remark.clear();
    return reading;
  }
  reading.understood = true;
  reading.minutes = meant;
  // A mismatch is an error, but understood and minutes stay set to what the writer meant.
  if (std::fabs(instrument - meant) > kSameReadingMinutes) {
    // The first reason that applies is given: first a field longer than 12 characters, then inner
    // spaces, then seconds.
    const std::string why = field.size() > 12     ? " (the field is cut to 12 characters)"
                            : spaces              ? " (spaces inside the field)"
                            : written.has_seconds ? " (seconds with a decimal point)"
                                                  : "";
    reading.problem = form.what + " " + in_quotes(field) + " means " +
                      coordinate_text(meant, axis) + " but " + instrument_reads + why;
    reading.remark.clear();
  } else if (spaces && reading.remark.empty()) {
    reading.remark = "spaces inside " + form.what + " " + in_quotes(field);
  }
  return reading;
}

}  // namespace kolvex::tp
