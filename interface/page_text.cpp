/*
 * Fills the face's text elements and picks the icon frames from the navigator state whenever the
 * host calls an element's callback. first_line_callback drives the work: it runs update_cycle and
 * then composes the current page. Composing writes the first line through the shared scratch
 * buffer, sometimes writes the second line, and clears the readout texts the page does not show.
 * The other callbacks read what that left in navigator, readouts and target_fields. While the
 * power is off, every callback writes empty text or returns frame 0.
 */
#include "interface/page_text.h"

#include <cstddef>
#include <string_view>

#include "core/navigator_state.h"
#include "core/state_values.h"
#include "cycle/update_cycle.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "host/floating_point.h"
#include "host/services.h"
#include "interface/display_elements.h"

namespace kolvex {
namespace {

constexpr double kFastestShownSpeed = 999.0;  // km/h

// Readouts that a page blanks, combined with |.
enum Blank : unsigned {
  kBearing = 1U << 0U,
  kDistance = 1U << 1U,
  kTrack = 1U << 2U,
};

// A null source gives 0.0, so each string callback returns a value even without a module variable.
double source_value(const MODULE_VAR* source) {
  return source != nullptr ? source->var_value : 0.0;
}

bool is_on() {
  return navigator.power_on != 0;
}

// A task_letter outside kTaskLetters, negative included, shows '?' rather than reading past the
// letters.
char task_letter() {
  const std::string_view letters = kTaskLetters;
  const int letter = navigator.task_letter;
  return letter >= 0 && static_cast<std::size_t>(letter) < letters.size() ? letters[letter] : '?';
}

// The page readouts that stay empty on this page, even though a navigation tick rewrites them.
void blank_readouts(unsigned which) {
  if ((which & kBearing) != 0U) {
    readouts.bearing_text.clear();
  }
  if ((which & kDistance) != 0U) {
    readouts.distance_text.clear();
  }
  if ((which & kTrack) != 0U) {
    readouts.track_text.clear();
  }
}

void hide_steering_bar() {
  navigator.steer_frame = 0;
}

// Every line is put together in the scratch buffer, then copied into its element, which keeps
// as many characters as it shows.
FixedText<16>& scratch() {
  return readouts.scratch_text;
}
void show_first_line() {
  write_element_text(first_line, scratch());
}
void show_second_line() {
  write_element_text(second_line, scratch());
}

void compose_position_page() {
  // Cursor 1 picks longitude and cursor 2 altitude; any other cursor value, 0 or -1 included,
  // shows latitude.
  std::string_view value = readouts.latitude_text;
  if (navigator.cursor == 1) {
    scratch().assign("Longitude");
    value = readouts.longitude_text;
  } else if (navigator.cursor == 2) {
    scratch().assign("Altitude");
    value = readouts.altitude_text;
  } else {
    scratch().assign("Latitude");
  }
  show_first_line();
  write_element_text(second_line, value);
  blank_readouts(kBearing | kDistance | kTrack);
  hide_steering_bar();
}

void compose_wind_page() {
  // The wind page leaves the readouts and the steering bar as the navigation tick left them, and
  // second_line_callback gives it the target name.
  scratch().assign("Wind");
  scratch().append(readouts.wind_direction_text);
  scratch().append(readouts.wind_speed_text);
  show_first_line();
}

void compose_proximity_line() {
  const double distance = navigator.target_distance_km;
  // The tests run in order, so a distance inside both radii reads Arrival!. With an arrival radius
  // of 0.5 km and a close radius of 2 km, 1.2 km reads Close To and 3 km falls through to the task
  // or plain navigation text.
  if (distance < navigator.arrival_radius_km) {
    scratch().assign("Arrival!");
  } else if (distance < navigator.close_radius_km) {
    scratch().assign("Close To");
  } else if (navigator.on_task == 1) {
    scratch().assign("On Task TP:");
    // %1d has a minimum width of one, so point 3 appends 3 and point 12 appends 12.
    scratch().append_format("%1d", navigator.task_point_number);
  } else {
    scratch().assign("Navigate to");
  }
}

void compose_navigation_page() {
  // Cursor 1 shows the elevation, cursor -1 the record's note, and anything else the proximity
  // line; the second line stays the target name.
  if (navigator.cursor == 1) {
    scratch().assign("Elev  ");
    scratch().append(target_fields.elevation);
  } else if (navigator.cursor == -1) {
    scratch().assign(target_fields.note);
  } else {
    compose_proximity_line();
  }
  show_first_line();
}

void compose_task_point_page() {
  // A task point shows only while on_task is 1 and the index is not kNoTaskPoint. Otherwise the
  // page shows dashes, blanks every readout and hides the bar.
  if (navigator.on_task == 1 && navigator.task_point_index != kNoTaskPoint) {
    scratch().assign("Task TP:  ");
    scratch().append(task_letter());
    scratch().append_format("%1d", navigator.task_point_number);
    show_first_line();
    return;
  }
  scratch().assign("Task TP:  --");
  show_first_line();
  blank_readouts(kTrack | kBearing | kDistance);
  hide_steering_bar();
}

// A pick page: its title over the candidate's name.
void compose_pick_page(std::string_view title) {
  scratch().assign(title);
  show_first_line();
  blank_readouts(kTrack);
  hide_steering_bar();
}

void compose_task_selection_page() {
  // Any cursor other than 1 shows the two-line title and blanks every readout.
  if (navigator.cursor != 1) {
    scratch().assign("   Task     ");
    show_first_line();
    scratch().assign(" Selection  ");
    show_second_line();
    blank_readouts(kDistance | kBearing | kTrack);
  } else if (navigator.task_point_number > 0) {
    // Point number n shows point n - 1; its name is what the task lookup left in the line.
    scratch().assign("Turnpoint ");
    // For example, task_point_number 3 appends the task letter and then 2.
    scratch().append(task_letter());
    scratch().append_format("%1d", navigator.task_point_number - 1);
    show_first_line();
    blank_readouts(kBearing | kTrack);
  } else {
    // Point number 0 asks for a task instead, with its letter on the second line.
    scratch().assign("Select Task ");
    show_first_line();
    scratch().assign("     ");
    scratch().append(task_letter());
    show_second_line();
    blank_readouts(kBearing | kTrack);
  }
  hide_steering_bar();
}

// The declare and start pages: the chosen task over the question and its answer.
void compose_question_page(std::string_view no, std::string_view yes) {
  scratch().assign("   Task ");
  scratch().append(task_letter());
  show_first_line();
  // Cursor 1 answers yes; every other cursor value shows the no text.
  write_element_text(second_line, navigator.cursor == 1 ? yes : no);
  blank_readouts(kBearing | kTrack);
  hide_steering_bar();
}

void compose_page_text() {
  // Pages not listed leave the first line empty, and second_line_callback leaves the second line
  // as it was.
  switch (navigator.page) {
    case kPositionPage:
      compose_position_page();
      break;
    case kWindPage:
      compose_wind_page();
      break;
    case kNavigationPage:
      compose_navigation_page();
      break;
    case kLastPointPage:
      compose_pick_page("Last Point");
      break;
    case kTaskPointPage:
      compose_task_point_page();
      break;
    case kAlphabetPage:
      compose_pick_page("TP: Alphabet");
      break;
    case kTurnpointDistancePage:
      compose_pick_page("TP: Distance");
      break;
    case kLandingPlacePage:
      compose_pick_page("Landpoints");
      break;
    case kTaskSelectionPage:
      compose_task_selection_page();
      break;
    case kDeclarePage:
      compose_question_page("Declare? No ", "Declare? Yes");
      break;
    case kStartPage:
      compose_question_page("Start? No", "Start? Yes");
      break;
    default:
      write_element_text(first_line, "");
      break;
  }
}

}  // namespace

double KOLVEX_HOSTCALL first_line_callback(MODULE_VAR* source) {
  const FloatingPointGuard guard;
  // The navigation work runs here, before the page text, so each page reads this tick's values.
  update_cycle();
  if (is_on()) {
    compose_page_text();
  } else {
    write_element_text(first_line, "");
  }
  return source_value(source);
}

double KOLVEX_HOSTCALL second_line_callback(MODULE_VAR* source) {
  const FloatingPointGuard guard;
  if (!is_on()) {
    write_element_text(second_line, "");
    return source_value(source);
  }
  switch (navigator.page) {
    case kWindPage:
    case kNavigationPage:
    case kLastPointPage:
    case kAlphabetPage:
    case kTurnpointDistancePage:
    case kLandingPlacePage:
      write_element_text(second_line, target_fields.name);
      break;
    case kTaskPointPage:
      // Off task shows No Selection; on task with the index at kNoTaskPoint shows Task Ended.
      if (navigator.on_task == 0) {
        write_element_text(second_line, "No Selection");
      } else if (navigator.task_point_index != kNoTaskPoint) {
        write_element_text(second_line, target_fields.name);
      } else {
        write_element_text(second_line, "Task Ended");
      }
      break;
    default:  // the page text or the task lookups own the line here
      break;
  }
  return source_value(source);
}

double KOLVEX_HOSTCALL steer_icon_callback(MODULE_VAR*) {
  const FloatingPointGuard guard;
  // Frame 0 is the hidden bar, which hide_steering_bar sets on the position, pick, selection and
  // question pages.
  return is_on() ? navigator.steer_frame : 0;
}

double KOLVEX_HOSTCALL label_icon_callback(MODULE_VAR*) {
  const FloatingPointGuard guard;
  // label_frame is reset first so that it reads 0 while the power is off.
  navigator.label_frame = 0;
  if (!is_on()) {
    return 0;
  }
  navigator.label_frame = 1;  // Brg
  if (navigator.page == kNavigationPage && navigator.cursor == -1) {
    // The left readout shows the ground speed instead of the bearing.
    navigator.label_frame = 2;  // V
    // The readout holds three digits: a faster aircraft shows 999 rather than its first three.
    const double speed =
        navigator.ground_speed > kFastestShownSpeed ? kFastestShownSpeed : navigator.ground_speed;
    // %03.0f rounds and pads, so 87.6 km/h gives 088 and anything over 999 gives 999.
    // left_readout_callback then shows this text in place of the bearing.
    readouts.bearing_text.assign_format("%03.0f", speed);
  }
  return navigator.label_frame;
}

double KOLVEX_HOSTCALL left_readout_callback(MODULE_VAR* source) {
  const FloatingPointGuard guard;
  // This shows whatever bearing_text holds: the navigation tick's bearing, the ground speed
  // label_icon_callback wrote, or empty text where a page blanked it.
  write_element_text(left_readout, is_on() ? readouts.bearing_text.view() : std::string_view(""));
  return source_value(source);
}

double KOLVEX_HOSTCALL track_icon_callback(MODULE_VAR*) {
  const FloatingPointGuard guard;
  // Frame 1 while on and 0 while off; the distance and satellite icons follow the same rule.
  return is_on() ? 1 : 0;
}

double KOLVEX_HOSTCALL right_readout_callback(MODULE_VAR* source) {
  const FloatingPointGuard guard;
  write_element_text(right_readout, is_on() ? readouts.track_text.view() : std::string_view(""));
  return source_value(source);
}

double KOLVEX_HOSTCALL distance_icon_callback(MODULE_VAR*) {
  const FloatingPointGuard guard;
  return is_on() ? 1 : 0;
}

// The distance text is split by position: three characters of whole units, the point, the
// tenths digit. Only the solution's five-character layout can be split so.
double KOLVEX_HOSTCALL distance_readout_callback(MODULE_VAR* source) {
  const FloatingPointGuard guard;
  const std::string_view distance = readouts.distance_text;
  // For 123.4 this writes 123, then . and then 4. A value of 5.0, printed as "  5.0", gives "  5",
  // . and 0. show_target_solution caps the value at 999.9, so %5.1f stays at five characters; a
  // blanked readout or power off empties all three elements.
  if (is_on() && distance.size() == 5) {
    write_element_text(distance_readout, distance.substr(0, 3));
    write_element_text(distance_point, ".");
    write_element_text(distance_tenths, distance.substr(4, 1));
  } else {
    write_element_text(distance_readout, "");
    write_element_text(distance_point, "");
    write_element_text(distance_tenths, "");
  }
  return source_value(source);
}

double KOLVEX_HOSTCALL satellite_icon_callback(MODULE_VAR*) {
  const FloatingPointGuard guard;
  return is_on() ? 1 : 0;
}

}  // namespace kolvex
