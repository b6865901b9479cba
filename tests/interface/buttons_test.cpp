/*
 * Drives the switched-on instrument through emulated button presses and checks the navigator
 * state, the chosen target and the two text lines that result. Each test writes the turnpoint
 * file, and switch_on presses ON so the instrument reads it. The tests then press buttons or set
 * navigator fields directly before pressing. The cases cover switching on and off, a table of
 * every page with every button, GO taking a candidate from a pick page, cursor bounds, and task
 * selection, declaring, starting and flying a task point by point. The helpers read lines through
 * a frame, so expected texts are what the last frame drew.
 */
#include "interface/buttons.h"

#include <gtest/gtest.h>

#include <string>

#include "core/navigator_state.h"
#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"
#include "tests/support/instrument.h"
#include "tools/emulator/panel_host.h"

namespace kolvex {
namespace {

using emulator::Button;
using testing::InstrumentTest;
using testing::kFirstLine;
using testing::kSecondLine;
using testing::write_file;

// Record 1 is the home point, so switching on must search for it. Task A runs from Alpha
// (record 2) over Bravo (record 0) to the home point (record 1).
constexpr const char* kTurnpoints =
    "002,52:10.000N,005:00.000E,20,T,Bravo Tower,Tall tower\n"
    "001,52:00.000N,005:00.000E,10,HT,Home Field,Club field\n"
    "003,52:20.000N,005:10.000E,30,T,Alpha Church,Old church\n"
    "004,52:05.000N,005:05.000E,1000F,L,Landing One,Grass strip\n"
    "A0,003,0,,,,\n"
    "A1,002,18.5,,,,\n"
    "A2,001,22.0,,,,\n"
    "C0,002,0,,,,\n";
// Record indices follow the line order of kTurnpoints, not the codes: Bravo (code 002) is record 0
// because its line comes first, and the task lines A0 to A2 name the codes 003, 002 and 001, that
// is Alpha, Bravo and Home.
constexpr int kBravo = 0;
constexpr int kHome = 1;
constexpr int kAlpha = 2;
constexpr int kLanding = 3;

class Buttons : public InstrumentTest {
 protected:
  // The file is written before ON because switch-on is when it is read; a test that rewrites it
  // takes effect only at the next switch-on.
  void switch_on(const char* file = kTurnpoints) {
    write_file("KOL-VEX.dat", file);
    host.press(Button::on);
  }
  // Each press goes through the host, as a click on the face would.
  void press(Button button, int times = 1) {
    for (int i = 0; i < times; ++i) {
      host.press(button);
    }
  }
  // The page's own texts, without a navigation tick (the clock stays where it was).
  std::string first() {
    // The frame is needed because the host text is only what the last frame wrote; second() draws
    // no frame, so call first() before second() to get a current second line.
    host.frame();
    return host.text(kFirstLine);
  }
  std::string second() { return host.text(kSecondLine); }
};

// Every field is set away from its switch-on value so the test can tell which ones switch-on
// resets (page, cursor, last point, both picks) and which it keeps (the task fields). Home Field
// is record 1, and its name shows padded to twelve characters.
TEST_F(Buttons, SwitchOnLoadsTheFileAndTargetsHome) {
  navigator.page = 23;
  navigator.cursor = 2;
  navigator.last_point_index = 3;
  navigator.alphabetic_pick = 2;
  navigator.distance_pick = 3;
  navigator.on_task = 1;
  navigator.task_letter = 4;
  navigator.task_point_number = 6;
  navigator.task_point_index = 5;
  switch_on();
  EXPECT_EQ(navigator.power_on, 1);
  EXPECT_EQ(navigator.page, 20);
  EXPECT_EQ(navigator.cursor, 0);
  EXPECT_EQ(navigator.record_count, 8);
  EXPECT_EQ(navigator.target_index, kHome);
  EXPECT_EQ(navigator.last_point_index, 0);
  EXPECT_EQ(navigator.alphabetic_pick, 0);
  EXPECT_EQ(navigator.distance_pick, 0);
  EXPECT_EQ(target_fields.name.view(), "Home Field  ");
  // The task state survives switching on.
  EXPECT_EQ(navigator.on_task, 1);
  EXPECT_EQ(navigator.task_letter, 4);
  EXPECT_EQ(navigator.task_point_number, 6);
  EXPECT_EQ(navigator.task_point_index, 5);
}

// Two lefts from page 20 reach page 18, where two downs move the cursor from 0 to 2. The second ON
// switches off but leaves page, cursor and last point as they were.
TEST_F(Buttons, OnTwiceSwitchesOffAndAThirdTimeResetsAndReloads) {
  switch_on();
  press(Button::left, 2);
  press(Button::down, 2);
  navigator.last_point_index = kAlpha;
  press(Button::on);
  EXPECT_EQ(navigator.power_on, 0);
  EXPECT_EQ(navigator.page, 18);
  EXPECT_EQ(navigator.cursor, 2);
  EXPECT_EQ(navigator.last_point_index, kAlpha);
  // Switched off, the buttons still move the pages, unseen.
  press(Button::right);
  EXPECT_EQ(navigator.page, 19);
  EXPECT_EQ(first(), "");

  // The file is read again at the next switch-on: now without a home point.
  write_file("KOL-VEX.dat", "002,52:10.000N,005:00.000E,20,T,Bravo Tower,Tall tower\n");
  // The third ON rereads the one-record file. With no home point the target falls to record 0, and
  // page, cursor and last point are reset.
  press(Button::on);
  EXPECT_EQ(navigator.power_on, 1);
  EXPECT_EQ(navigator.page, 20);
  EXPECT_EQ(navigator.cursor, 0);
  EXPECT_EQ(navigator.record_count, 1);
  EXPECT_EQ(navigator.target_index, 0);
  EXPECT_EQ(navigator.last_point_index, 0);
}

// Each handler must return the flags it was given, whatever their value.
TEST_F(Buttons, HandlersHandTheFlagsBack) {
  using Handler = std::uint32_t(KOLVEX_HOSTCALL*)(PIXPOINT*, std::uint32_t);
  for (Handler handler : {on_button_handler, go_button_handler, left_button_handler,
                          right_button_handler, up_button_handler, down_button_handler}) {
    PIXPOINT point{};
    EXPECT_EQ(handler(&point, 0x20200000U), 0x20200000U);
  }
}

// Every page with each button, from the state it sets out in; the task point number starts at
// 5 and shows the page 22 bookkeeping.
TEST_F(Buttons, EveryPageWithEveryButton) {
  // One row: the state set before the press, the button, and the expected page, cursor and task
  // point number.
  struct Case {
    int page, cursor;
    Button button;
    int to_page, to_cursor, point_number;
  } cases[] = {
      {18, 1, Button::left, 18, 0, 5},   {19, 0, Button::left, 18, 0, 5},
      {20, 1, Button::left, 19, 0, 5},   {21, 0, Button::left, 20, 0, 5},
      {22, 0, Button::left, 21, 0, 4},   {23, 2, Button::left, 22, 0, 6},
      {24, 1, Button::left, 23, 0, 5},   {25, 1, Button::left, 24, 0, 5},
      {26, 0, Button::left, 25, 0, 5},   {27, 1, Button::left, 26, 1, 5},
      {27, 0, Button::left, 26, 0, 5},   {28, 1, Button::left, 27, 1, 5},
      {28, 0, Button::left, 27, 0, 5},

      {18, 2, Button::right, 19, 0, 5},  {19, 0, Button::right, 20, 0, 5},
      {20, -1, Button::right, 21, 0, 5}, {21, 0, Button::right, 22, 0, 6},
      {22, 0, Button::right, 23, 0, 4},  {23, 2, Button::right, 24, 0, 5},
      {24, 1, Button::right, 25, 0, 5},  {25, 1, Button::right, 26, 0, 5},
      {26, 0, Button::right, 26, 0, 5},  {27, 1, Button::right, 27, 1, 5},
      {28, 1, Button::right, 28, 1, 5},

      {18, 2, Button::go, 20, 0, 5},     {19, 0, Button::go, 20, 0, 5},
      {20, -1, Button::go, 20, 0, 5},    {20, 1, Button::go, 20, 0, 5},
      {21, 0, Button::go, 20, 0, 5},     {22, 0, Button::go, 20, 0, 5},
      {23, 1, Button::go, 20, 0, 5},     {24, 1, Button::go, 20, 0, 5},
      {25, 1, Button::go, 20, 0, 5},     {26, 0, Button::go, 26, 1, 0},
      {26, 1, Button::go, 27, 0, 5},     {27, 0, Button::go, 20, 0, 5},
      {27, 1, Button::go, 28, 0, 5},     {28, 0, Button::go, 20, 0, 5},
      {28, 1, Button::go, 20, 0, 0},

      {18, 0, Button::up, 18, 0, 5},     {18, 2, Button::up, 18, 1, 5},
      {19, 0, Button::up, 19, 0, 5},     {20, 1, Button::up, 20, 0, 5},
      {20, 0, Button::up, 20, -1, 5},    {20, -1, Button::up, 20, 1, 5},
      {21, 0, Button::up, 21, 0, 5},     {22, 0, Button::up, 22, 0, 5},
      {26, 0, Button::up, 26, 0, 5},     {27, 1, Button::up, 27, 0, 5},
      {27, 0, Button::up, 27, 0, 5},     {28, 1, Button::up, 28, 0, 5},

      {18, 0, Button::down, 18, 1, 5},   {18, 2, Button::down, 18, 2, 5},
      {19, 0, Button::down, 19, 0, 5},   {20, -1, Button::down, 20, 0, 5},
      {20, 1, Button::down, 20, -1, 5},  {21, 0, Button::down, 21, 0, 5},
      {22, 0, Button::down, 22, 0, 5},   {26, 0, Button::down, 26, 0, 5},
      {27, 0, Button::down, 27, 1, 5},   {28, 0, Button::down, 28, 1, 5},
      {28, 1, Button::down, 28, 1, 5},
  };
  // One switch-on serves all the rows, because each row sets page, cursor, point number and letter
  // itself. The point number is reset to 5 so each row's change shows: entering page 22 from
  // either side gives 6, and leaving it either way gives 4. Page 20's cursor cycles 1, 0, -1
  // upward; page 18's stops at 0 and 2.
  switch_on();
  for (const Case& c : cases) {
    navigator.page = c.page;
    navigator.cursor = c.cursor;
    navigator.task_point_number = 5;
    navigator.task_letter = 0;
    press(c.button);
    // The message names the row, because one failing row would otherwise look like any other.
    const std::string where = "page " + std::to_string(c.page) + " cursor " +
                              std::to_string(c.cursor) + " button " +
                              std::to_string(static_cast<int>(c.button));
    EXPECT_EQ(navigator.page, c.to_page) << where;
    EXPECT_EQ(navigator.cursor, c.to_cursor) << where;
    EXPECT_EQ(navigator.task_point_number, c.point_number) << where;
  }
}

// GO on the position, wind and navigation pages only returns to page 20 with cursor 0. The marker
// name shows that no record is looked up or redrawn.
TEST_F(Buttons, GoOnTheNavigationPagesChangesOnlyTheCursor) {
  switch_on();
  navigator.last_point_index = kAlpha;
  for (int page : {18, 19, 20}) {
    for (int cursor : {-1, 0, 1, 2}) {
      // Cursor 2 exists only on page 18, so it is tried only there.
      if (page != 18 && cursor == 2) {
        continue;
      }
      navigator.page = page;
      navigator.cursor = cursor;
      target_fields.name.assign("Shown       ");
      press(Button::go);
      EXPECT_EQ(navigator.page, 20);
      EXPECT_EQ(navigator.cursor, 0);
      EXPECT_EQ(navigator.target_index, kHome);
      EXPECT_EQ(navigator.last_point_index, kAlpha);
      EXPECT_EQ(target_fields.name.view(), "Shown       ") << "GO shows no record here";
    }
  }
}

// Six rights pass page 22 on the way out and again on the way back. Entering adds one to the point
// number and leaving takes one off, so 2 comes back as 2.
TEST_F(Buttons, WalkToTheTaskSelectionPageAndBackKeepsThePointNumber) {
  switch_on();
  navigator.task_point_number = 2;
  press(Button::right, 6);
  EXPECT_EQ(navigator.page, 26);
  press(Button::left, 6);
  EXPECT_EQ(navigator.page, 20);
  EXPECT_EQ(navigator.task_point_number, 2);
  EXPECT_EQ(target_fields.name.view(), "Home Field  ") << "back on 20 the target is shown";
}

// GO makes the candidate of a pick page the target and the old target the last point.
TEST_F(Buttons, GoTakesTheCandidate) {
  // rights counts presses from page 20: 1 reaches the last point page, 3 the alphabet page, 4 the
  // distance page and 5 the landpoints page. downs moves the cursor on that page.
  struct Case {
    int rights;  // presses from the navigation page
    int downs;
    int target;
  } cases[] = {
      {1, 0, kBravo},    // last point page: the two swap
      {3, 0, kAlpha},    // alphabet page: "Alpha Church" sorts first
      {3, 1, kBravo},    // then "Bravo Tower"
      {4, 0, kBravo},    // distance page: nearest turnpoint first
      {4, 1, kHome},     //
      {5, 0, kLanding},  // landpoints page
  };
  for (const Case& c : cases) {
    // The landing place, although it is nearest at 6 km, is not on the distance page; that page
    // offers Bravo first, then Home. Switch-on leaves last_point_index at 0 (Bravo), so on the
    // last point page the two swap.
    set_position(52.1, 5.0);  // 7 km from Bravo, 11 km from home, 6 km from the landing place
    switch_on();
    navigator.on_task = 1;
    press(Button::right, c.rights);
    press(Button::down, c.downs);
    press(Button::go);
    EXPECT_EQ(navigator.page, 20) << c.rights << "/" << c.downs;
    EXPECT_EQ(navigator.target_index, c.target) << c.rights << "/" << c.downs;
    EXPECT_EQ(navigator.last_point_index, kHome) << c.rights << "/" << c.downs;
    EXPECT_EQ(navigator.on_task, 0) << c.rights << "/" << c.downs;
    EXPECT_EQ(target_fields.name.view(), turnpoint_store.records[c.target].name.view());
    // ON toggles, so this switches off; the next iteration's switch_on then starts fresh.
    press(Button::on);
  }
}

// rights counts presses from page 18: 5 reaches the alphabet page, 6 the distance page and 7 the
// landpoints page. The first two lists hold three turnpoints (last cursor 2); the landpoints list
// holds one landing place (last cursor 0).
TEST_F(Buttons, ListCursorsStopAtTheirBounds) {
  struct Case {
    int rights;  // presses from the position page
    int last;    // the last position offered
  } cases[] = {{5, 2}, {6, 2}, {7, 0}};
  set_position(52.1, 5.0);
  switch_on();
  for (const Case& c : cases) {
    // Eight lefts always end on page 18, because left there stays put.
    press(Button::left, 8);
    press(Button::right, c.rights);
    press(Button::down, 5);
    EXPECT_EQ(navigator.cursor, c.last) << "page " << navigator.page;
    press(Button::up, 5);
    EXPECT_EQ(navigator.cursor, 0) << "page " << navigator.page;
  }
  EXPECT_EQ(navigator.page, 25);
  // The landpoints page, last visited, leaves its candidate in distance_pick.
  EXPECT_EQ(navigator.distance_pick, kLanding);
}

// Whatever the counts say, the cursor never leaves the 256 entries a list holds.
TEST_F(Buttons, CursorStaysInsideTheList) {
  switch_on();
  for (int page : {23, 24, 25}) {
    navigator.page = page;
    navigator.cursor = kListCapacity - 1;
    // The counts are forced far past the list's capacity, so only the capacity bound can stop the
    // cursor.
    navigator.alphabetic_count = 1000;
    navigator.distance_last = 1000;
    press(Button::down);
    EXPECT_EQ(navigator.cursor, kListCapacity - 1) << "page " << page;
  }
}

// A pick that found no record keeps the target, as the task point page does without a point.
TEST_F(Buttons, GoWithoutACandidateKeepsTheTarget) {
  // Every record has type H and a unique code ("1" followed by the index). The alphabet and
  // distance pages therefore find no candidate. no_landing lacks an L record for the landpoints
  // page.
  std::string full_store;  // 356 records, none of them a turnpoint or a landing place
  for (int i = 0; i < kStoreCapacity; ++i) {
    full_store += "1" + std::to_string(i) + ",52:00.000N,005:00.000E,10,H,Home,\n";
  }
  const std::string no_landing =
      "001,52:00.000N,005:00.000E,10,HT,Home Field,\n002,52:10.000N,005:00.000E,20,T,Bravo,\n";
  struct Case {
    const std::string* file;
    int rights;
  } cases[] = {{&full_store, 3}, {&full_store, 4}, {&no_landing, 5}};
  for (const Case& c : cases) {
    switch_on(c.file->c_str());
    // last point 1 is set so the test can see GO did not swap it with the target. on_task is set
    // to show GO still clears the task.
    navigator.last_point_index = 1;
    navigator.on_task = 1;
    press(Button::right, c.rights);
    press(Button::go);
    EXPECT_EQ(navigator.page, 20);
    EXPECT_EQ(navigator.cursor, 0);
    EXPECT_EQ(navigator.on_task, 0);
    // In both files record 0 is the home record, so the target is still the one switch-on chose.
    EXPECT_EQ(navigator.target_index, 0);
    EXPECT_EQ(navigator.last_point_index, 1);
    EXPECT_EQ(target_fields.name.view(), turnpoint_store.records[0].name.view());
    press(Button::on);
  }
}

// GO on the menu entry of page 26 enters selection mode at letter 0 and point number 0.
TEST_F(Buttons, SelectionModeStaysWithinItsBounds) {
  switch_on();
  press(Button::right, 6);
  press(Button::go);
  EXPECT_EQ(navigator.cursor, 1);
  EXPECT_EQ(navigator.task_letter, 0);
  EXPECT_EQ(navigator.task_point_number, 0);
  press(Button::up);
  EXPECT_EQ(navigator.task_letter, 0);
  // Twelve downs stop at letter 9, the tenth task (J), which has no lines. A task_point_index of
  // 999 marks "no point".
  press(Button::down, 12);
  EXPECT_EQ(navigator.task_letter, 9);
  EXPECT_EQ(navigator.task_point_index, 999) << "task J has no points";
  press(Button::up, 7);
  EXPECT_EQ(navigator.task_letter, 2);
  EXPECT_EQ(navigator.task_point_index, kBravo) << "C0 is Bravo";

  // Twelve rights stop the point number at 10. After that, up and down leave the letter alone,
  // because the letter changes only at point number 0.
  press(Button::right, 12);
  EXPECT_EQ(navigator.task_point_number, 10);
  press(Button::up);
  press(Button::down);
  EXPECT_EQ(navigator.task_letter, 2) << "the letter is chosen only at point number 0";
  // Lefts down to point number 0 stay on page 26 in selection mode.
  press(Button::left, 12);
  EXPECT_EQ(navigator.task_point_number, 0);
  EXPECT_EQ(navigator.page, 26);
  EXPECT_EQ(navigator.cursor, 1);
}

TEST_F(Buttons, NoOnDeclareOrStartChangesNothing) {
  // The loop answers No on the declare page (0 downs), or Yes there and then No on the start page
  // (1 down). Either No returns to page 20 with nothing changed.
  for (int downs_on_declare : {0, 1}) {
    switch_on();
    navigator.last_point_index = kLanding;
    press(Button::right, 6);
    press(Button::go);  // selection mode, task A
    press(Button::go);  // declare? No
    if (downs_on_declare == 1) {
      press(Button::down);
      press(Button::go);  // start? No
      EXPECT_EQ(navigator.page, 28);
    }
    press(Button::go);
    EXPECT_EQ(navigator.page, 20);
    EXPECT_EQ(navigator.on_task, 0);
    EXPECT_EQ(navigator.target_index, kHome);
    EXPECT_EQ(navigator.last_point_index, kLanding);
    // The frame is drawn so that second() reads the current line; the test expects the landpoints
    // candidate still shown there.
    first();
    // The landpoints page was passed on the way, and its candidate is still on show.
    EXPECT_EQ(second(), "Landing One ") << "still the record shown when page 26 was entered";
    press(Button::on);
  }
}

TEST_F(Buttons, StartingATaskWithoutStartPointKeepsTheTarget) {
  switch_on();
  navigator.on_task = 1;
  press(Button::right, 6);
  press(Button::go);
  // Task B has no lines; declaring and starting it finds no start point, so the target and last
  // point stay as switch-on left them.
  press(Button::down);  // task B: no lines
  press(Button::go);
  press(Button::down);
  press(Button::go);
  press(Button::down);
  press(Button::go);
  EXPECT_EQ(navigator.page, 20);
  EXPECT_EQ(navigator.on_task, 0);
  EXPECT_EQ(navigator.target_index, kHome);
  EXPECT_EQ(navigator.last_point_index, 0);
  EXPECT_EQ(target_fields.name.view(), "Home Field  ");
}

TEST_F(Buttons, GoOnTheTaskPointPage) {
  switch_on();
  navigator.last_point_index = kLanding;
  // No task on, but point A1 exists: it becomes the target and no task starts.
  press(Button::right, 2);
  EXPECT_EQ(navigator.task_point_number, 1);
  EXPECT_EQ(first(), "Task TP:  --");
  EXPECT_EQ(second(), "No Selection");
  press(Button::go);
  EXPECT_EQ(navigator.target_index, kBravo);
  EXPECT_EQ(navigator.last_point_index, kLanding);
  EXPECT_EQ(navigator.on_task, 0);
  EXPECT_EQ(navigator.task_point_number, 1);

  // On a task without a further point GO ends the task and keeps the target.
  navigator.on_task = 1;
  navigator.task_point_number = 2;
  press(Button::right, 2);
  EXPECT_EQ(navigator.task_point_index, 999);
  press(Button::go);
  EXPECT_EQ(navigator.on_task, 0);
  EXPECT_EQ(navigator.target_index, kBravo);
  EXPECT_EQ(navigator.last_point_index, kLanding);
  EXPECT_EQ(navigator.task_point_number, 3);
  EXPECT_EQ(target_fields.name.view(), "Bravo Tower ");
}

TEST_F(Buttons, LeftFromTheDeclarePageKeepsTheAnswer) {
  switch_on();
  press(Button::right, 6);
  press(Button::go);
  // Three rights raise the selection point number to 3, which shows A2. GO then opens the declare
  // page, and down answers Yes.
  press(Button::right, 3);
  EXPECT_EQ(first(), "Turnpoint A2");
  EXPECT_EQ(second(), "Home Field  ");
  press(Button::go);
  press(Button::down);
  EXPECT_EQ(first(), "   Task A");
  EXPECT_EQ(second(), "Declare? Yes");
  press(Button::left);
  EXPECT_EQ(navigator.page, 26);
  EXPECT_EQ(navigator.cursor, 1) << "back in selection mode";
  EXPECT_EQ(first(), "Turnpoint A2");
  // Left redraws only the first line; the second keeps the declare answer until a turnpoint lookup
  // writes it.
  EXPECT_EQ(second(), "Declare? Yes") << "until the next lookup writes the line";
  press(Button::left);
  EXPECT_EQ(first(), "Turnpoint A1");
  EXPECT_EQ(second(), "Bravo Tower ");

  // On No the way back leads to the menu entry.
  press(Button::go);
  press(Button::left);
  EXPECT_EQ(navigator.page, 26);
  EXPECT_EQ(navigator.cursor, 0);
  EXPECT_EQ(first(), "   Task     ");
  EXPECT_EQ(second(), " Selection  ");
}

TEST_F(Buttons, ATaskFlownPointByPoint) {
  // Far from every point, the proximity line shows the task text rather than an arrival or
  // closeness message.
  set_position(51.5, 5.0);  // more than 50 km from every point
  switch_on();
  host.set_clock(2000);
  press(Button::right, 6);
  press(Button::go);
  EXPECT_EQ(first(), "Select Task ");
  EXPECT_EQ(second(), "     A");
  press(Button::go);
  press(Button::down);
  press(Button::go);
  press(Button::down);
  EXPECT_EQ(first(), "   Task A");
  EXPECT_EQ(second(), "Start? Yes");
  // Starting task A makes its first point (Alpha) the target and the previous target, Home, the
  // last point.
  press(Button::go);
  EXPECT_EQ(navigator.on_task, 1);
  EXPECT_EQ(navigator.target_index, kAlpha);
  EXPECT_EQ(navigator.last_point_index, kHome);

  // Each step of 2000 on the clock lets the next frame run a navigation tick.
  host.set_clock(4000);  // a navigation tick measures the distance to the point
  EXPECT_EQ(first(), "On Task TP:0");
  EXPECT_EQ(second(), "Alpha Church");

  struct Leg {
    const char* offered;
    const char* name;
    int target;
  } legs[] = {{"Task TP:  A1", "Bravo Tower ", kBravo}, {"Task TP:  A2", "Home Field  ", kHome}};
  // point follows the task point number that each visit to page 22 raises.
  int point = 0;
  for (const Leg& leg : legs) {
    const int previous = navigator.target_index;
    // Two rights from page 20 enter page 22 and offer the next task point.
    press(Button::right, 2);
    EXPECT_EQ(first(), leg.offered);
    EXPECT_EQ(second(), leg.name);
    press(Button::go);
    ++point;
    EXPECT_EQ(navigator.target_index, leg.target);
    EXPECT_EQ(navigator.last_point_index, kHome) << "the task point page keeps the last point";
    EXPECT_NE(navigator.target_index, previous);
    host.set_clock(host.clock() + 2000);
    EXPECT_EQ(first(), "On Task TP:" + std::to_string(point));
    EXPECT_EQ(second(), leg.name);
  }

  // After A2 there is no further point, so the page shows the task as ended.
  press(Button::right, 2);
  EXPECT_EQ(first(), "Task TP:  --");
  EXPECT_EQ(second(), "Task Ended");
  press(Button::go);
  EXPECT_EQ(navigator.on_task, 0);
  // Ending the task keeps the last target, Home, and the next tick shows the plain navigation
  // line.
  EXPECT_EQ(navigator.target_index, kHome);
  host.set_clock(host.clock() + 2000);
  EXPECT_EQ(first(), "Navigate to");
  EXPECT_EQ(second(), "Home Field  ");
}

}  // namespace
}  // namespace kolvex
