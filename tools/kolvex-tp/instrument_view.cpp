#include "tools/kolvex-tp/instrument_view.h"

#include "core/navigator_state.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "navigation/target_solution.h"
#include "selection/pick_lists.h"

namespace kolvex::tp {
namespace {

// Keeps the navigator's state, the readout texts and the shown record across a measurement.
class SavedState {
 public:
  SavedState() : navigator_(navigator), readouts_(readouts), target_fields_(target_fields) {}
  ~SavedState() {
    navigator = navigator_;
    readouts = readouts_;
    target_fields = target_fields_;
  }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  NavigatorState navigator_;
  ReadoutTexts readouts_;
  TargetFields target_fields_;
};

}  // namespace

void load_as_instrument(const std::string& path) {
  load_turnpoints_from(path.c_str());
}

double instrument_distance_km(std::string_view from_latitude, std::string_view from_longitude,
                              std::string_view to_latitude, std::string_view to_longitude) {
  const SavedState saved;
  navigator.aircraft_lat_min = read_latitude_minutes(from_latitude);
  navigator.aircraft_lon_min = read_longitude_minutes(from_longitude);
  target_fields.latitude.assign_format("%-12.12s", to_latitude);
  target_fields.longitude.assign_format("%-12.12s", to_longitude);
  solve_selected_target();
  return navigator.target_distance_km;
}

double instrument_distance_km(int from_record, int to_record) {
  const TurnpointRecord& from = turnpoint_store.records[from_record];
  const TurnpointRecord& to = turnpoint_store.records[to_record];
  return instrument_distance_km(from.latitude, from.longitude, to.latitude, to.longitude);
}

int instrument_task_point(int letter, int number, int* entry_found) {
  if (entry_found != nullptr) {
    *entry_found = -1;
  }
  if (letter < 0 || letter >= kTaskLetterCount) {
    return -1;
  }
  FixedText<4> key;
  key.assign(std::string_view(kTaskLetters + letter, 1));
  key.append_format("%1d", number);
  for (int i = 0; i < kTaskTableCapacity; ++i) {
    const TaskEntry& entry = task_table.entries[i];
    if (!entry.task_code.contains(key.view())) {
      continue;
    }
    if (entry_found != nullptr) {
      *entry_found = i;
    }
    const int count = loaded_record_count();
    for (int index = 0; index < count; ++index) {
      if (turnpoint_store.records[index].code == entry.turnpoint_code.view()) {
        return index;
      }
    }
    return -1;
  }
  return -1;
}

}  // namespace kolvex::tp
