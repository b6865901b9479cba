/*
 * Wraps the instrument's own loader, task lookup and flat-earth distance so the tool measures
 * exactly as the gauge does. load_as_instrument must run first: the record overload indexes
 * turnpoint_store directly, and instrument_task_point reads the task table that loading fills.
 */
#include "tools/kolvex-tp/instrument_view.h"

#include "core/fixed_text.h"
#include "core/flat_earth.h"
#include "cycle/navigator_operations.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "navigation/target_solution.h"

namespace kolvex::tp {

void load_as_instrument(const std::string& path) {
  load_turnpoints_from(path.c_str());
}

double instrument_distance_km(std::string_view from_latitude, std::string_view from_longitude,
                              std::string_view to_latitude, std::string_view to_longitude) {
  const GroundPosition from{read_latitude_minutes(from_latitude),
                            read_longitude_minutes(from_longitude)};
  // The target's texts as the shown record holds them: twelve characters each.
  FixedText<16> latitude;
  FixedText<16> longitude;
  // Left-aligned in twelve characters: a shorter text is padded with spaces and a longer one is
  // cut after the twelfth, so the target is read as the record would hold it.
  latitude.assign_format("%-12.12s", to_latitude);
  longitude.assign_format("%-12.12s", to_longitude);
  return flat_earth(from, read_shown_position(latitude, longitude)).distance_km;
}

// Both indices must lie within the records the last load produced.
double instrument_distance_km(int from_record, int to_record) {
  const TurnpointRecord& from = turnpoint_store.records[from_record];
  const TurnpointRecord& to = turnpoint_store.records[to_record];
  return instrument_distance_km(from.latitude, from.longitude, to.latitude, to.longitude);
}

int instrument_task_point(int letter, int number, int* entry_found) {
  const TaskLookup found = look_up_task_point(instrument_tasks(), letter, number);
  if (entry_found != nullptr) {
    *entry_found = found.found ? found.entry_index : -1;
  }
  return found.record_index;
}

}  // namespace kolvex::tp
