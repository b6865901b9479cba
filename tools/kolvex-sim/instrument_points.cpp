/*
 * Reads a turnpoint file with the instrument's own loader and task table, into a store and table
 * made here, and turns the result into map points and map tasks. Each record that is not a task
 * line becomes a point, and a map from its store index to its place in `points` links the task
 * lookup's record indexes back to those points. Both output vectors are appended to, never
 * cleared.
 */
#include "tools/kolvex-sim/instrument_points.h"

#include <fstream>
#include <map>
#include <memory>

#include "core/fixed_text.h"
#include "database/coordinates.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "selection/pick_lists.h"

namespace kolvex::emulator {
namespace {

// Only trailing spaces go: leading spaces and other padding stay in the name.
std::string trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') {
    text.remove_suffix(1);
  }
  return std::string(text);
}

bool holds_any(const TurnpointRecord& record, std::string_view letters) {
  return record.kind.view().find_first_of(letters) != std::string_view::npos;
}

MapPoint point_of(const TurnpointRecord& record) {
  MapPoint point;
  point.code = std::string(record.code.view());
  point.name = trimmed(record.name.view());
  // The readers give minutes of arc; dividing by 60 gives decimal degrees, e.g. 3130.5 minutes is
  // 52.175 degrees.
  point.lat = read_latitude_minutes(record.latitude) / 60.0;
  point.lon = read_longitude_minutes(record.longitude) / 60.0;
  point.turnpoint = holds_any(record, kTurnpointKinds);
  point.landing = holds_any(record, kLandingPlaceKinds);
  point.home = record.kind.contains(kHomeKind);
  return point;
}

// Points 0, 1, 2, ... of a task, as long as the instrument's lookup finds each.
MapTask task_of(const TaskSource& tasks, int letter,
                const std::map<int, std::size_t>& point_of_record) {
  MapTask task;
  task.letter = kTaskLetters[letter];
  for (int number = 0;; ++number) {
    const TaskLookup found = look_up_task_point(tasks, letter, number);
    const auto point = point_of_record.find(found.record_index);
    // A task ends at the first number the lookup does not find, or at one whose record is a task
    // line and so has no point. Any points after such a gap are never reached.
    if (!found.found || point == point_of_record.end()) {
      return task;
    }
    task.points.push_back(point->second);
  }
}

}  // namespace

bool read_instrument_points(const std::filesystem::path& file, std::vector<MapPoint>& points,
                            std::vector<MapTask>& tasks) {
  // The file is opened only to see that it can be read; on failure neither output vector is
  // touched.
  if (!std::ifstream(file, std::ios::binary)) {
    return false;
  }
  // The instrument's own loader and task table, into a store and table of their own.
  const auto store = std::make_unique<TurnpointStore>();
  const auto table = std::make_unique<TaskTable>();
  const int count = read_turnpoint_file(file.string().c_str(), *store);
  fill_task_table(*table, *store, count);
  std::map<int, std::size_t> point_of_record;
  for (int index = 0; index < count; ++index) {
    const TurnpointRecord& record = store->records[index];
    if (!is_task_line(record)) {
      // Taken before the push, the size is the index the new point gets.
      point_of_record[index] = points.size();
      points.push_back(point_of(record));
    }
  }
  const TaskSource tasks_source{*table, *store, count};
  for (int letter = 0; letter < kTaskLetterCount; ++letter) {
    MapTask task = task_of(tasks_source, letter, point_of_record);
    // A task with fewer than two points has no leg to draw, so it is left out.
    if (task.points.size() >= 2) {
      tasks.push_back(task);
    }
  }
  return true;
}

}  // namespace kolvex::emulator
