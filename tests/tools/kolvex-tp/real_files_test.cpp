// kolvex-tp on real files: what check finds in them, and what convert makes of them.
#include <cmath>
#include <vector>

#include "core/navigator_state.h"
#include "core/read_number.h"
#include "database/turnpoint_store.h"
#include "navigation/target_solution.h"
#include "tests/tools/kolvex-tp/tp_test_support.h"
#include "tools/kolvex-tp/convert.h"
#include "tools/kolvex-tp/instrument_view.h"

namespace kolvex::tp::testing {
namespace {

// Folder of the real data files, taken from the macro KOLVEX_SHARED_DATA.
const std::string kData = KOLVEX_SHARED_DATA;

// Turns each diagnostic into "line error: message" or "line warning: message". This lets a whole
// report be compared with one expected string. The test fails if the file cannot be checked at
// all.
std::string diagnostics_of(const std::string& path) {
  CheckReport report;
  std::string error;
  EXPECT_TRUE(check_turnpoint_file(path, report, error)) << error;
  std::string text;
  for (const Diagnostic& d : report.diagnostics) {
    text += std::to_string(d.line) + (d.severity == Severity::error ? " error: " : " warning: ") +
            d.message + "\n";
  }
  return text;
}

// The 28 comment lines are counted against the 356 places the instrument loads. 'Zuelpich' warns
// because its lower-case letters sort behind the fillers.
TEST(RealFiles, CheckReportsWhatIsInEuregio9Dat) {
  EXPECT_EQ(diagnostics_of(kData + "/euregio9.dat"),
            "1 warning: comment lines 1 to 28: the instrument has no comment lines and loads "
            "each as a record (28 of its 356 places)\n"
            "123 warning: name 'Zuelpich' sorts behind the list's fillers (ZZZZZZZZZZZZ): the "
            "alphabet page never offers it; start it with a capital letter or a digit\n");
}

// Both notes are cut to their first 12 characters, and then the trailing space is dropped:
// "123.650 MHz " becomes "123.650 MHz".
TEST(RealFiles, CheckReportsWhatIsInWelt2000Sample) {
  EXPECT_EQ(diagnostics_of(kData + "/welt2000-sample.dat"),
            "1 warning: comment line: the instrument has no comment lines and loads each as a "
            "record (one of its 356 places)\n"
            "2 warning: note 'Highest mountain in south-america' is cut to 'Highest moun'\n"
            "3 warning: note '123.650 MHz 0422' is cut to '123.650 MHz'\n"
            "4 warning: name 'Golden Gate Bridge' is cut to 'Golden Gate'\n"
            "7 warning: empty line: the instrument loads it as a record without position (one "
            "of its 356 places)\n");
}

// One loaded turnpoint, holding the values that the read_latitude_minutes, read_longitude_minutes
// and read_number calls return.
struct Position {
  double lat;
  double lon;
  double elevation;
};

// The positions and elevations of the turnpoint lines, as the instrument reads them.
std::vector<Position> loaded_points(const std::string& path) {
  // load_as_instrument fills the shared navigator and turnpoint_store. Values are copied out
  // before returning, so a later load does not change this result.
  load_as_instrument(path);
  std::vector<Position> points;
  for (int i = 0; i < navigator.record_count; ++i) {
    const TurnpointRecord& record = turnpoint_store.records[i];
    // Records whose code begins with '*' are skipped, so only turnpoint lines are compared.
    if (record.code.view()[0] == '*') {
      continue;
    }
    points.push_back({read_latitude_minutes(record.latitude),
                      read_longitude_minutes(record.longitude), read_number(record.elevation)});
  }
  return points;
}

TEST(RealFiles, ConvertedEuregio9CupAgreesWithEuregio9Dat) {
  std::string output;
  std::string messages;
  ASSERT_EQ(convert_file(kData + "/euregio9.cup", ConvertOptions{}, output, messages), 0)
      << messages;
  // The two files are loaded one after the other into the same shared store. Each call copies its
  // points out before the next load replaces them.
  const std::vector<Position> converted = loaded_points(write_temp(output));
  const std::vector<Position> original = loaded_points(kData + "/euregio9.dat");
  // Both files must give the same 99 turnpoints in the same order, so they can be compared index
  // by index.
  ASSERT_EQ(converted.size(), 99u);
  ASSERT_EQ(original.size(), converted.size());
  for (std::size_t i = 0; i < converted.size(); ++i) {
    // A tolerance of 0.001 allows for rounding between the .cup's and the .dat's ways of writing
    // positions. Elevations are compared exactly.
    EXPECT_NEAR(converted[i].lat, original[i].lat, 0.001) << i;
    EXPECT_NEAR(converted[i].lon, original[i].lon, 0.001) << i;
    EXPECT_EQ(converted[i].elevation, original[i].elevation) << i;
  }
  const CheckReport report = check_text(output);
  EXPECT_EQ(report.errors, 0) << format_report(report, "converted");
  EXPECT_EQ(report.warnings, 0) << format_report(report, "converted");
}

// Points from every hemisphere: south latitudes and west longitudes are written with S and W.
TEST(RealFiles, WorldSampleConvertsWithoutErrors) {
  std::string output;
  std::string messages;
  ASSERT_EQ(convert_file(kData + "/world-sample.cup", ConvertOptions{}, output, messages), 0)
      << messages;
  // Aconcagua's description is cut to "Highest moun", and the frequency note becomes "123.650".
  // "Golden Gate Bridge" and "Sydney Opera House" are cut to 12 characters, losing a trailing
  // space where one results. Bergneustadt becomes the home, kind HTA.
  EXPECT_EQ(output,
            "1,32:39.200S,070:00.700W,6962M,T,Aconcagua,Highest moun\r\n"
            "2,51:03.117N,007:42.367E,488M,HTA,Bergneustadt,123.650\r\n"
            "3,37:49.050N,122:28.700W,227M,T,Golden Gate,\r\n"
            "4,55:45.250N,037:37.200E,123M,L,Red Square,\r\n"
            "5,33:51.417S,151:12.916E,5M,T,Sydney Opera,\r\n");
  // Only errors are checked here, not warnings.
  EXPECT_EQ(check_text(output).errors, 0);
}

}  // namespace
}  // namespace kolvex::tp::testing
