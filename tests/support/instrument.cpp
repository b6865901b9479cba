/*
 * Gives each instrument test a clean start: SetUp makes a fresh folder under the system temp
 * directory, makes it the current directory, puts the instrument back to its load-time state,
 * installs the emulator's turnpoint reader, then attaches and opens the panel host. Because the
 * folder becomes the current directory, relative paths used by the instrument or a test resolve
 * inside it. TearDown restores the earlier current directory before deleting the folder.
 * set_position and frame_at then drive the host, setting position variables and the clock ahead of
 * each frame.
 */
#include "tests/support/instrument.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "gauge/test_reset.h"
#include "host/panel.h"
#include "tools/emulator/flight_map.h"
#include "tools/kolvex-sim/instrument_points.h"

#ifndef KOLVEX_SHARED_DATA
#error "KOLVEX_SHARED_DATA must name the shared data folder"
#endif

namespace kolvex::testing {

void reset_instrument() {
  reset_instrument_for_tests();
}

std::filesystem::path shared_data(std::string_view file) {
  return std::filesystem::path(KOLVEX_SHARED_DATA) / std::string(file);
}

void write_file(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the literal text "<missing>", so a file holding exactly
  // that text reads the same as an absent one.
  if (!in) {
    return "<missing>";
  }
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void InstrumentTest::SetUp() {
  // The counter is shared by every fixture in the process, so two tests set up within one clock
  // tick still get different folders.
  static std::atomic<int> counter{0};
  previous_folder_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterized test names contain '/', and ':' or '\\' would split or break the path, so each
  // becomes '_'.
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':') {
      c = '_';
    }
  }
  // The clock's reading keeps two test runs on one machine (a build and CI, say) apart.
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  folder = std::filesystem::temp_directory_path() /
           ("kolvex-test-" + name + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  // Clears any leftover folder with the same name, so a test never starts with old files.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  reset_instrument();
  emulator::set_turnpoint_reader(emulator::read_instrument_points);
  host.attach(&Linkage, &ImportTable, kolvex_set_clock_ms);
  host.open();
}

void InstrumentTest::TearDown() {
  // Leaves the folder before deleting it, because removing the current directory can fail on some
  // platforms.
  std::filesystem::current_path(previous_folder_);
  std::error_code ignored;
  // A test may strip the folder's permissions. Adding owner rights lets remove_all delete it, and
  // the error_code overloads keep TearDown from throwing.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(folder, ignored);
}

void InstrumentTest::set_position(double lat_deg, double lon_deg) {
  host.set_var(HostVar::latitude, emulator::latitude_var(lat_deg));
  host.set_var(HostVar::longitude, emulator::longitude_var(lon_deg));
}

// The clock is set first so the frame runs at the new time.
void InstrumentTest::frame_at(std::int32_t ms) {
  host.set_clock(ms);
  host.frame();
}

}  // namespace kolvex::testing
