// The instrument's whole mutable state: one static record of numbers and one of readout texts.
// Both take their initial values when the module is loaded and keep them while it stays
// loaded; the module never resets either as a whole (tests may, between cases).
#pragma once

#include "core/fixed_text.h"
#include "core/state_values.h"

namespace kolvex {

// Who writes each field: the button handlers (interface/buttons), the page text callbacks
// (interface/page_text), the update cycle (cycle/update_cycle), the operations of
// cycle/navigator_operations, and the generate routine (gauge/face). No other code writes here.
struct NavigatorState {
  // Operating state (pages and buttons).
  int power_on = 0;            // buttons
  int page = kNavigationPage;  // buttons
  int cursor = 0;              // buttons
  int units = 0;               // host units setting: update_position_readouts
  // Turnpoint database and selection.
  int record_count = 0;       // load_turnpoints
  int alphabetic_count = 0;   // load_turnpoints, build_alphabetic_list
  int distance_last = 0;      // build_distance_list
  int target_index = 0;       // buttons
  int last_point_index = 0;   // buttons
  int alphabetic_pick = 0;    // buttons
  int distance_pick = 0;      // buttons, the update cycle
  int on_task = 0;            // buttons
  int task_letter = 0;        // buttons
  int task_point_number = 0;  // buttons
  int task_point_index = 0;   // find_task_point, find_task_leg, buttons

  // Timing, proximity and stopwatch: the update cycle, and the generate routine's reset.
  int tick_period_s = 2;
  int tick_clock_ms = 0;
  int now_clock_ms = 0;
  double elapsed_s = 0;
  double prev_lat_min = 0;
  double prev_lon_min = 0;
  double close_radius_km = 2.0;
  double arrival_radius_km = 0.5;
  int proximity = kTargetAway;
  int previous_proximity = kTargetAway;
  int stopwatch_running = 0;
  int stopwatch_armed = 1;
  int stopwatch_point = 0;

  // Aircraft and solution. The shown record is the one in target_fields; the target is the
  // record at target_index (the companion files' record).
  double aircraft_lat_min = 0;           // update_position_readouts
  double aircraft_lon_min = 0;           // update_position_readouts
  double target_distance_km = 0;         // to the shown record: solve_selected_target,
                                         // build_distance_list
  double bearing_to_target = 0;          // to the shown record: the update cycle,
                                         // build_distance_list
  double fix_distance = 0;               // update_track
  double track = 0;                      // update_track
  double ground_speed = 0;               // update_track
  double target_record_lat_min = 0;      // solve_target_record
  double target_record_lon_min = 0;      // solve_target_record
  double target_record_distance_km = 0;  // solve_target_record
  double target_record_bearing = 0;      // solve_target_record

  // Display state.
  int steer_frame = 5;  // update_steering, page text
  int label_frame = 0;  // page text
};

// Texts shared between the computations and the display.
struct ReadoutTexts {
  // Position, altitude and wind readouts.
  FixedText<16> latitude_text{" 00:00.00 N"};
  FixedText<16> longitude_text{"000:00.00 E"};
  FixedText<16> altitude_text{"alt: 0000"};
  FixedText<8> wind_speed_text{"0000"};
  FixedText<8> wind_direction_text{"0000"};
  FixedText<8> degrees_text{"000"};    // scratch while a position text is composed
  FixedText<8> minutes_text{"00000"};  // scratch while a position text is composed
  // Target solution.
  FixedText<8> distance_text{"000.0"};
  FixedText<8> bearing_text{"000"};
  FixedText<8> track_text{"000"};
  // Work buffer of the page text.
  FixedText<16> scratch_text{"123456789012"};
};

extern NavigatorState navigator;
extern ReadoutTexts readouts;

// Tests only: puts both records back to their load-time contents.
void reset_state_for_tests();

}  // namespace kolvex
