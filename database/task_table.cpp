#include "database/task_table.h"

#include <climits>
#include <string_view>

#include "core/letter_set.h"
#include "core/read_number.h"
#include "database/turnpoint_store.h"

namespace kolvex {

TaskTable task_table;

namespace {

// A task letter and a point number, such as "A0" or "A10"; a longer key is cut to 3
// characters.
using TaskKey = FixedText<4>;

constexpr LetterSet kTaskLetterSet{kTaskLetters};

// False when `letter` names no task: then no entry matches.
bool compose_key(TaskKey& key, int letter, int point_number) {
  if (letter < 0 || letter >= kTaskLetterCount) {
    return false;
  }
  key.assign(std::string_view(kTaskLetters + letter, 1));
  key.append_format("%1d", point_number);
  return true;
}

bool entry_matches(const TaskEntry& entry, bool key_valid, const TaskKey& key) {
  return key_valid && entry.task_code.contains(key.view());
}

// The first of the store's `count` records whose code is the entry's turnpoint code, or -1.
int record_with_code(const TaskEntry& entry, const TurnpointStore& store, int count) {
  for (int index = 0; index < count; ++index) {
    if (store.records[index].code == entry.turnpoint_code.view()) {
      return index;
    }
  }
  return -1;
}

// The first entry with the key of `point` in task `letter`; what came before it is told by
// passed_other_points.
TaskLookup look_up(const TaskSource& source, int letter, int point) {
  TaskKey key;
  const bool key_valid = compose_key(key, letter, point);
  TaskLookup found{false, false, -1, 0.0, -1};
  for (int i = 0; i < kTaskTableCapacity; ++i) {
    const TaskEntry& entry = source.table.entries[i];
    if (!entry_matches(entry, key_valid, key)) {
      found.passed_other_points = true;
      continue;
    }
    found.found = true;
    found.entry_index = i;
    found.leg_km = read_number(entry.leg_distance.view());
    found.record_index = record_with_code(entry, source.store, source.count);
    return found;
  }
  return found;
}

}  // namespace

bool is_task_line(const TurnpointRecord& record) {
  return kTaskLetterSet.any_in(record.code);
}

void fill_task_table(TaskTable& table, const TurnpointStore& store, int count) {
  table = TaskTable{};
  int q = 0;
  for (int index = 0; index < count && q < kTaskTableCapacity; ++index) {
    const TurnpointRecord& record = store.records[index];
    if (!is_task_line(record)) {
      continue;
    }
    TaskEntry& entry = table.entries[q];
    // A task line keeps its turnpoint code in the latitude slot and its leg in the longitude's.
    entry.task_code.assign(record.code);
    entry.turnpoint_code.assign(record.latitude.view().substr(0, kCodeWidth));
    entry.leg_distance.assign(record.longitude);
    ++q;
  }
}

void build_task_table() {
  fill_task_table(task_table, turnpoint_store, loaded_record_count());
}

TaskSource instrument_tasks() {
  return {task_table, turnpoint_store, loaded_record_count()};
}

TaskLookup look_up_task_point(const TaskSource& source, int letter, int point_number) {
  TaskLookup found = look_up(source, letter, point_number);
  found.leg_km = 0.0;
  return found;
}

TaskLookup look_up_task_leg(const TaskSource& source, int letter, int point_number) {
  // INT_MIN has no predecessor; its key, cut to 3 characters, is the same either way.
  const int point =
      point_number == 0 ? 0 : (point_number == INT_MIN ? point_number : point_number - 1);
  TaskLookup found = look_up(source, letter, point);
  if (point_number == 1) {
    found.leg_km = 0.0;
  }
  return found;
}

void reset_task_table_for_tests() {
  task_table = TaskTable{};
}

}  // namespace kolvex
