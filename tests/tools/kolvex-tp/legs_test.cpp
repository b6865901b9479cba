// legs: every task leg measured by the instrument's rule, nothing else touched.
#include "tools/kolvex-tp/legs.h"
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

// The file starts with a comment line and uses CRLF line ends. This shows that lines which are not
// task lines pass through byte for byte.
const std::string kPoints =
    "** my region\r\n"
    "1,52:00.000N,010:00.000E,120M,HTA,Home,Club\r\n"
    "2,52:30.000N,010:00.000E,100M,T,North,\r\n"
    "3,52:00.000N,011:00.000E,100M,T,East,\r\n";

TEST(Legs, RewritesOnlyTheLegFields) {
  // Expected changes: A0's leg of 99 becomes 0. A1's 12.0 becomes 55.6, and its trailing fields
  // ",,,Leg one" are kept. A2 had no leg field and gets 87.9. A3's "old" becomes 68.5, the leg
  // from East back to Home.
  const std::string file = kPoints + "A0,1,99\r\nA1,2,12.0,,,Leg one\r\nA2,3\r\nA3,1,old\r\n";
  const std::string path = write_temp(file);
  std::string output;
  std::string messages;
  ASSERT_EQ(recompute_legs(path, false, output, messages), 0) << messages;
  // 52:30 N 10 E to 52 N 11 E: the instrument's flat-earth rule gives 87.9 km.
  EXPECT_EQ(output, kPoints + "A0,1,0\r\nA1,2,55.6,,,Leg one\r\nA2,3,87.9\r\nA3,1,68.5\r\n");
  // Without the in-place flag, the file on disk is left as it was and only the output holds the
  // new legs.
  EXPECT_EQ(read_whole(path), file);
  EXPECT_EQ(check_text(output).errors, 0) << format_report(check_text(output), "legs");
}

// In place, the result replaces the file and the old bytes go to path + ".bak". The task lines' LF
// endings stay LF next to the points' CRLF.
TEST(Legs, InPlaceKeepsABackup) {
  const std::string file = kPoints + "A0,1,0\nA1,2,1\n";
  const std::string path = write_temp(file, "in-place.dat");
  std::string output;
  std::string messages;
  ASSERT_EQ(recompute_legs(path, true, output, messages), 0) << messages;
  EXPECT_EQ(read_whole(path), kPoints + "A0,1,0\nA1,2,55.6\n");
  EXPECT_EQ(read_whole(path + ".bak"), file);
}

TEST(Legs, LeavesWhatItCannotMeasure) {
  const std::string file = kPoints + "A0,1,0\nA1,9,5\nA2,2,5\nB0,1,0\nB5,2,7\n";
  std::string output;
  std::string messages;
  EXPECT_EQ(recompute_legs(write_temp(file), false, output, messages), 1);
  EXPECT_EQ(output, file);
  EXPECT_NE(messages.find(":6: error: task point A1"), std::string::npos) << messages;
  EXPECT_NE(messages.find(":9: error: task point B5"), std::string::npos) << messages;
}

// A missing file and a path that is a folder are both unreadable input, status 2.
TEST(Legs, UnreadableFileIsAnError) {
  std::string output;
  std::string messages;
  EXPECT_EQ(recompute_legs((temp_folder() / "missing.dat").string(), false, output, messages), 2);
  EXPECT_EQ(recompute_legs(temp_folder().string(), false, output, messages), 2);
}

}  // namespace
}  // namespace kolvex::tp::testing
