// The task table: the task lines of the turnpoint file, looked up point by point.
//
// Reads: the store, navigator.record_count (or the store and count given). Writes: the table
// (or the table given). The lookups return what they
// found; find_task_point and find_task_leg (cycle/navigator_operations.h) show it.
#pragma once

#include "core/fixed_text.h"
#include "core/state_values.h"
#include "database/turnpoint_store.h"

namespace kolvex {

constexpr int kTaskTableCapacity = 100;
inline constexpr const char* kTaskLetters = "ABCDEFGHIJ";
constexpr int kTaskLetterCount = 10;

struct TaskEntry {
  FixedText<8> task_code{"0000"};
  FixedText<8> turnpoint_code{"0000"};
  // The leg field's first 7 characters: enough for the number at its start.
  FixedText<8> leg_distance{"000000"};
};

struct TaskTable {
  TaskEntry entries[kTaskTableCapacity];
};

extern TaskTable task_table;

// Whether a record is a task line: its code holds a task letter A to J.
bool is_task_line(const TurnpointRecord& record);

// Collects the task lines of a store's first `count` records into a table, in file order; the
// first 100 fit the table.
void fill_task_table(TaskTable& table, const TurnpointStore& store, int count);

// The instrument's task table from its loaded records.
void build_task_table();

// A table and the records its turnpoint codes are looked up in.
struct TaskSource {
  const TaskTable& table;
  const TurnpointStore& store;
  int count;
};

// The instrument's task table and loaded records.
TaskSource instrument_tasks();

// What a lookup met in the table, in order: entries of other tasks or points
// (passed_other_points, also when nothing matched), then the first entry with the key (found),
// its place in the table (entry_index), its leg in km as the file gives it, and the first
// loaded record with its turnpoint code (record_index, -1 for none).
struct TaskLookup {
  bool passed_other_points;
  bool found;
  int entry_index;
  double leg_km;
  int record_index;
};

// Point `point_number` of task `letter` (0 to 9 for A to J).
TaskLookup look_up_task_point(const TaskSource& source, int letter, int point_number);

// Point `point_number` - 1 (point 0 when the number is 0), with its leg; the leg of point 1 is 0.
TaskLookup look_up_task_leg(const TaskSource& source, int letter, int point_number);

// Tests only: the table as the module loads it.
void reset_task_table_for_tests();

}  // namespace kolvex
