// The steps of `kolvex-tp convert`, in the order convert_bytes takes them: the home point, the
// tasks, the points that fit, their codes and names, then the records and task lines written.
// Each step reads only its arguments and writes only its results (and the messages it is given);
// none touches the instrument's state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kolvex-tp/convert.h"
#include "tools/kolvex-tp/waypoints.h"

namespace kolvex::tp::conversion {

// A waypoint as it is written: its kind letters, position, name and code in the instrument's
// form, and how far it lies from the centre the points are chosen around.
struct Planned {
  std::string kind;
  std::string latitude;
  std::string longitude;
  std::string name;
  std::string code;
  double distance_km = 0;
};

struct PlannedTask {
  std::string name;
  std::vector<std::size_t> points;  // source indexes, start to finish
};

struct TaskPlan {
  std::vector<PlannedTask> tasks;  // at most ten, A to J
  std::size_t task_lines = 0;      // the lines they take in the file
  int status = 0;                  // 1 when a task was left out for an error
};

// The points chosen to fit the instrument's store and lists, by source index.
struct PointPlan {
  std::size_t home = 0;
  std::vector<Planned> points;  // one per source point
  std::vector<bool> kept;       // one per source point
  std::string centre_latitude;
  std::string centre_longitude;
  std::size_t kept_count = 0;
  int landing_places = 0;
  std::vector<std::string> left_out;  // "NAME (D km)", nearest first
  double farthest_kept_km = 0;
};

// The value formatted as the instrument formats it.
std::string format(std::string_view pattern, double value);
// Whether the SeeYou style is a runway a glider lands on.
bool landable(int style);
// The first names, "and N more" for the rest.
std::string name_list(const std::vector<std::string>& names);

// The home point: by name or code as given in `wanted`, else the first place with a runway,
// else the first point. None, with the reason added to `messages`, when `wanted` names no point
// or more than one.
std::optional<std::size_t> find_home(const std::vector<Waypoint>& points, const std::string& wanted,
                                     const std::string& input_name, std::string& messages);

// The source's tasks that the instrument can fly, start to finish; what is left out is told
// in `messages`.
TaskPlan plan_tasks(const WaypointSource& source, const std::string& input_name,
                    std::string& messages);

// Which points fit: the home and the task points first, then the nearest to the centre (the
// home, or --around).
PointPlan choose_points(const std::vector<Waypoint>& points, std::size_t home,
                        const TaskPlan& tasks, const ConvertOptions& options);

// Codes and names of the kept points, unique and in a form the instrument reads.
void name_points(const std::vector<Waypoint>& points, PointPlan& plan);

// The kept points' records, in the source's order; returns how many elevations were left empty.
int write_records(const std::vector<Waypoint>& points, const PointPlan& plan, std::string& output);

// The task lines with their legs; returns the summary line of each task.
std::string write_task_lines(const TaskPlan& tasks, const PointPlan& plan, std::string& output);

}  // namespace kolvex::tp::conversion
