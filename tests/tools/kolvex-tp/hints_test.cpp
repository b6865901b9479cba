// A file of the wrong kind given to check or convert, as pilots give them: one line saying what
// to do instead of a line of errors for every line of the file.
#include "tests/tools/kolvex-tp/tp_test_support.h"
#include "tools/kolvex-tp/convert.h"

namespace kolvex::tp::testing {
namespace {

const std::string kFixtures = KOLVEX_TP_FIXTURES;

TEST(Hints, CheckOfAFileOfAnotherKindSaysOnceWhatToDo) {
  struct Case {
    const char* fixture;
    const char* hint;
  };
  const Case cases[] = {
      // KOL-VEX.dat as Windows PowerShell's > writes it.
      {"KOL-VEX-utf16.dat", "UTF-16 text (as PowerShell's > writes it)"},
      // The waypoint file itself instead of its conversion.
      {"flight.cup", "convert it first: kolvex-tp convert flight.cup -o KOL-VEX.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    CheckReport report;
    std::string error;
    ASSERT_TRUE(check_turnpoint_file(kFixtures + "/" + c.fixture, report, error)) << error;
    const std::string listing = format_report(report, c.fixture);
    ASSERT_EQ(report.diagnostics.size(), 1u) << listing;
    EXPECT_TRUE(reports(report, 1, Severity::error, c.hint)) << listing;
    EXPECT_EQ(report.errors, 1);
  }
  // The file the .cup converts to gets no such hint.
  const CheckReport report = check_text(read_whole(kFixtures + "/KOL-VEX.dat"));
  EXPECT_EQ(report.errors + report.warnings, 0) << format_report(report, "KOL-VEX.dat");
}

TEST(Hints, ConvertOfATurnpointFileSaysWhatToDo) {
  struct Case {
    const char* fixture;
    const char* hint;
  };
  const Case cases[] = {
      {"KOL-VEX.dat", ":1: error: this is a turnpoint file for the instrument already"},
      {"KOL-VEX-utf16.dat", ":1: error: the file is UTF-16 text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    std::string output;
    std::string messages;
    EXPECT_EQ(convert_file(kFixtures + "/" + c.fixture, ConvertOptions{}, output, messages), 2);
    EXPECT_NE(messages.find(c.hint), std::string::npos) << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_EQ(output, "");
  }
}

}  // namespace
}  // namespace kolvex::tp::testing
