// The loader and the list builds against their first, plain versions (tests/database/oracle):
// over many generated files both must leave every record slot, distance key, list entry, count,
// shown text and pick exactly alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.h"
#include "database/coordinates.h"
#include "database/task_table.h"
#include "database/turnpoint_lines.h"
#include "tests/database/database_fixture.h"
#include "tests/database/oracle/database_oracle.h"
#include "tools/kolvex-sim/instrument_points.h"
#include "tools/kolvex-tp/file_lines.h"
#include "tools/kolvex-tp/instrument_view.h"

namespace kolvex {
namespace {

using testing::DatabaseTest;
using testing::write_file;

// The aircraft flies on this meridian; most points lie near it.
constexpr int kMeridianMin = 480;  // 8°00' E
constexpr double kKmPerMinuteNorth = 111.15 / 60.0;

std::string text_of(const char* pattern, int value) {
  char text[32];
  format_value(text, sizeof text, pattern, value);
  return text;
}

// A latitude or longitude text from thousandths of a minute, in the decimal form or (whole
// seconds) in the other.
std::string coordinate(long thousandths, int degree_digits, char hemisphere, bool seconds_form) {
  const long minutes = thousandths / 1000;
  std::string text = text_of(degree_digits == 2 ? "%02d" : "%03d", static_cast<int>(minutes / 60));
  text += ":" + text_of("%02d", static_cast<int>(minutes % 60));
  if (seconds_form) {
    text += ":" + text_of("%02d", static_cast<int>(thousandths % 1000 * 60 / 1000));
  } else {
    text += "." + text_of("%03d", static_cast<int>(thousandths % 1000));
  }
  return text + hemisphere;
}

class FileGenerator {
 public:
  explicit FileGenerator(unsigned seed) : random_(seed) {
    // Latitudes (thousandths of a minute) of a pair of points on the meridian, a north of the
    // aircraft and b south, placed so that a's distance is b's raised once: records at b take
    // the keys d and d + 0.01, and the one at a meets d + 0.01 in the keys before or after it.
    north_ = 2820000 + number(1, 60000);
    south_ = 2820000 - number(1, 60000);
    aircraft_lat_min_ = ((north_ + south_) / 1000.0 - 0.01 / kKmPerMinuteNorth) / 2.0;
  }

  double aircraft_lat_min() const { return aircraft_lat_min_; }
  static double aircraft_lon_min() { return kMeridianMin; }

  std::string file() {
    static constexpr int kLineCounts[] = {0, 1, 7, 60, 255, 256, 257, 300, 356, 357, 420, 700};
    const int lines = kLineCounts[number(0, std::size(kLineCounts) - 1)];
    std::string content;
    for (int i = 0; i < lines; ++i) {
      content += line();
      content += line_end();
    }
    if (chance(10)) {  // a last line without line end
      content += line();
    }
    if (chance(15)) {  // the end-of-file byte, anywhere, and lines behind it
      const std::size_t at = static_cast<std::size_t>(number(0, static_cast<int>(content.size())));
      content.insert(at, 1, '\x1A');
    }
    return content;
  }

 private:
  int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return number(0, 99) < percent; }
  template <typename T, std::size_t N>
  const T& one_of(const T (&items)[N]) {
    return items[number(0, N - 1)];
  }

  std::string line_end() {
    const int roll = number(0, 99);
    return roll < 75 ? "\n" : roll < 95 ? "\r\n" : "\r\r\n";
  }

  // A position: one of a few shared ones (equal distances), one of the meridian pair, a mirror
  // image east and west of the meridian (equal distances from different texts), or anywhere.
  void position(std::string& latitude, std::string& longitude) {
    const bool seconds = chance(20);
    long lat = 0;
    long lon = kMeridianMin * 1000L;
    switch (number(0, 4)) {
      case 0:
        lat = 2820000 + 1111L * number(0, 5);
        lon += 777L * number(-3, 3);
        break;
      case 1:
        lat = chance(50) ? north_ : south_;
        break;
      case 2:
        lat = 2820000 + 5000L * number(-3, 3);
        lon += (chance(50) ? 1 : -1) * 3000L * number(1, 3);
        break;
      default:
        lat = 2700000 + number(0, 240000);
        lon += number(-60000, 60000);
        break;
    }
    latitude = coordinate(lat, 2, 'N', seconds);
    longitude = coordinate(lon, 3, 'E', seconds);
  }

  std::string name() {
    static const char* const kNames[] = {
        "Bergen", "Bergen ",      "Bergen1",       "Bergeo", "bergen",   "Bergen Airfield",
        "",       "ZZZZZZZZZZZZ", "ZZZZZZZZZZZZa", "Zulu",   "\xE9tang", " Bergen",
    };
    if (chance(50)) {
      return "Point " + text_of("%d", number(0, 400));
    }
    return one_of(kNames);
  }

  // One line without its line end.
  std::string line() {
    static const char* const kKinds[] = {"T",   "S",  "F",  "R",  "A",        "L",   "M",
                                         "W",   "TA", "HT", "RW", "t",        "",    "xRx",
                                         "TSF", "T",  "T",  "A",  "TSFRALMW", "H  L"};
    static const char* const kElevations[] = {"300M",  "1000F", "625F",    "F",  "1E9F",
                                              "12.5F", "",      "123456F", "-3F"};
    const int roll = number(0, 99);
    if (roll < 4) {
      return {};
    }
    if (roll < 9) {  // a task line
      return std::string(1, static_cast<char>('A' + number(0, 9))) + text_of("%d", number(0, 12)) +
             "," + text_of("%d", 1000 + number(0, 50)) + "," + text_of("%d.5", number(0, 300)) +
             ",,,Task";
    }
    std::string latitude;
    std::string longitude;
    position(latitude, longitude);
    std::string text = text_of("%d", number(1000, 1400)) + "," + latitude + "," + longitude + "," +
                       one_of(kElevations) + "," + one_of(kKinds) + "," + name() + ",note " +
                       text_of("%d", number(0, 99));
    if (roll < 13) {  // three fields, or nine
      text = chance(50) ? text.substr(0, text.find(',', text.find(',', text.find(',') + 1) + 1))
                        : text + ",eight,nine";
    } else if (roll < 15) {  // a NUL byte somewhere
      text.insert(static_cast<std::size_t>(number(0, static_cast<int>(text.size()))), 1, '\0');
    } else if (roll < 24) {  // a long line: only the characters after the last full 511 count
      // Around one and two pieces, and around the loader's block of 32768 bytes.
      static const int kLengths[] = {509,  510,  511,   512,   513,   520,   1021,  1022, 1023,
                                     1024, 1030, 16384, 32767, 32768, 32769, 40000, 70000};
      const int length = one_of(kLengths) + number(-2, 2);
      std::string front(
          static_cast<std::size_t>(std::max(0, length - static_cast<int>(text.size()))),
          static_cast<char>('a' + number(0, 25)));
      // Commas, lone carriage returns and NUL bytes in the part not loaded, and now and then a
      // NUL byte in the part loaded too.
      for (int i = 0; i < 12 && !front.empty(); ++i) {
        static const char kOdd[] = {',', '\r', '\0'};
        front[static_cast<std::size_t>(number(0, static_cast<int>(front.size()) - 1))] =
            kOdd[number(0, 2)];
      }
      if (chance(30)) {
        text.insert(static_cast<std::size_t>(number(0, static_cast<int>(text.size()))), 1, '\0');
      }
      text = front + text;
    }
    return text;
  }

  std::mt19937 random_;
  long north_;
  long south_;
  double aircraft_lat_min_;
};

class Differential : public DatabaseTest {};

TEST_F(Differential, LoadAndBuildsMatchTheOracleOnGeneratedFiles) {
  for (unsigned seed = 1; seed <= 80; ++seed) {
    FileGenerator generator(seed);
    write_file(kTurnpointFileName, generator.file());
    place_aircraft(generator.aircraft_lat_min(), generator.aircraft_lon_min());
    host.set_var(335, static_cast<double>(seed % 3));
    // Each file is loaded over what the one before left: records beyond the new count keep
    // their texts and keys.
    const std::string difference = oracle::compare_load_and_builds();
    ASSERT_EQ(difference, "") << "seed " << seed;
  }
}

// A field of a line as a record slot holds it: cut and padded to the slot's width.
std::string slot_text(std::string_view line, int n, const char* pattern) {
  char text[64];
  const std::string field(extract_field(line, n));
  format_value(text, sizeof text, pattern, field);
  return text;
}

// kolvex-tp reads a file with the shared line reading: every line it ties to a record holds the
// texts the loader, reading the file a block at a time, stored.
TEST_F(Differential, KolvexTpSeesTheRecordsTheLoaderStores) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    FileGenerator generator(seed + 1000);
    const std::string content = generator.file();
    write_file(kTurnpointFileName, content);
    tp::load_as_instrument(kTurnpointFileName);
    const tp::FileLines file = tp::split_as_loader(content);
    ASSERT_EQ(std::min(file.records, kStoreCapacity), navigator.record_count) << "seed " << seed;
    for (const tp::FileLine& line : file.lines) {
      if (line.record < 0 || line.record >= kStoreCapacity) {
        continue;
      }
      const TurnpointRecord& stored = record(line.record);
      SCOPED_TRACE("seed " + std::to_string(seed) + " line " + std::to_string(line.number));
      ASSERT_EQ(stored.code.view(), slot_text(line.loaded, 1, "%-4.4s"));
      ASSERT_EQ(stored.latitude.view(), slot_text(line.loaded, 2, "%-12.12s"));
      ASSERT_EQ(stored.longitude.view(), slot_text(line.loaded, 3, "%-12.12s"));
      ASSERT_EQ(stored.kind.view(), slot_text(line.loaded, 5, "%-9.9s"));
      ASSERT_EQ(stored.name.view(), slot_text(line.loaded, 6, "%-12.12s"));
      ASSERT_EQ(stored.note.view(), slot_text(line.loaded, 7, "%-12.12s"));
    }
  }
}

// The flight map reads a file into a store of its own with the same loader and task lookup: its
// points are the instrument's records (task lines aside) and its tasks the instrument's points.
TEST_F(Differential, TheMapSeesTheRecordsAndTasksTheInstrumentHolds) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    FileGenerator generator(seed + 2000);
    write_file(kTurnpointFileName, generator.file());
    load_turnpoints();
    std::vector<emulator::MapPoint> points;
    std::vector<emulator::MapTask> tasks;
    ASSERT_TRUE(emulator::read_instrument_points(kTurnpointFileName, points, tasks));
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<int> record_of_point;
    for (int index = 0; index < navigator.record_count && index < kStoreCapacity; ++index) {
      if (!is_task_line(record(index))) {
        record_of_point.push_back(index);
      }
    }
    ASSERT_EQ(points.size(), record_of_point.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
      const TurnpointRecord& stored = record(record_of_point[p]);
      ASSERT_EQ(points[p].code, stored.code.view());
      ASSERT_EQ(points[p].lat, read_latitude_minutes(stored.latitude) / 60.0);
      ASSERT_EQ(points[p].lon, read_longitude_minutes(stored.longitude) / 60.0);
    }
    for (const emulator::MapTask& task : tasks) {
      const int letter = task.letter - 'A';
      for (std::size_t n = 0; n < task.points.size(); ++n) {
        const TaskLookup found =
            look_up_task_point(instrument_tasks(), letter, static_cast<int>(n));
        ASSERT_EQ(record_of_point[task.points[n]], found.record_index) << task.letter << n;
      }
    }
  }
}

// More turnpoints and landing places than the lists hold, all at one place: every key is raised
// past all the others, and the lists keep the 256 that sort first.
TEST_F(Differential, OnePlaceForAll) {
  std::string content;
  for (int i = 0; i < 400; ++i) {
    content += text_of("%d", 1000 + i) + ",47:05.000N,008:00.000E,100M," +
               (i % 3 == 0 ? "TA" : "T") + ",Same" + (i % 2 == 0 ? "\r\n" : "\n");
  }
  write_file(kTurnpointFileName, content);
  place_aircraft(2820.0, kMeridianMin);
  EXPECT_EQ(oracle::compare_load_and_builds(), "");
}

}  // namespace
}  // namespace kolvex
