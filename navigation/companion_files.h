// "KOLVEX.MAX" and "KOLVEX.TGT", rewritten on every frame for companion programs.
//
// Reads: navigator.power_on, target_index, target_record_*, track, ground_speed,
// stopwatch_running; the target record's elevation and name. Writes: the two files.
#pragma once

#include "core/file_names.h"

namespace kolvex {

// The companion files (core/file_names.h), their lines in order:
// KOLVEX.MAX: power (1 or 0), the target's elevation ("%06.1f"), distance and bearing to it,
// track and ground speed (each "%08.3f"), and "stopwatch aan" or "stopwatch uit";
// KOLVEX.TGT: power, the target's latitude and longitude in minutes ("%014.8f"), its name.

// Both files from the state as it stands (the write_companion_files operation solves for the
// target record first).
void rewrite_companion_files();

// Tests only: the line buffers as the module loads them.
void reset_companion_files_for_tests();

}  // namespace kolvex
