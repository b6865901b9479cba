// check: what does not fit the instrument's store (356), lists (256) and task table (100).
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

// Line i carries number i and name P%04d, so a report's line number equals the point's number. The
// latitude minutes are i % 60 so that no line trips the minutes check.
std::string points(int count, std::string_view kind) {
  std::string file = kHomeLine;
  for (int i = 2; i <= count; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "%d,52:%02d.000N,010:00.000E,100M,%s,P%04d,\n", i, i % 60,
                  std::string(kind).c_str(), i);
    file += line;
  }
  return file;
}

TEST(CheckCapacity, NamesTheLinesBeyond356) {
  const CheckReport report = check_text(points(360, "L"));
  for (int line = 357; line <= 360; ++line) {
    char name[16];
    std::snprintf(name, sizeof name, "'P%04d'", line);
    EXPECT_TRUE(reports(report, line, E, std::string("356 lines the instrument keeps: ") + name));
  }
  EXPECT_EQ(report.errors, 4) << format_report(report, "f");
  EXPECT_EQ(report.records, 356);
}

TEST(CheckCapacity, NamesTheTurnpointsTheAlphabeticListDrops) {
  const CheckReport report = check_text(points(260, "T"));
  EXPECT_TRUE(reports(report, 257, W, "more than 256 turnpoints"));
  // The list keeps the first 256 names in byte order: Home and P0002 to P0256.
  for (int line = 257; line <= 260; ++line) {
    EXPECT_TRUE(reports(report, line, W, "is not on it")) << line;
  }
  EXPECT_EQ(report.errors, 0);
  EXPECT_EQ(report.warnings, 5) << format_report(report, "f");
}

TEST(CheckCapacity, ReportsTaskLinesBeyondTheFirst100) {
  std::string file = kHomeLine;
  for (char letter = 'A'; letter <= 'J'; ++letter) {
    for (int number = 0; number < 10; ++number) {
      file += std::string(1, letter) + std::to_string(number) + ",1,0\n";
    }
  }
  file += "A10,1,0\n";
  const CheckReport report = check_text(file);
  EXPECT_TRUE(reports(report, 102, E, "beyond the first 100 task lines"));
  EXPECT_EQ(report.errors, 1) << format_report(report, "f");
  EXPECT_EQ(report.task_lines, 100);
}

}  // namespace
}  // namespace kolvex::tp::testing
