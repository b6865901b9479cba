/*
 * Tests the update cycle's timing. whole_seconds_between measures wrapping 32-bit millisecond
 * clocks, and a frame ticks the readouts once two whole seconds have passed since tick_clock_ms.
 * Frames also set the proximity level from the target distance and drive the stopwatch, which runs
 * between two arrivals at the same point and is armed again by host.generate(). A switched-off
 * instrument leaves all of this state as it was.
 */
#include "cycle/update_cycle.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/navigator_state.h"
#include "tests/support/instrument.h"

namespace kolvex {
namespace {

using testing::InstrumentTest;

// The difference is taken modulo 2^32 and truncated: from 1000 to 0 is 2^32 - 1000 = 4294966296
// ms, so 4294966 s.
TEST(WholeSeconds, TruncatesAndSurvivesTheWrap) {
  struct Case {
    std::int32_t from;
    std::int32_t to;
    int seconds;
  } cases[] = {
      {0, 1999, 1},
      {0, 2000, 2},
      {0, 2999, 2},
      {1000, 1000, 0},
      {INT_MAX - 500, INT_MIN + 1500, 2},  // 2001 ms across the wrap of the count
      {-1, 1999, 2},
      {0, INT_MIN, 2147483},  // first switch-on more than 2^31 ms after loading
      {1000, 0, 4294966},     // a clock set back reads as the long way round: the tick runs
  };
  for (const Case& c : cases) {
    EXPECT_EQ(whole_seconds_between(c.from, c.to), c.seconds) << c.from << " -> " << c.to;
  }
}

class UpdateCycle : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    navigator.power_on = 1;
    set_position(52.5, 5.0);
  }
  // Before the first tick the latitude readout holds its all-zero text, and a tick at the
  // fixture's position rewrites it.
  bool ticked() const { return readouts.latitude_text.view() != " 00:00.00 N"; }
};

TEST_F(UpdateCycle, TicksOnWholeSecondsOnly) {
  frame_at(1999);
  EXPECT_EQ(navigator.elapsed_s, 1.0);
  EXPECT_FALSE(ticked());
  EXPECT_EQ(navigator.tick_clock_ms, 0);

  frame_at(2000);
  EXPECT_EQ(navigator.elapsed_s, 2.0);
  EXPECT_TRUE(ticked());
  EXPECT_EQ(navigator.tick_clock_ms, 2000);
  // The fixture's 52.5 degrees is kept as 52.5 × 60 = 3150 minutes.
  EXPECT_EQ(navigator.prev_lat_min, 3150.0);

  // The interval is measured from the last tick at 2000. At 3999 the 1999 ms make one second, and
  // at 4999 the 2999 ms make two, so the tick moves to 4999 and the 999 ms left over are dropped,
  // not carried.
  frame_at(3999);
  EXPECT_EQ(navigator.elapsed_s, 1.0);
  EXPECT_EQ(navigator.tick_clock_ms, 2000);
  frame_at(4999);
  EXPECT_EQ(navigator.elapsed_s, 2.0);
  EXPECT_EQ(navigator.tick_clock_ms, 4999);
}

TEST_F(UpdateCycle, FirstTickAfterSwitchOnComesAtOnceWhenTheClockIsPastTwoSeconds) {
  // tick_clock_ms starts at 0, so the first frame at 75000 ms reads 75 s and ticks at once.
  frame_at(75000);
  EXPECT_EQ(navigator.elapsed_s, 75.0);
  EXPECT_TRUE(ticked());
  EXPECT_EQ(navigator.tick_clock_ms, 75000);
}

TEST_F(UpdateCycle, TickKeepsRunningAcrossTheClockWrap) {
  navigator.tick_clock_ms = INT_MAX - 500;
  // From INT_MAX - 500 to INT_MIN + 1499 is 2000 ms across the wrap, exactly two seconds.
  frame_at(INT_MIN + 1499);
  EXPECT_EQ(navigator.elapsed_s, 2.0);
  EXPECT_EQ(navigator.tick_clock_ms, INT_MIN + 1499);
  frame_at(INT_MIN + 3499);
  EXPECT_EQ(navigator.tick_clock_ms, INT_MIN + 3499);
}

TEST_F(UpdateCycle, PagesOfTheTaskMenuRestartTheIntervalButReadNothing) {
  navigator.page = 26;
  // Page 26 moves tick_clock_ms on to 2000 yet leaves the readouts as they were.
  frame_at(2000);
  EXPECT_FALSE(ticked());
  EXPECT_EQ(navigator.tick_clock_ms, 2000);
}

TEST_F(UpdateCycle, OffKeepsClockFixesProximityAndStopwatch) {
  navigator.power_on = 0;
  navigator.elapsed_s = 7;
  navigator.tick_clock_ms = 123;
  navigator.prev_lat_min = 11;
  navigator.proximity = 1;
  navigator.target_distance_km = 0.1;
  navigator.stopwatch_running = 1;
  // A whole minute passing while switched off changes none of the values set above.
  frame_at(60000);
  EXPECT_EQ(navigator.elapsed_s, 7.0);
  EXPECT_EQ(navigator.tick_clock_ms, 123);
  EXPECT_EQ(navigator.prev_lat_min, 11.0);
  EXPECT_EQ(navigator.proximity, 1);
  EXPECT_EQ(navigator.stopwatch_running, 1);
  EXPECT_FALSE(ticked());
}

TEST_F(UpdateCycle, ProximityComparesStrictly) {
  struct Case {
    double distance_km;
    int proximity;
  } cases[] = {{2.0, 0}, {1.999, 1}, {0.5, 1}, {0.4999, 2}, {0.0, 2}, {50.0, 0}};
  for (const Case& c : cases) {
    navigator.target_distance_km = c.distance_km;
    // The fixture's clock is 0, so frame_at(0) passes no whole second and the proximity is set on
    // a frame without a tick.
    frame_at(0);
    EXPECT_EQ(navigator.proximity, c.proximity) << c.distance_km;
  }
}

class Stopwatch : public UpdateCycle {
 protected:
  // Close ring, then into the arrival radius, between ticks.
  void arrive_at(int record) {
    navigator.target_index = record;
    navigator.target_distance_km = 5.0;
    frame_at(0);
    navigator.target_distance_km = 1.0;
    frame_at(0);
    navigator.target_distance_km = 0.2;
    frame_at(0);
  }
};

TEST_F(Stopwatch, RunsFromOneArrivalToTheNextAtTheSamePoint) {
  arrive_at(3);  // A
  EXPECT_EQ(navigator.stopwatch_running, 1);
  EXPECT_EQ(navigator.stopwatch_point, 3);
  arrive_at(7);  // B: no change
  EXPECT_EQ(navigator.stopwatch_running, 1);
  EXPECT_EQ(navigator.stopwatch_point, 3);
  arrive_at(3);  // A again: stops and disarms
  EXPECT_EQ(navigator.stopwatch_running, 0);
  EXPECT_EQ(navigator.stopwatch_armed, 0);
  arrive_at(3);  // A a third time: stays stopped
  EXPECT_EQ(navigator.stopwatch_running, 0);

  // host.generate() arms the stopped stopwatch again, so the next arrival starts it.
  host.generate();
  EXPECT_EQ(navigator.stopwatch_armed, 1);
  arrive_at(7);
  EXPECT_EQ(navigator.stopwatch_running, 1);
  EXPECT_EQ(navigator.stopwatch_point, 7);
  host.generate();  // a running stopwatch stops and is armed again
  EXPECT_EQ(navigator.stopwatch_running, 0);
  EXPECT_EQ(navigator.stopwatch_armed, 1);
}

TEST_F(Stopwatch, AJumpStraightIntoTheArrivalRadiusDoesNothing) {
  navigator.target_distance_km = 5.0;
  frame_at(0);
  navigator.target_distance_km = 0.2;
  // Going from level 0 straight to level 2 skips the close ring, so no arrival is counted.
  frame_at(0);
  EXPECT_EQ(navigator.proximity, 2);
  EXPECT_EQ(navigator.stopwatch_running, 0);
}

}  // namespace
}  // namespace kolvex
