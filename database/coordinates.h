// The instrument's one reading of a coordinate text of the turnpoint file, in minutes of arc,
// north and east positive. Texts are read by character positions: degrees (two for a latitude,
// three for a longitude), a separator, then either decimal minutes or whole minutes, a separator
// and whole seconds; the hemisphere is positive where the text holds the letter N (E) anywhere.
// Reads and writes no state.
#pragma once

#include <string_view>

namespace kolvex {

// As the shown record's texts are read: a point anywhere marks decimal minutes.
double read_latitude_minutes(std::string_view text);
double read_longitude_minutes(std::string_view text);

// As the record at target_index is read for the companion files: only a point right after the
// whole minutes marks decimal minutes.
double read_record_latitude_minutes(std::string_view text);
double read_record_longitude_minutes(std::string_view text);

}  // namespace kolvex
