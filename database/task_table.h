// The task table: the task lines of the turnpoint file, looked up point by point.
//
// Reads: the store, navigator.task_letter, task_point_number, units, record_count. Writes: the
// table, navigator.task_point_index, the text line it is given and readouts.distance_text.
#pragma once

#include "core/fixed_text.h"
#include "core/state_values.h"
#include "host/panel.h"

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

// Collects the task lines of the loaded records, in file order; the first 100 fit the table.
void build_task_table();

// Looks up point task_point_number of task task_letter; its name goes into `line`.
void find_task_point(ELEMENT_STRING& line);

// Looks up point task_point_number - 1 (point 0 when the number is 0) and shows its leg; its
// name goes into `line`, which is blanked while the lookup passes other tasks' points.
void find_task_leg(ELEMENT_STRING& line);

// Tests only: the table as the module loads it.
void reset_task_table_for_tests();

}  // namespace kolvex
