// Distance and bearing to the shown record and to the record at target_index, track and ground
// speed, and the steering bar: computed from the positions given or read, and returned. The
// readout texts are put together from the results here; the instrument's state is written by
// the operations of cycle/navigator_operations.h.
//
// Reads: navigator.aircraft_lat_min, aircraft_lon_min; target_fields; the store. Writes:
// readouts.distance_text, bearing_text, track_text (show_target_solution, show_track).
#pragma once

#include <string_view>

#include "core/flat_earth.h"
#include "database/coordinates.h"
#include "database/turnpoint_store.h"

namespace kolvex {

struct TargetSolution {
  double distance_km;
  double bearing_deg;
};

// The solution to the record at an index, and that record's position.
struct TargetRecordSolution {
  GroundPosition position;
  FlatEarthSolution solution;
};

struct TrackSolution {
  double track_deg;
  double fix_distance_km;
  double ground_speed_kmh;
};

// The position the shown record's latitude and longitude texts name, and the distance and
// bearing from the aircraft to a position.
GroundPosition read_shown_position(std::string_view latitude, std::string_view longitude);
TargetSolution solve_to_position(GroundPosition position);

// From the aircraft to the shown record (the record in target_fields).
TargetSolution solve_shown_record();

// The distance readout (in the units setting's unit, capped at 999.9) and the bearing readout.
void show_target_solution(const TargetSolution& solution, int units);

// From the aircraft to the record at `index` (to latitude 0, longitude 0 for an index outside
// the store), its texts read as the companion files read them.
TargetRecordSolution solve_record_at(int index);

// Track, distance flown and ground speed from the previous fix to the current one.
TrackSolution measure_track(GroundPosition previous, GroundPosition current, double elapsed_s);

// The track readout.
void show_track(double track);

// The steering bar's frame (1 to 9, 5 centred) from track and bearing.
int steering_frame(double track, double bearing);

// The record at `index`, or nullptr when that index lies outside the store.
const TurnpointRecord* record_at(int index);

}  // namespace kolvex
