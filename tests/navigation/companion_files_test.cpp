/*
 * Checks the two text files that write_companion_files produces, KOLVEX.MAX and KOLVEX.TGT,
 * against exact expected contents built from navigator state and the turnpoint store. The fixture
 * puts the aircraft on record 2, the target. Each test then changes power, the stopwatch, speeds
 * or the target index and calls write_companion_files directly or through host.frame. Expected
 * texts pass through with_platform_line_ends so one literal fits every platform. Further cases
 * cover indices outside the store, numbers too wide for their fields, a path that cannot be opened
 * and a file that cannot be truncated.
 */
#include "navigation/companion_files.h"
#include "cycle/navigator_operations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

#include "core/navigator_state.h"
#include "database/turnpoint_store.h"
#include "tests/support/append_only.h"
#include "tests/support/instrument.h"

namespace kolvex {
namespace {

using testing::InstrumentTest;
using testing::read_file;

// The files are written in text mode: each line end is whatever the platform's text mode makes
// of a line feed.
std::string with_platform_line_ends(std::string_view text) {
  // Builds a new string instead of editing in place: on Windows "1\n" becomes "1\r\n", elsewhere
  // the text comes back unchanged.
  std::string out;
  for (char c : text) {
#if defined(_WIN32)
    // Only line feeds gain a carriage return before them, so expected strings can be written once
    // with plain "\n".
    if (c == '\n') {
      out += '\r';
    }
#endif
    out += c;
  }
  return out;
}

// Fixture whose target, record 2, holds the aircraft's own position, so the third MAX line reads
// 0000.000 until a test moves one of them.
class CompanionFiles : public InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    // Record 2 lies at 33°30' S 5°12.5' E; the aircraft sits on it.
    TurnpointRecord& record = turnpoint_store.records[2];
    // These texts spell the same point as the aircraft fields below: -2010 is 33*60+30 minutes
    // with south negative, 312.5 is 5*60+12.5 minutes east; the name's trailing spaces reappear in
    // KOLVEX.TGT.
    record.latitude.assign("33:30.000S  ");
    record.longitude.assign("005:12.500E ");
    record.elevation.assign("123M  ");
    record.name.assign("Kaapstad    ");
    navigator.record_count = 3;
    navigator.target_index = 2;
    navigator.aircraft_lat_min = -2010.0;
    navigator.aircraft_lon_min = 312.5;
  }
};

// With power on, the first line of each file is 1 and the stopwatch line says aan; the MAX file
// ends without a line end after its last line, while the TGT file ends with one.
TEST_F(CompanionFiles, ExactContentOfBothFiles) {
  navigator.power_on = 1;
  navigator.ground_speed = 12345.6789;  // wider than its eight characters
  navigator.stopwatch_running = 1;
  write_companion_files();
  // Fields are zero-padded to a fixed width: "123M  " gives 0123.0, while 12345.6789 overflows its
  // eight characters and is written whole, rounded to three decimals, rather than cut.
  EXPECT_EQ(read_file("KOLVEX.MAX"), with_platform_line_ends("1\n"
                                                             "0123.0\n"
                                                             "0000.000\n"
                                                             "0000.000\n"
                                                             "0000.000\n"
                                                             "12345.679\n"
                                                             "stopwatch aan"));
  // Coordinates are minutes of arc with eight decimals, padded to fourteen characters including
  // any sign: -2010 gives -2010.00000000 and 312.5 gives 00312.50000000.
  EXPECT_EQ(read_file("KOLVEX.TGT"), with_platform_line_ends("1\n"
                                                             "-2010.00000000\n"
                                                             "00312.50000000\n"
                                                             "Kaapstad    \n"));
}

// Powering off does not stop the writes: the second call replaces the first call's 1 with 0, and
// the stopwatch line follows stopwatch_running.
TEST_F(CompanionFiles, RewrittenWhileOffAndFollowTheStopwatch) {
  navigator.power_on = 1;
  write_companion_files();
  navigator.power_on = 0;
  navigator.stopwatch_running = 0;
  // track appears on the fifth MAX line, here as 0271.250.
  navigator.track = 271.25;
  write_companion_files();
  EXPECT_EQ(read_file("KOLVEX.MAX"), with_platform_line_ends("0\n"
                                                             "0123.0\n"
                                                             "0000.000\n"
                                                             "0000.000\n"
                                                             "0271.250\n"
                                                             "0000.000\n"
                                                             "stopwatch uit"));
  const std::string off_line = with_platform_line_ends("0\n");
  EXPECT_EQ(read_file("KOLVEX.TGT").substr(0, off_line.size()), off_line);

  // Through the update cycle: every frame, on or off.
  std::filesystem::remove("KOLVEX.MAX");
  // Deleting the file first shows that host.frame wrote it afresh, with power still off.
  host.frame();
  EXPECT_EQ(read_file("KOLVEX.MAX").substr(0, 1), "0");
}

// target_fields is loaded with a different point and name; both files must ignore it and use the
// record at target_index.
TEST_F(CompanionFiles, DescribeTheTargetNotTheBrowsedRecord) {
  target_fields.latitude.assign("10:00.000N");
  target_fields.longitude.assign("010:00.000E");
  target_fields.name.assign("Browsed     ");
  TurnpointRecord& other = turnpoint_store.records[0];
  other.latitude.assign("52:30.000N");
  other.longitude.assign("005:00.000E");
  other.elevation.assign("1000F ");  // an unconverted feet text reads as its number
  other.name.assign("Other point ");
  // The aircraft at 52°00' N 5°00' E is 30 minutes of latitude south of record 0, which gives the
  // 55.575 on the third MAX line.
  navigator.aircraft_lat_min = 3120.0;
  navigator.aircraft_lon_min = 300.0;
  navigator.target_index = 0;
  write_companion_files();
  // The elevation line reads 1000.0 from "1000F ", and the TGT name is record 0's, trailing spaces
  // included.
  EXPECT_EQ(read_file("KOLVEX.MAX"), with_platform_line_ends("0\n"
                                                             "1000.0\n"
                                                             "0055.575\n"
                                                             "0000.000\n"
                                                             "0000.000\n"
                                                             "0000.000\n"
                                                             "stopwatch uit"));
  EXPECT_EQ(read_file("KOLVEX.TGT"), with_platform_line_ends("0\n"
                                                             "03150.00000000\n"
                                                             "00300.00000000\n"
                                                             "Other point \n"));
}

// Both one below the first index and one past the last fall back to zero coordinates, zero
// elevation and an empty name line.
TEST_F(CompanionFiles, TargetIndexOutsideTheStore) {
  for (int index : {-1, kStoreCapacity}) {
    navigator.target_index = index;
    write_companion_files();
    const std::string first_lines = with_platform_line_ends("0\n0000.0\n");
    EXPECT_EQ(read_file("KOLVEX.MAX").substr(0, first_lines.size()), first_lines) << index;
    EXPECT_EQ(read_file("KOLVEX.TGT"), with_platform_line_ends("0\n"
                                                               "00000.00000000\n"
                                                               "00000.00000000\n"
                                                               "\n"))
        << index;
  }
}

TEST_F(CompanionFiles, AbsurdNumbersAreWrittenWhole) {
  // Far wider than a 30-character line: the whole number goes out, and nothing overruns.
  turnpoint_store.records[2].elevation.assign("1E300");
  // The negative of the largest double, which in fixed notation with three decimals runs to over
  // three hundred characters.
  navigator.ground_speed = -std::numeric_limits<double>::max();
  write_companion_files();
  const std::string max = read_file("KOLVEX.MAX");
  const std::string eol = with_platform_line_ends("\n");
  // The elevation is the second line: it starts just past the first line end and runs to the next
  // one.
  const std::size_t elevation_at = max.find(eol) + eol.size();
  const std::string elevation =
      max.substr(elevation_at, max.find(eol, elevation_at) - elevation_at);
  // 1E300 in fixed notation has 301 digits before the point, plus ".0": 303 characters.
  EXPECT_EQ(elevation.size(), 301u + 2u);
  EXPECT_EQ(elevation.substr(0, 4), "1000");
  EXPECT_EQ(elevation.substr(elevation.size() - 2), ".0");
  const std::string speed_start = eol + "-1797693134862315708145";
  EXPECT_NE(max.find(speed_start), std::string::npos);
  EXPECT_NE(max.find(".000" + eol + "stopwatch uit"), std::string::npos);
}

TEST_F(CompanionFiles, UnopenableFileIsSkippedAndTheOtherStillWritten) {
  // A directory of the same name makes KOLVEX.MAX impossible to open as a file; the directory
  // survives and KOLVEX.TGT still gets its full content.
  std::filesystem::create_directory("KOLVEX.MAX");
  write_companion_files();
  EXPECT_TRUE(std::filesystem::is_directory("KOLVEX.MAX"));
  EXPECT_EQ(read_file("KOLVEX.TGT"), with_platform_line_ends("0\n"
                                                             "-2010.00000000\n"
                                                             "00312.50000000\n"
                                                             "Kaapstad    \n"));
  host.frame();  // and the frame goes on
}

#if defined(__linux__)
// When the file can only be appended to, the new content lands after "earlier" instead of
// replacing it; bare "\n" is expected because this test only runs on Linux.
TEST_F(CompanionFiles, FileThatCannotBeEmptiedIsAppendedTo) {
  testing::write_file("KOLVEX.MAX", "earlier");
  testing::AppendOnly append_only("KOLVEX.MAX");
  // AppendOnly reports whether it managed to set the attribute; without it the test has nothing to
  // check.
  if (!append_only.active()) {
    GTEST_SKIP() << "no append-only files here (needs the privilege and a file system for it)";
  }
  write_companion_files();
  EXPECT_EQ(read_file("KOLVEX.MAX"),
            "earlier0\n0123.0\n0000.000\n0000.000\n0000.000\n"
            "0000.000\nstopwatch uit");
}
#endif

}  // namespace
}  // namespace kolvex
