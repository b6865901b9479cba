// libFuzzer target: each input (see instrument_input.h) is played against the instrument from
// its load-time state, under AddressSanitizer and UndefinedBehaviorSanitizer. Then the input's
// turnpoint file is loaded and the distance lists built once more, from the state the actions
// left, both by the instrument and by the plain first versions of the loader and the builds
// (tests/database/oracle): any difference between them is a finding.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/navigator_state.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "gauge/test_reset.h"
#include "host/panel.h"
#include "selection/pick_lists.h"
#include "tests/database/oracle/database_oracle.h"
#include "tools/emulator/panel_host.h"
#include "tools/fuzz/instrument_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Each fuzzing process works in a folder of its own: the instrument reads and writes by bare
  // file names. A memory file system when there is one: every frame rewrites two files, and on
  // a disk that costs milliseconds.
  std::filesystem::path base = std::filesystem::temp_directory_path();
  if (const char* chosen = std::getenv("KOLVEX_FUZZ_DIR")) {
    base = chosen;
  } else if (std::filesystem::is_directory("/dev/shm")) {
    base = "/dev/shm";
  }
  static const auto folder = base / ("kolvex-fuzz-" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each input starts from the load-time state, so that a finding replays alone.
  kolvex::reset_instrument_for_tests();
  kolvex::emulator::PanelHost host;
  host.attach(&Linkage, &ImportTable, kolvex_set_clock_ms);
  host.open();
  kolvex::fuzz::play_input(host, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string difference = kolvex::oracle::compare_load_and_builds();
  if (!difference.empty()) {
    std::fprintf(stderr, "the loader or a list build differs from the oracle:\n%s\n",
                 difference.c_str());
    std::abort();
  }
  host.kill();
  return 0;
}
