// What the instrument makes of a turnpoint file, through its own loader, lookups and distance
// rule. Loading fills the gauge core's static state (the store, the lists, the task table); the
// other functions only read it.
#pragma once

#include <string>
#include <string_view>

namespace kolvex::tp {

// Loads the file with the instrument's loader, as a switch-on would.
void load_as_instrument(const std::string& path);

// The distance in km that the instrument shows with the aircraft standing on the first point
// and the second point as its target: the instrument's flat-earth rule on its own reading of
// the coordinate texts.
double instrument_distance_km(std::string_view from_latitude, std::string_view from_longitude,
                              std::string_view to_latitude, std::string_view to_longitude);
double instrument_distance_km(int from_record, int to_record);

// The record the instrument flies as point `number` of task `letter` (0 to 9 for A to J), or -1
// when it finds none. entry_found is the task table entry its lookup stops at, or -1.
int instrument_task_point(int letter, int number, int* entry_found = nullptr);

}  // namespace kolvex::tp
