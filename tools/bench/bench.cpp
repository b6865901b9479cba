// Benchmarks of the instrument's three costly operations, each beside a floor: the least work
// that any implementation of the same job must do, measured in the same run. The table ends with
// each operation's ratio to its floor and the ratio aimed at.
//
//   one frame (update and draw, both files rewritten)   vs  rewriting the same two files   1.2
//   build_distance_list, 356 records, 256 listed         vs  356 solutions + sort of 256    2
//   load_turnpoints of a 356-line file                   vs  reading the file line by line  2
//
// Then how the loader and the distance build grow with files of 50 to 10,000 lines, per record.
//
// The files are written in a fresh folder in /dev/shm when there is one (a disk adds the same
// milliseconds to both sides of the first ratio), or in KOLVEX_BENCH_DIR when it is set.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_names.h"
#include "core/fixed_text.h"
#include "core/flat_earth.h"
#include "core/navigator_state.h"
#include "cycle/navigator_operations.h"
#include "database/turnpoint_store.h"
#include "host/panel.h"
#include "selection/pick_lists.h"
#include "tools/emulator/panel_host.h"

namespace {

using kolvex::emulator::Button;
using kolvex::emulator::PanelHost;

constexpr int kRecords = 356;

// Turnpoints spread over about 200 km around 47° N 8° E, in both coordinate forms, the first
// one home: 356 of them, or as many lines as asked.
std::string turnpoint_file(int lines = kRecords) {
  std::string content;
  for (int i = 0; i < lines; ++i) {
    const int lat_min = 2760 + (i * 37) % 120;  // 46°00' to 47°59'
    const int lon_min = 420 + (i * 53) % 120;   // 7°00' to 8°59'
    const int fraction = (i * 7919) % 1000;
    char line[160];
    if (i % 2 == 0) {
      std::snprintf(line, sizeof line,
                    "%d,%02d:%02d.%03dN,%03d:%02d.%03dE,%dM,%s,Point %d,note %d\n", 1000 + i,
                    lat_min / 60, lat_min % 60, fraction, lon_min / 60, lon_min % 60, fraction,
                    300 + i, i == 0 ? "HT" : "T", i, i);
    } else {
      std::snprintf(line, sizeof line, "%d,%02d:%02d:%02dN,%03d:%02d:%02dE,%dF,TS,Point %d,\n",
                    1000 + i, lat_min / 60, lat_min % 60, fraction % 60, lon_min / 60, lon_min % 60,
                    fraction % 60, 1000 + i, i);
    }
    content += line;
  }
  return content;
}

void write_file(const char* name, const std::string& content) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  file << content;
}

std::string read_file(const char* name) {
  std::ifstream file(name, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// The instrument switched on over the 356-point file, flying, on the navigation page.
class Instrument {
 public:
  Instrument() {
    write_file(kolvex::kTurnpointFileName, turnpoint_file());
    host_.attach(&Linkage, &ImportTable, kolvex_set_clock_ms);
    host_.open();
    host_.set_var(kolvex::HostVar::latitude, kolvex::emulator::latitude_var(47.02));
    host_.set_var(kolvex::HostVar::longitude, kolvex::emulator::longitude_var(8.01));
    host_.set_var(kolvex::HostVar::altitude, 1200.0);
    host_.set_var(kolvex::HostVar::units, 2.0);
    host_.press(Button::on);
    frame();
  }
  void frame() {
    clock_ms_ += 55;
    host_.set_clock(clock_ms_);
    host_.frame();
    host_.clear_calls();
  }

 private:
  PanelHost host_;
  std::int32_t clock_ms_ = 0;
};

void BM_Frame(benchmark::State& state) {
  Instrument instrument;
  for (auto _ : state) {
    instrument.frame();
  }
}

// The same two files rewritten with the bytes a frame writes, one string write each.
void BM_FrameFloor(benchmark::State& state) {
  Instrument instrument;
  const std::string max = read_file(kolvex::kMaxFileName);
  const std::string target = read_file(kolvex::kTargetFileName);
  for (auto _ : state) {
    for (const auto& [name, content] :
         {std::pair{kolvex::kMaxFileName, &max}, {kolvex::kTargetFileName, &target}}) {
      std::FILE* file = std::fopen(name, "w");
      std::fputs(content->c_str(), file);
      std::fclose(file);
    }
  }
}

void BM_BuildDistanceList(benchmark::State& state) {
  Instrument instrument;
  kolvex::navigator.page = kolvex::kTurnpointDistancePage;
  for (auto _ : state) {
    kolvex::build_distance_list();
  }
  if (kolvex::navigator.distance_last != kolvex::kListCapacity - 1) {
    state.SkipWithError("the list is not full");
  }
}

using Position = kolvex::GroundPosition;

// 356 flat-earth solutions from positions already in minutes, and one sort of 256 keys of twelve
// characters.
void BM_BuildDistanceListFloor(benchmark::State& state) {
  std::vector<Position> positions;
  for (int i = 0; i < kRecords; ++i) {
    positions.push_back({2760.0 + (i * 37) % 120 + 0.5, 420.0 + (i * 53) % 120 + 0.25});
  }
  const Position aircraft{47.02 * 60.0, 8.01 * 60.0};
  std::vector<std::array<char, 12>> keys(kolvex::kListCapacity);
  for (auto _ : state) {
    for (int i = 0; i < kRecords; ++i) {
      const Position& p = positions[static_cast<std::size_t>(i)];
      const kolvex::FlatEarthSolution solution = kolvex::flat_earth(aircraft, p);
      const double distance = solution.distance_km;
      benchmark::DoNotOptimize(solution.bearing_deg);
      if (i < kolvex::kListCapacity) {
        // The key's twelve characters: the distance's digits, cheaply.
        auto& key = keys[static_cast<std::size_t>(i)];
        auto value = static_cast<unsigned long long>(distance * 1e8);
        for (int c = 11; c >= 0; --c) {
          key[static_cast<std::size_t>(c)] = static_cast<char>('0' + value % 10);
          value /= 10;
        }
      }
    }
    std::sort(keys.begin(), keys.end());
    benchmark::DoNotOptimize(keys.data());
  }
}

void BM_LoadTurnpoints(benchmark::State& state) {
  Instrument instrument;
  for (auto _ : state) {
    kolvex::load_turnpoints();
  }
  if (kolvex::navigator.record_count != kRecords) {
    state.SkipWithError("the file did not load whole");
  }
}

// Reading the same file line by line into a 512-byte buffer.
void BM_LoadTurnpointsFloor(benchmark::State& state) {
  Instrument instrument;
  char line[512];
  for (auto _ : state) {
    std::FILE* file = std::fopen(kolvex::kTurnpointFileName, "r");
    int lines = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
      ++lines;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(lines);
  }
}

// How the cost grows with the file: 50 to 10,000 lines, of which the store takes the first 356.
// Each reports its time per record loaded (or listed) beside its total.
void set_per_record(benchmark::State& state, int records) {
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(records),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadTurnpointsGrowth(benchmark::State& state) {
  Instrument instrument;
  const int lines = static_cast<int>(state.range(0));
  write_file(kolvex::kTurnpointFileName, turnpoint_file(lines));
  for (auto _ : state) {
    kolvex::load_turnpoints();
  }
  if (kolvex::navigator.record_count != std::min(lines, kolvex::kStoreCapacity)) {
    state.SkipWithError("the file did not load");
  }
  set_per_record(state, kolvex::navigator.record_count);
}

// Reading the same file line by line, all of it.
void BM_LoadTurnpointsGrowthFloor(benchmark::State& state) {
  Instrument instrument;
  const int lines = static_cast<int>(state.range(0));
  write_file(kolvex::kTurnpointFileName, turnpoint_file(lines));
  char line[512];
  for (auto _ : state) {
    std::FILE* file = std::fopen(kolvex::kTurnpointFileName, "r");
    int read = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
      ++read;
    }
    std::fclose(file);
    benchmark::DoNotOptimize(read);
  }
  set_per_record(state, std::min(lines, kolvex::kStoreCapacity));
}

void BM_BuildDistanceListGrowth(benchmark::State& state) {
  Instrument instrument;
  write_file(kolvex::kTurnpointFileName, turnpoint_file(static_cast<int>(state.range(0))));
  kolvex::load_turnpoints();
  kolvex::navigator.page = kolvex::kTurnpointDistancePage;
  for (auto _ : state) {
    kolvex::build_distance_list();
  }
  set_per_record(state, kolvex::navigator.record_count);
}

const std::vector<std::int64_t> kGrowthLines = {50, 100, 356, 1000, 10000};

// Not a target of its own: the number formatting that all three operations spend much of their
// time in, beside the C library's.
void BM_FormatCoordinate(benchmark::State& state) {
  kolvex::FixedText<32> text;
  double value = 2821.123456789;
  for (auto _ : state) {
    text.assign_format("%014.8f", value);
    benchmark::DoNotOptimize(text.c_str());
    value += 0.001;
  }
}

void BM_FormatCoordinateFloor(benchmark::State& state) {
  char text[32];
  double value = 2821.123456789;
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%014.8f", value);
    benchmark::DoNotOptimize(text);
    value += 0.001;
  }
}

BENCHMARK(BM_Frame);
BENCHMARK(BM_FrameFloor);
BENCHMARK(BM_BuildDistanceList);
BENCHMARK(BM_BuildDistanceListFloor);
BENCHMARK(BM_LoadTurnpoints);
BENCHMARK(BM_LoadTurnpointsFloor);
BENCHMARK(BM_LoadTurnpointsGrowth)->ArgsProduct({kGrowthLines});
BENCHMARK(BM_LoadTurnpointsGrowthFloor)->ArgsProduct({kGrowthLines});
BENCHMARK(BM_BuildDistanceListGrowth)->ArgsProduct({kGrowthLines});
BENCHMARK(BM_FormatCoordinate);
BENCHMARK(BM_FormatCoordinateFloor);

// Keeps each benchmark's time per iteration while printing as usual.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    // A single run's time, or with repetitions their median (reported after them).
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((run.run_type == Run::RT_Iteration || median) && !run.error_occurred) {
        nanoseconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        by_size_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // Each operation against its floor; false when a ratio misses its target.
  bool print_ratios() const {
    struct Pair {
      const char* operation;
      const char* floor;
      double target;
    } pairs[] = {
        {"BM_Frame", "BM_FrameFloor", 1.2},
        {"BM_BuildDistanceList", "BM_BuildDistanceListFloor", 2.0},
        {"BM_LoadTurnpoints", "BM_LoadTurnpointsFloor", 2.0},
        {"BM_FormatCoordinate", "BM_FormatCoordinateFloor", 0.0},
    };
    bool met = true;
    std::printf("\n%-22s %12s %12s %8s %8s\n", "operation", "time", "floor", "ratio", "target");
    for (const Pair& pair : pairs) {
      const auto operation = nanoseconds_.find(pair.operation);
      const auto floor = nanoseconds_.find(pair.floor);
      if (operation == nanoseconds_.end() || floor == nanoseconds_.end()) {
        continue;
      }
      const double ratio = operation->second / floor->second;
      if (pair.target == 0.0) {  // shown for what it explains
        std::printf("%-22s %10.3f us %10.3f us %8.2f %8s\n", pair.operation + 3,
                    operation->second / 1000.0, floor->second / 1000.0, ratio, "-");
        continue;
      }
      std::printf("%-22s %10.2f us %10.2f us %8.2f %8.1f%s\n", pair.operation + 3,
                  operation->second / 1000.0, floor->second / 1000.0, ratio, pair.target,
                  ratio <= pair.target ? "" : "  missed");
      met = met && ratio <= pair.target;
    }
    return met;
  }

  // The growth benchmarks side by side: totals, and time per record for the loader and the
  // build (the store takes at most 356 records).
  void print_growth() const {
    std::printf("\n%7s %14s %12s %16s %20s %12s\n", "lines", "load", "per record", "reading lines",
                "build_distance_list", "per record");
    for (const std::int64_t lines : kGrowthLines) {
      const std::string size = "/" + std::to_string(lines);
      const auto load = by_size_.find("BM_LoadTurnpointsGrowth" + size);
      const auto floor = by_size_.find("BM_LoadTurnpointsGrowthFloor" + size);
      const auto build = by_size_.find("BM_BuildDistanceListGrowth" + size);
      if (load == by_size_.end() || floor == by_size_.end() || build == by_size_.end()) {
        continue;
      }
      const double records =
          static_cast<double>(std::min<std::int64_t>(lines, kolvex::kStoreCapacity));
      std::printf("%7lld %11.2f us %9.3f us %13.2f us %17.2f us %9.3f us\n",
                  static_cast<long long>(lines), load->second / 1000.0,
                  load->second / 1000.0 / records, floor->second / 1000.0, build->second / 1000.0,
                  build->second / 1000.0 / records);
    }
  }

 private:
  std::map<std::string, double> nanoseconds_;
  std::map<std::string, double> by_size_;
};

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path base = std::filesystem::temp_directory_path();
  if (const char* chosen = std::getenv("KOLVEX_BENCH_DIR")) {
    base = chosen;
  } else if (std::filesystem::is_directory("/dev/shm")) {
    base = "/dev/shm";
  }
  const auto folder = base / ("kolvex-bench-" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  std::printf("working folder: %s\n", folder.c_str());

  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(isatty(STDOUT_FILENO) != 0 ? benchmark::ConsoleReporter::OO_Defaults
                                                    : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_ratios();
  reporter.print_growth();
  benchmark::Shutdown();

  std::error_code ignored;
  std::filesystem::current_path("/", ignored);
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
