// `kolvex-tp legs`: every task line's leg distance measured by the instrument's rule.
#pragma once

#include <string>
#include <string_view>

namespace kolvex::tp {

// The file's bytes with the leg field (field 3) of each task line replaced by the distance the
// instrument measures from the task's previous point, to one decimal (0 for a task's first
// point); every other byte as it was. The file is loaded from `path` by the instrument's loader.
// Task lines whose points it cannot find are left as they were and named in `messages`.
// Returns 0 when every task line was measured, 1 when some were not.
int legs_of(std::string_view bytes, const std::string& path, std::string& output,
            std::string& messages);

// Reads `path`; writes the result to `output`, or with `in_place` to the file itself after
// keeping the original as `path`.bak. Returns 2 when the file cannot be read or written.
int recompute_legs(const std::string& path, bool in_place, std::string& output,
                   std::string& messages);

}  // namespace kolvex::tp
