// Writing over a file the pilot owns: nothing is lost when writing fails half way.
#pragma once

#include <string>
#include <string_view>

namespace kolvex::tp {

// Writes `bytes` to `path` by way of a temporary file beside it, which takes the place of
// `path` only once it is complete; an existing `path` is kept as `backup` (replacing an older
// backup). False, with the reason in `error`, when it fails: `path` is then as it was.
bool replace_file(const std::string& path, std::string_view bytes, const std::string& backup,
                  std::string& error);

}  // namespace kolvex::tp
