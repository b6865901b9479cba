// The instrument's operations that bring what the database, the lists and the navigation
// compute into its state. With the update cycle itself and the face's callbacks and handlers,
// these are the only writers of NavigatorState; each is a thin step over a function of the layer
// below that computes and returns.
//
// Writes, besides the texts and lists the layers below write:
// - load_turnpoints: navigator.record_count, alphabetic_count;
// - build_distance_list: aircraft position and units (its position readouts), distance_last,
//   and, from the last record it sorted, target_distance_km and bearing_to_target;
// - update_position_readouts: aircraft_lat_min, aircraft_lon_min, units;
// - solve_selected_target: target_distance_km;
// - solve_target_record: target_record_lat_min, target_record_lon_min, target_record_distance_km,
//   target_record_bearing;
// - update_track: track, fix_distance, ground_speed;
// - update_steering: steer_frame;
// - find_task_point, find_task_leg: task_point_index, and the line they are given.
#pragma once

#include "host/panel.h"

namespace kolvex {

// Reads "KOL-VEX.dat" into the store, then builds the alphabetic list and the task table. A
// missing or unreadable file loads no record.
void load_turnpoints();
// The same from a file of any name: what the instrument would load from it.
void load_turnpoints_from(const char* file_name);

// Fills the alphabetic list from the loaded turnpoints.
void build_alphabetic_list();

// Rebuilds the distance list for the page on show (turnpoints on 24, landing places on 25) from
// a fresh reading of the aircraft's position. The last record sorted is left shown, with its
// solution in the state and the readouts.
void build_distance_list();

// Reads the aircraft's position, altitude and units setting and shows them.
void update_position_readouts();

// Distance and bearing to the shown record, into the state and the readouts; returns the
// bearing.
double solve_selected_target();

// Distance, bearing and position of the record at target_index.
void solve_target_record();

// Solves for the record at target_index and rewrites both companion files.
void write_companion_files();

// Track, distance flown and ground speed since the previous fix; returns the track.
double update_track();

// The steering bar's frame from track and bearing.
void update_steering();

// Looks up point task_point_number of task task_letter; its name goes into `line`.
void find_task_point(ELEMENT_STRING& line);

// Looks up point task_point_number - 1 (point 0 when the number is 0) and shows its leg; its
// name goes into `line`, which is blanked while the lookup passes other tasks' points.
void find_task_leg(ELEMENT_STRING& line);

}  // namespace kolvex
