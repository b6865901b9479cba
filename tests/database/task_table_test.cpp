/*
 * Tests the task table that loading builds from task lines, and the two lookups find_task_point
 * and find_task_leg that read it into the navigator's task point index, the gauge's second line
 * and the distance readout. Each test loads a file through the fixture, sets the task letter,
 * point number and units, calls a lookup and checks what it wrote. The index 42 and the text
 * "before" are preset so that an output a lookup leaves alone stays visible. The cases cover file
 * order, codes compared by four characters, keys and legs cut to their widths, unknown turnpoints
 * and reloading.
 */
#include "database/task_table.h"
#include "cycle/navigator_operations.h"

#include <gtest/gtest.h>

#include <string>

#include "core/navigator_state.h"
#include "database/turnpoint_store.h"
#include "gauge/face.h"
#include "host/services.h"
#include "selection/pick_lists.h"
#include "tests/database/database_fixture.h"

namespace kolvex {
namespace {

using testing::DatabaseTest;
using testing::tp_line;

// Three turnpoints, then task A through them with legs 0, 12.5 and 30 km.
std::string three_turnpoints() {
  // The three points lie on one meridian ten minutes apart; the trailing numbers are the record
  // indexes the lookups return.
  return tp_line("001", "00:10.000N", "000:00.000E", "T", "Alpha") +   // 0
         tp_line("002", "00:20.000N", "000:00.000E", "T", "Bravo") +   // 1
         tp_line("003", "00:30.000N", "000:00.000E", "T", "Charlie");  // 2
}
// A0 to A2 name turnpoints 001 to 003 in order, so point number n leads to record n.
std::string three_point_task() {
  return three_turnpoints() + tp_line("A0", "001", "0", "", "") +
         tp_line("A1", "002", "12.5", "", "") + tp_line("A2", "003", "30", "", "");
}

class TaskTableTest : public DatabaseTest {
 protected:
  // Reads back whatever a lookup last wrote to the second line.
  std::string second_line_text() const { return std::string(element_text(second_line)); }
};

TEST_F(TaskTableTest, CollectsTaskLinesInFileOrder) {
  load(tp_line("001", "a", "b", "T", "Alpha") + tp_line("B0", "002 xy", " 7.25 km", "", "") +
       tp_line("101", "a", "b", "T", "Plain") +
       tp_line("J12", "001", "1234567890", "T", "Task TP"));
  // Task lines are records like every other line.
  EXPECT_EQ(navigator.record_count, 4);
  // Alpha, Plain and Task TP have kind T; B0's empty kind keeps it off the alphabetic list, while
  // J12 is both a task line and a listed turnpoint.
  EXPECT_EQ(navigator.alphabetic_count, 3);
  const TaskEntry& b0 = task_table.entries[0];
  // Codes are padded to four characters, and the turnpoint "002 xy" is cut to them.
  EXPECT_EQ(b0.task_code.view(), "B0  ");
  EXPECT_EQ(b0.turnpoint_code.view(), "002 ");
  // A leg keeps seven characters, so " 7.25 km" loses its last one.
  EXPECT_EQ(b0.leg_distance.view(), " 7.25 k");
  const TaskEntry& j12 = task_table.entries[1];
  EXPECT_EQ(j12.task_code.view(), "J12 ");
  EXPECT_EQ(j12.turnpoint_code.view(), "001 ");
  EXPECT_EQ(j12.leg_distance.view(), "1234567");
  // The entry after the last task line holds only zeros.
  EXPECT_EQ(task_table.entries[2].task_code.view(), "0000");
  EXPECT_EQ(task_table.entries[2].turnpoint_code.view(), "0000");
  EXPECT_EQ(task_table.entries[2].leg_distance.view(), "000000");
}

TEST_F(TaskTableTest, LegLookupShowsThePreviousPointAndItsLeg) {
  load(three_point_task());
  struct Case {
    int units;
    int number;
    const char* name;
    const char* leg;
    int index;
  } cases[] = {
      {1, 0, "Alpha       ", "  0.0", 0}, {1, 1, "Alpha       ", "  0.0", 0},
      {1, 2, "Bravo       ", " 12.5", 1}, {1, 3, "Charlie     ", " 30.0", 2},
      {1, 4, "", "", kNoTaskPoint},       {2, 3, "Charlie     ", " 30.0", 2},
      {0, 0, "Alpha       ", "  0.0", 0}, {0, 2, "Bravo       ", "  6.7", 1},
      {0, 3, "Charlie     ", " 16.2", 2}, {0, 4, "", "", kNoTaskPoint},
  };
  for (const Case& c : cases) {
    navigator.units = c.units;
    navigator.task_point_number = c.number;
    navigator.task_point_index = 42;
    write_element_text(second_line, "before");
    readouts.distance_text.assign("before");
    find_task_leg(second_line);
    EXPECT_EQ(second_line_text(), c.name) << c.units << " " << c.number;
    EXPECT_EQ(readouts.distance_text.view(), c.leg) << c.units << " " << c.number;
    EXPECT_EQ(navigator.task_point_index, c.index) << c.units << " " << c.number;
  }
}

TEST_F(TaskTableTest, PointLookupMatchesTheFirstCodeContainingTheKey) {
  // The extra A10 and second A1 lines come after the task, so the first A1 line still wins for
  // number 1.
  load(three_point_task() + tp_line("A10", "003", "5", "", "") + tp_line("A1", "002", "5", "", ""));
  struct Case {
    int letter;
    int number;
    int index;
  } cases[] = {
      {0, 0, 0},
      {0, 1, 1},  // A1 comes before A10 in this file
      {0, 2, 2},
      {0, 3, kNoTaskPoint},
      {1, 0, kNoTaskPoint},  // no task B
      {-1, 0, kNoTaskPoint},
      {10, 0, kNoTaskPoint},
  };
  for (const Case& c : cases) {
    navigator.task_letter = c.letter;
    navigator.task_point_number = c.number;
    navigator.task_point_index = 42;
    write_element_text(second_line, "before");
    find_task_point(second_line);
    EXPECT_EQ(navigator.task_point_index, c.index) << c.letter << " " << c.number;
    // Only a found point writes the second line.
    const std::string shown =
        c.index == kNoTaskPoint ? "before" : std::string(record(c.index).name.view());
    EXPECT_EQ(second_line_text(), shown) << c.letter << " " << c.number;
  }

  // An A10 line before the A1 line is found for A1.
  load(three_turnpoints() + tp_line("A10", "003", "5", "", "") + tp_line("A1", "002", "5", "", ""));
  navigator.task_letter = 0;
  navigator.task_point_number = 1;
  find_task_point(second_line);
  // A10 contains the key A1 and comes first, so its turnpoint 003, record 2, is taken.
  EXPECT_EQ(navigator.task_point_index, 2);
  EXPECT_EQ(second_line_text(), "Charlie     ");
}

TEST_F(TaskTableTest, TurnpointCodesCompareByFourCharacters) {
  load(tp_line("1", "00:10.000N", "000:00.000E", "T", "One") +         // 0: "1   "
       tp_line(" 1", "00:10.000N", "000:00.000E", "T", "Space one") +  // 1: " 1  "
       tp_line("1", "00:10.000N", "000:00.000E", "T", "One again") +   // 2: same code as 0
       tp_line("C0", "1", "0", "", "") + tp_line("C1", " 1", "0", "", "") +
       tp_line("C2", "1   xy", "0", "", "") + tp_line("C3", "1xy", "0", "", ""));
  navigator.task_letter = 2;
  // C2's "1   xy" is cut to "1   " and matches record 0, the first of the two records with that
  // code; C3's "1xy " matches none.
  const int expected[] = {0, 1, 0, kNoTaskPoint};
  // Starting from 1 makes the number 0 case, which must give 0, show a real change.
  navigator.task_point_index = 1;
  for (int number = 0; number < 4; ++number) {
    navigator.task_point_number = number;
    find_task_point(second_line);
    EXPECT_EQ(navigator.task_point_index, expected[number]) << number;
  }
}

TEST_F(TaskTableTest, ATaskLineNamingNoRecordStopsTheLookup) {
  load(tp_line("001", "00:10.000N", "000:00.000E", "T", "Alpha") +
       tp_line("D0", "999", "8.5", "", "") + tp_line("D1", "001", "3", "", "") +
       tp_line("D2", "998", "4", "", ""));
  navigator.units = 1;
  navigator.task_letter = 3;

  // The table's first entry: nothing was passed over, so the index and line stay.
  navigator.task_point_index = 42;
  write_element_text(second_line, "before");
  navigator.task_point_number = 0;
  find_task_point(second_line);
  EXPECT_EQ(navigator.task_point_index, 42);
  EXPECT_EQ(second_line_text(), "before");
  find_task_leg(second_line);
  EXPECT_EQ(navigator.task_point_index, 42);
  EXPECT_EQ(second_line_text(), "before");
  // The first entry's leg is shown even though its turnpoint 999 has no record.
  EXPECT_EQ(readouts.distance_text.view(), "  8.5");

  // Entries passed over on the way: 999, and the leg lookup has emptied the line.
  navigator.task_point_number = 2;
  find_task_point(second_line);
  EXPECT_EQ(navigator.task_point_index, kNoTaskPoint);
  EXPECT_EQ(second_line_text(), "before");
  navigator.task_point_number = 3;
  find_task_leg(second_line);
  EXPECT_EQ(navigator.task_point_index, kNoTaskPoint);
  EXPECT_EQ(second_line_text(), "");
  // The leg comes from D2's entry, its 4 shown with one decimal.
  EXPECT_EQ(readouts.distance_text.view(), "  4.0");
}

TEST_F(TaskTableTest, LegTextsAreCutToTheirBuffers) {
  struct Case {
    const char* field;
    const char* shown;
  } cases[] = {
      {"100000", "100000."},  // 100000.0 does not fit the 7 characters
      {"99999.9", "99999.9"}, {" 12.5km", " 12.5"}, {"abc", "  0.0"},
      {"", "  0.0"},          {"-3", " -3.0"},
  };
  navigator.task_letter = 0;
  navigator.task_point_number = 0;
  // Each case reloads a one-point task so the leg field alone decides the readout: right-aligned
  // in five characters with one decimal where it fits, 0.0 for text that is no number.
  for (const Case& c : cases) {
    load(tp_line("001", "a", "b", "T", "Alpha") + tp_line("A0", "001", c.field, "", ""));
    navigator.units = 1;
    find_task_leg(second_line);
    EXPECT_EQ(readouts.distance_text.view(), c.shown) << c.field;
  }
}

TEST_F(TaskTableTest, TheTableHoldsTheFirstHundredTaskLines) {
  std::string content = tp_line("001", "a", "b", "T", "Alpha");
  // Only line A10 names the loaded turnpoint 001; every other line names 002, which no record has.
  for (int i = 0; i < 120; ++i) {
    content += tp_line("A" + std::to_string(i), i == 10 ? "001" : "002", "1", "", "");
  }
  load(content);
  // A99 in the last entry shows the table filled in file order; lines A100 to A119 find no room.
  EXPECT_EQ(task_table.entries[99].task_code.view(), "A99 ");
  navigator.task_letter = 0;
  // A point number of three digits makes a key of four characters, cut to "A10".
  for (int number : {10, 100, 105}) {
    navigator.task_point_number = number;
    find_task_point(second_line);
    EXPECT_EQ(navigator.task_point_index, 0) << number;
  }
  // A11 is in the table, but its turnpoint has no record, so the index is set to kNoTaskPoint
  // rather than left at 42.
  navigator.task_point_number = 110;  // "A11": found, but turnpoint 002 is not loaded
  navigator.task_point_index = 42;
  find_task_point(second_line);
  EXPECT_EQ(navigator.task_point_index, kNoTaskPoint);
}

TEST_F(TaskTableTest, ATaskDroppedFromTheFileIsGoneAfterReload) {
  const std::string points = tp_line("001", "a", "b", "T", "Alpha");
  load(points + tp_line("A0", "001", "0", "", "") + tp_line("B0", "001", "0", "", ""));
  navigator.task_letter = 1;
  navigator.task_point_number = 0;
  find_task_point(second_line);
  EXPECT_EQ(navigator.task_point_index, 0);

  // Reloading without B0 must not leave task B's entry from the first load behind.
  load(points + tp_line("A0", "001", "0", "", ""));
  find_task_point(second_line);
  EXPECT_EQ(navigator.task_point_index, kNoTaskPoint);
  // The leg lookup for the vanished task empties both the second line and the distance readout.
  find_task_leg(second_line);
  EXPECT_EQ(navigator.task_point_index, kNoTaskPoint);
  EXPECT_EQ(second_line_text(), "");
  EXPECT_EQ(readouts.distance_text.view(), "");
}

}  // namespace
}  // namespace kolvex
