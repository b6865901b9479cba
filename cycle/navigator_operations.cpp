/*
 * Brings what the database, pick lists and navigation layers compute into the shared navigator
 * state: each operation calls one computing function, copies its result into navigator fields and
 * hands texts to the readouts. Some rely on others' writes: update_position_readouts stores the
 * units that solve_selected_target and find_task_leg format with, and load_turnpoints_from stores
 * the record count before the task table is built from it. find_task_point and find_task_leg share
 * show_task_point, which changes nothing when no loaded record matched.
 */
#include "cycle/navigator_operations.h"

#include <algorithm>

#include "core/navigator_state.h"
#include "core/state_values.h"
#include "core/units.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "host/services.h"
#include "navigation/companion_files.h"
#include "navigation/readouts.h"
#include "navigation/target_solution.h"
#include "selection/pick_lists.h"

namespace kolvex {
namespace {

// The task point a lookup found: its name into the line and its index into the state.
void show_task_point(const TaskLookup& found, ELEMENT_STRING& line) {
  // A record_index of -1 leaves both the line and task_point_index as they were, so a kNoTaskPoint
  // set by the caller stays.
  if (found.record_index >= 0) {
    write_element_text(line, turnpoint_store.records[found.record_index].name.view());
    navigator.task_point_index = found.record_index;
  }
}

}  // namespace

void load_turnpoints() {
  load_turnpoints_from(kTurnpointFileName);
}

void load_turnpoints_from(const char* file_name) {
  // The count is stored first because build_task_table reads it through loaded_record_count, which
  // clamps it to 0..kStoreCapacity.
  navigator.record_count = read_turnpoint_file(file_name, turnpoint_store);
  build_alphabetic_list();
  build_task_table();
}

void build_alphabetic_list() {
  navigator.alphabetic_count = fill_alphabetic_list();
}

void build_distance_list() {
  update_position_readouts();
  const DistanceListBuild build = fill_distance_list(navigator.page);
  // A negative last_member leaves the selection, bearing and target distance from before.
  if (build.last_member >= 0) {
    select_record(build.last_member);
    // solve_selected_target writes target_distance_km itself; the next line replaces it with the
    // distance the list build measured.
    navigator.bearing_to_target = solve_selected_target();
    navigator.target_distance_km = build.last_distance_km;
  }
  // The index of the last entry shown: 3 members give 2, more than kListCapacity give
  // kListCapacity - 1, none give -1.
  navigator.distance_last = std::min(build.member_count, kListCapacity) - 1;
}

void update_position_readouts() {
  const AircraftReading reading = read_aircraft();
  navigator.aircraft_lat_min = reading.position.lat_min;
  navigator.aircraft_lon_min = reading.position.lon_min;
  navigator.units = reading.units;
  show_position_readouts(reading);
}

double solve_selected_target() {
  const TargetSolution solution = solve_shown_record();
  navigator.target_distance_km = solution.distance_km;
  show_target_solution(solution, navigator.units);
  return solution.bearing_deg;
}

void solve_target_record() {
  const TargetRecordSolution target = solve_record_at(navigator.target_index);
  navigator.target_record_lon_min = target.position.lon_min;
  navigator.target_record_lat_min = target.position.lat_min;
  navigator.target_record_distance_km = target.solution.distance_km;
  navigator.target_record_bearing = target.solution.bearing_deg;
}

void write_companion_files() {
  solve_target_record();
  rewrite_companion_files();
}

double update_track() {
  // The previous fix is the position update_cycle saved at the last tick, and elapsed_s the whole
  // seconds since then.
  const TrackSolution track =
      measure_track({navigator.prev_lat_min, navigator.prev_lon_min},
                    {navigator.aircraft_lat_min, navigator.aircraft_lon_min}, navigator.elapsed_s);
  navigator.track = track.track_deg;
  navigator.fix_distance = track.fix_distance_km;
  navigator.ground_speed = track.ground_speed_kmh;
  show_track(navigator.track);
  return navigator.track;
}

void update_steering() {
  navigator.steer_frame = steering_frame(navigator.track, navigator.bearing_to_target);
}

void find_task_point(ELEMENT_STRING& line) {
  const TaskLookup found =
      look_up_task_point(instrument_tasks(), navigator.task_letter, navigator.task_point_number);
  // Passing any other entry first resets the index; only a matched record in show_task_point sets
  // it again.
  if (found.passed_other_points) {
    navigator.task_point_index = kNoTaskPoint;
  }
  show_task_point(found, line);
}

void find_task_leg(ELEMENT_STRING& line) {
  const TaskLookup found =
      look_up_task_leg(instrument_tasks(), navigator.task_letter, navigator.task_point_number);
  if (found.passed_other_points) {
    navigator.task_point_index = kNoTaskPoint;
    // Blanked before the match test, so a lookup that then finds nothing leaves the line and
    // distance empty.
    write_element_text(line, "");
    readouts.distance_text.clear();
  }
  if (!found.found) {
    return;
  }
  double leg = found.leg_km;
  // A 50 km leg shows as " 27.0" in nautical miles (50 / 1.852 = 26.998).
  if (navigator.units == kUnitsNauticalMilesFeetKnots) {
    leg /= kKmPerNauticalMile;
  }
  readouts.distance_text.assign_format("%5.1f", leg);
  show_task_point(found, line);
}

}  // namespace kolvex
