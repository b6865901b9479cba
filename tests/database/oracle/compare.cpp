/*
 * Runs the oracle's loader and distance build, then the database's own, from the same captured
 * starting state, and reports the first place where what they leave behind differs. State copies
 * every shared global record in and out. Run snapshots the state after each named step and
 * collects each pick's integer result. first_difference walks a pair of snapshots in a fixed field
 * order through Differences, which keeps only the first mismatch. compare_load_and_builds must
 * capture the entry state before the oracle run and restore it before the database run, so the
 * database run ends up owning the globals.
 */
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/navigator_state.h"
#include "cycle/navigator_operations.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"
#include "tests/database/oracle/database_oracle.h"

namespace kolvex::oracle {
namespace {

// Every static record the loader and the builds read or write.
struct State {
  NavigatorState navigator;
  ReadoutTexts readouts;
  TurnpointStore store;
  TargetFields target;
  AlphabeticList alphabetic;
  DistanceList distance;
  TaskTable tasks;

  // Copies each global record into the snapshot; restore is the exact inverse, so both must name
  // the same seven records or a field would leak between runs.
  void capture() {
    navigator = kolvex::navigator;
    readouts = kolvex::readouts;
    store = turnpoint_store;
    target = target_fields;
    alphabetic = alphabetic_list;
    distance = distance_list;
    tasks = task_table;
  }
  void restore() const {
    kolvex::navigator = navigator;
    kolvex::readouts = readouts;
    turnpoint_store = store;
    target_fields = target;
    alphabetic_list = alphabetic;
    distance_list = distance;
    task_table = tasks;
  }
};

// The state found on entry to compare_load_and_builds; restoring it between the runs makes the
// database run start from it rather than from the oracle's results.
State on_entry;

template <typename Text>
std::string quoted(const Text& text) {
  // The quotes keep padding spaces visible in a report, so a name padded to twelve characters
  // cannot be mistaken for the bare name.
  return "\"" + std::string(text.view()) + "\"";
}

// A double by its bits: NaN and negative zero compare as what they are.
bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// What differs between the state the oracle left (expected) and the one the database's functions
// left (actual), or an empty text.
class Differences {
 public:
  template <typename Text>
  void text(const std::string& what, const Text& expected, const Text& actual) {
    // Once found_ is set, every later call does nothing, so the report names the earliest
    // mismatching field in first_difference's order.
    if (found_.empty() && expected.view() != actual.view()) {
      found_ = what + ": oracle " + quoted(expected) + ", now " + quoted(actual);
    }
  }
  void number(const std::string& what, double expected, double actual) {
    if (found_.empty() && !same_bits(expected, actual)) {
      // std::to_string prints six decimals, so values whose bits differ can still read alike here,
      // for example two NaNs with different payloads.
      found_ = what + ": oracle " + std::to_string(expected) + ", now " + std::to_string(actual);
    }
  }
  const std::string& found() const { return found_; }

 private:
  std::string found_;
};

std::string first_difference(const State& expected, const State& actual) {
  Differences d;
  const NavigatorState& e = expected.navigator;
  const NavigatorState& a = actual.navigator;
  // The counts are ints passed as doubles; each converts exactly, so the bit comparison still
  // decides equality.
  d.number("record_count", e.record_count, a.record_count);
  d.number("alphabetic_count", e.alphabetic_count, a.alphabetic_count);
  d.number("distance_last", e.distance_last, a.distance_last);
  d.number("target_distance_km", e.target_distance_km, a.target_distance_km);
  d.number("bearing_to_target", e.bearing_to_target, a.bearing_to_target);
  d.number("aircraft_lat_min", e.aircraft_lat_min, a.aircraft_lat_min);
  d.number("aircraft_lon_min", e.aircraft_lon_min, a.aircraft_lon_min);
  // All kStoreCapacity slots are compared, not just the first record_count, so contents one side
  // leaves in unused slots also count as a difference.
  for (int index = 0; index < kStoreCapacity; ++index) {
    const TurnpointRecord& er = expected.store.records[index];
    const TurnpointRecord& ar = actual.store.records[index];
    const std::string at = "record " + std::to_string(index);
    d.text(at + " code", er.code, ar.code);
    d.text(at + " latitude", er.latitude, ar.latitude);
    d.text(at + " longitude", er.longitude, ar.longitude);
    d.text(at + " elevation", er.elevation, ar.elevation);
    d.text(at + " kind", er.kind, ar.kind);
    d.text(at + " name", er.name, ar.name);
    d.text(at + " note", er.note, ar.note);
    d.text(at + " distance_key", er.distance_key, ar.distance_key);
    // Returning after the first differing record ends the scan early; any later check would be
    // ignored anyway once found_ is set.
    if (!d.found().empty()) {
      return d.found();
    }
  }
  // The two lists are checked position by position in turn, so a distance mismatch at position 0
  // is reported before an alphabetic one at position 1.
  for (int position = 0; position < kListCapacity; ++position) {
    d.text("alphabetic entry " + std::to_string(position), expected.alphabetic.entries[position],
           actual.alphabetic.entries[position]);
    d.text("distance entry " + std::to_string(position), expected.distance.entries[position],
           actual.distance.entries[position]);
  }
  d.text("shown latitude", expected.target.latitude, actual.target.latitude);
  d.text("shown longitude", expected.target.longitude, actual.target.longitude);
  d.text("shown elevation", expected.target.elevation, actual.target.elevation);
  d.text("shown name", expected.target.name, actual.target.name);
  d.text("shown note", expected.target.note, actual.target.note);
  d.text("distance_text", expected.readouts.distance_text, actual.readouts.distance_text);
  d.text("bearing_text", expected.readouts.bearing_text, actual.readouts.bearing_text);
  d.text("latitude_text", expected.readouts.latitude_text, actual.readouts.latitude_text);
  d.text("longitude_text", expected.readouts.longitude_text, actual.readouts.longitude_text);
  for (int entry = 0; entry < kTaskTableCapacity; ++entry) {
    const TaskEntry& et = expected.tasks.entries[entry];
    const TaskEntry& at = actual.tasks.entries[entry];
    const std::string where = "task " + std::to_string(entry);
    d.text(where + " code", et.task_code, at.task_code);
    d.text(where + " turnpoint", et.turnpoint_code, at.turnpoint_code);
    d.text(where + " leg", et.leg_distance, at.leg_distance);
  }
  return d.found();
}

// Lets run drive either the oracle's or the database's loader and distance build through the same
// code.
struct Operations {
  void (*load)();
  void (*build)();
};

// What one run leaves behind after each step, and every pick's result.
struct Run {
  std::vector<std::string> steps;
  std::vector<State> states;
  std::vector<int> picks;

  // Name and snapshot are appended together, so steps[i] labels states[i]; each run records eight:
  // two after loading and picking, then two for each of three pages.
  void step(const std::string& name) {
    steps.push_back(name);
    states.emplace_back().capture();
  }
  // Every listed position and the first one behind them.
  void pick(int (*pick_at)(int), int listed) {
    // For listed = 3 this picks positions 0 to 3, four results; the capacity bound keeps a full
    // list from picking one position past its end.
    for (int position = 0; position <= listed && position < kListCapacity; ++position) {
      picks.push_back(pick_at(position));
    }
  }
};

void run(const Operations& operations, Run& result) {
  operations.load();
  result.step("after loading");
  // alphabetic_count is read from this run's own load, so a differing count also shows as a
  // differing pick sequence.
  result.pick(&pick_alphabetic, navigator.alphabetic_count);
  result.step("after the alphabetic picks");
  const int page = navigator.page;
  for (int build_page : {kTurnpointDistancePage, kLandingPlacePage, 20}) {
    navigator.page = build_page;
    operations.build();
    const std::string when = "page " + std::to_string(build_page);
    result.step(when + " after the distance build");
    // distance_last is the last filled position, so one past it is the count: five entries give
    // distance_last 4 and picks at 0 to 5, an empty list gives -1 and a pick at 0 only.
    result.pick(&pick_by_distance, navigator.distance_last + 1);
    result.step(when + " after the distance picks");
  }
  // The page is put back so the caller's page survives each run.
  navigator.page = page;
}

}  // namespace

std::string compare_load_and_builds() {
  on_entry.capture();
  Run expected;
  run({&oracle::load_turnpoints, &oracle::build_distance_list}, expected);
  // Without this restore the database run would start from the oracle's results and could match
  // only by inheriting them.
  on_entry.restore();
  Run actual;
  run({&kolvex::load_turnpoints, &kolvex::build_distance_list}, actual);
  // Both runs take the same fixed steps, so their states vectors have the same length and
  // expected's size bounds both.
  for (std::size_t i = 0; i < expected.states.size(); ++i) {
    const std::string difference = first_difference(expected.states[i], actual.states[i]);
    if (!difference.empty()) {
      return expected.steps[i] + ": " + difference;
    }
  }
  // The loop goes to the longer pick list, so a run with fewer picks is reported at the first
  // index it lacks.
  for (std::size_t i = 0; i < expected.picks.size() || i < actual.picks.size(); ++i) {
    if (i >= expected.picks.size() || i >= actual.picks.size() ||
        expected.picks[i] != actual.picks[i]) {
      return "pick " + std::to_string(i) + " differs";
    }
  }
  return {};
}

}  // namespace kolvex::oracle
