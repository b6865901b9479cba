/*
 * Turns the tasks read from a source file into the lettered tasks the instrument flies, and writes
 * their task lines. plan_tasks comes first. It drops each task's take-off and landing and looks up
 * the remaining points by name among the source waypoints. A task is kept only while the task
 * count and the task table have room; messages are added and status is set to 1 on errors.
 * write_task_lines then takes that plan and a PointPlan whose points are indexed by the same
 * source waypoint indices. It writes one line per point with its leg length and returns a per-task
 * summary.
 */
#include "database/task_table.h"
#include "tools/kolvex-tp/convert_steps.h"
#include "tools/kolvex-tp/instrument_view.h"

namespace kolvex::tp::conversion {
namespace {

constexpr int kTaskLimit = 10;

// The source index of each point between take-off and landing, or the name of the first that is
// not among the waypoints.
std::string find_task_points(const SourceTask& task, const std::vector<Waypoint>& points,
                             PlannedTask& planned) {
  // Index 0 and the last index are take-off and landing. For points {T, S, P, F, L} only S, P and
  // F are looked up.
  for (std::size_t k = 1; k + 1 < task.points.size(); ++k) {
    std::size_t found = points.size();
    // With duplicate names the first waypoint wins, because the loop stops as soon as found is
    // set.
    for (std::size_t i = 0; i < points.size() && found == points.size(); ++i) {
      if (points[i].name == task.points[k]) {
        found = i;
      }
    }
    if (found == points.size()) {
      return task.points[k];
    }
    planned.points.push_back(found);
  }
  return {};
}

}  // namespace

// Start to finish, the take-off and landing around them dropped.
TaskPlan plan_tasks(const WaypointSource& source, const std::string& input_name,
                    std::string& messages) {
  TaskPlan plan;
  for (const SourceTask& task : source.tasks) {
    const std::string where = input_name + ":" + std::to_string(task.line) + ": ";
    const std::string what = "task '" + task.name + "' ";
    // This is only a warning and leaves status alone. Every later task also lands here once ten
    // are kept.
    if (plan.tasks.size() == kTaskLimit) {
      messages += where + "warning: " + what + "left out: the instrument flies ten tasks, A to J\n";
      continue;
    }
    // With fewer than four points, at most one lies between take-off and landing, so there is no
    // start and finish pair.
    if (task.points.size() < 4) {
      messages += where + "error: " + what +
                  "left out: it names no start and finish between take-off and landing\n";
      plan.status = 1;
      continue;
    }
    PlannedTask planned{task.name, {}};
    const std::string missing = find_task_points(task, source.points, planned);
    if (!missing.empty()) {
      messages += where + "error: " + what + "left out: its point '" + missing +
                  "' is not among the waypoints\n";
      plan.status = 1;
      continue;
    }
    // The whole task must fit or none of it is written. A later, shorter task can still fit after
    // a longer one is left out.
    if (plan.task_lines + planned.points.size() > static_cast<std::size_t>(kTaskTableCapacity)) {
      messages += where + "warning: " + what + "left out: the instrument reads 100 task lines\n";
      continue;
    }
    plan.task_lines += planned.points.size();
    plan.tasks.push_back(planned);
  }
  return plan;
}

std::string write_task_lines(const TaskPlan& tasks, const PointPlan& plan, std::string& output) {
  std::string task_summary;
  for (std::size_t t = 0; t < tasks.tasks.size(); ++t) {
    const PlannedTask& task = tasks.tasks[t];
    // t stays below kTaskLimit, so the letters run from A to J.
    const char letter = static_cast<char>('A' + t);
    double total = 0;
    for (std::size_t k = 0; k < task.points.size(); ++k) {
      const Planned& point = plan.points[task.points[k]];
      // The first point of a task has no leg before it, so its leg is written as "0".
      std::string leg = "0";
      if (k > 0) {
        const Planned& previous = plan.points[task.points[k - 1]];
        const double km = instrument_distance_km(previous.latitude, previous.longitude,
                                                 point.latitude, point.longitude);
        leg = format("%.1f", km);
        total += km;
      }
      // Lines end in CR LF. The third point of task B with a 12.34 km leg gives "B2,<code>,12.3".
      output += std::string(1, letter) + std::to_string(k) + "," + point.code + "," + leg + "\r\n";
    }
    task_summary += "kolvex-tp: task " + std::string(1, letter) + ": '" + task.name + "', " +
                    std::to_string(task.points.size()) + " points, " + format("%.1f", total) +
                    " km\n";
  }
  return task_summary;
}

}  // namespace kolvex::tp::conversion
