/*
 * Holds three checks that run after check_lines and read the store, the kinds and the line numbers
 * it set. check_lists compares turnpoint-kind records with the instrument's alphabetic list, and
 * check_codes flags codes repeated across turnpoint lines. check_home finds the home point, or
 * else the record the instrument starts from.
 */
#include <algorithm>
#include <map>

#include "core/navigator_state.h"
#include "selection/pick_lists.h"
#include "tools/kolvex-tp/check_findings.h"

namespace kolvex::tp::checks {

void check_lists(Findings& findings) {
  // Names are kept untrimmed, as the list stores them, so they match the records' stored names
  // exactly.
  std::map<std::string, int> listed;  // names on the instrument's alphabetic list, counted
  for (int i = 0; i < std::min(navigator.alphabetic_count, kListCapacity); ++i) {
    ++listed[std::string(alphabetic_list.entries[i].view())];
  }
  std::map<std::string, int> first_with_name;
  // Any record with a turnpoint kind letter counts here, whatever its line kind.
  for (int index = 0; index < findings.report.records; ++index) {
    const TurnpointRecord& stored = findings.record(index);
    if (!stored.kind.contains_any(kTurnpointKinds)) {
      continue;
    }
    const int line = findings.line_of(index);
    const std::string name(stored.name.view());
    // The first record with a name, in store order, is the one later duplicates are reported
    // against.
    auto [first, inserted] = first_with_name.emplace(name, index);
    if (!inserted) {
      findings.add(line, Severity::warning,
                   "name " + in_quotes(trim_right(name)) + " is also line " +
                       std::to_string(findings.line_of(first->second)) +
                       "'s: both entries of the alphabetic list lead to line " +
                       std::to_string(findings.line_of(first->second)));
    }
    // Each record uses up one list entry of its name, so with two equal names and only one entry,
    // the second is reported.
    auto on_list = listed.find(name);
    if (on_list != listed.end() && on_list->second > 0) {
      --on_list->second;
    } else if (sorts_behind_list_fillers(name)) {
      findings.add(line, Severity::warning,
                   "name " + in_quotes(trim_right(name)) + " sorts behind the list's fillers " +
                       "(ZZZZZZZZZZZZ): the alphabet page never offers it; start it with a " +
                       "capital letter or a digit");
    } else {
      // Otherwise the name is taken as left out by the list's capacity of kListCapacity.
      findings.add(line, Severity::warning,
                   "the alphabetic list holds " + std::to_string(kListCapacity) +
                       " names: " + in_quotes(trim_right(name)) + " is not on it (the first " +
                       std::to_string(kListCapacity) + " in alphabetical order are)");
    }
  }
}

void check_codes(Findings& findings) {
  std::map<std::string, int> first_with_code;
  for (int index = 0; index < findings.report.records; ++index) {
    // Unlike the name check, only lines classified as turnpoint lines count here, and blank codes
    // are skipped.
    if (findings.kind_of(index) != LineKind::turnpoint) {
      continue;
    }
    const std::string code(findings.record(index).code.view());
    if (trim_right(code).empty()) {
      continue;
    }
    auto [first, inserted] = first_with_code.emplace(code, index);
    if (!inserted) {
      findings.add(findings.line_of(index), Severity::warning,
                   "code " + in_quotes(trim_right(code)) + " is also line " +
                       std::to_string(findings.line_of(first->second)) + "'s: tasks use line " +
                       std::to_string(findings.line_of(first->second)));
    }
  }
}

void check_home(Findings& findings) {
  if (findings.report.records == 0) {
    findings.add(1, Severity::error, "no line the instrument loads: it has no point to show");
    return;
  }
  int home = -1;
  for (int index = 0; index < findings.report.records; ++index) {
    if (!findings.record(index).kind.contains(kHomeKind)) {
      continue;
    }
    // The first H in store order is the home point; each later one gets a warning naming the first
    // one's line.
    if (home < 0) {
      home = index;
    } else {
      findings.add(findings.line_of(index), Severity::warning,
                   "another home point (H): the instrument uses line " +
                       std::to_string(findings.line_of(home)) + "'s");
    }
  }
  if (home >= 0) {
    if (findings.kind_of(home) != LineKind::turnpoint) {
      findings.add(findings.line_of(home), Severity::error,
                   "the home point (H) is not a turnpoint line");
    }
    return;
  }
  // Without an H, record 0 is the start point: it gets an error if it is not a turnpoint line, and
  // otherwise a warning naming it.
  if (findings.kind_of(0) != LineKind::turnpoint) {
    findings.add(findings.line_of(0), Severity::error,
                 "no home point (kind H): the instrument starts at the first line, which is no "
                 "turnpoint");
  } else {
    findings.add(findings.line_of(0), Severity::warning,
                 "no home point (kind H): the instrument starts at the first line, " +
                     in_quotes(findings.name_of(0)));
  }
}

}  // namespace kolvex::tp::checks
