// Turnpoint files written into a temporary folder for kolvex-tp, and what its check says
// about them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tools/kolvex-tp/check.h"

namespace kolvex::tp::testing {

inline std::filesystem::path temp_folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("kolvex-tp-tests-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&path) % 1000000));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

inline std::string write_temp(std::string_view bytes, const std::string& name = "KOL-VEX.dat") {
  const std::filesystem::path path = temp_folder() / name;
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

inline std::string read_whole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline CheckReport check_text(std::string_view bytes) {
  CheckReport report;
  std::string error;
  EXPECT_TRUE(check_turnpoint_file(write_temp(bytes), report, error)) << error;
  return report;
}

// Whether the report holds a diagnostic on `line` of that severity whose message contains
// `part`.
inline bool reports(const CheckReport& report, int line, Severity severity, std::string_view part) {
  for (const Diagnostic& diagnostic : report.diagnostics) {
    if (diagnostic.line == line && diagnostic.severity == severity &&
        diagnostic.message.find(part) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// A home point for line 1, so that the line under test is line 2.
inline constexpr const char* kHomeLine = "1,52:00.000N,010:00.000E,120M,HTA,Home,Club\n";

// One case of a table: a file, and the diagnostic it must give; `errors` and `warnings` count
// all of the file's diagnostics, so that nothing false comes along.
struct CheckCase {
  std::string file;
  int line;
  Severity severity;
  const char* part;
  int errors;
  int warnings;
};

inline void expect_case(const CheckCase& c) {
  const CheckReport report = check_text(c.file);
  const std::string listing = format_report(report, "case");
  EXPECT_TRUE(c.part == nullptr || reports(report, c.line, c.severity, c.part))
      << "wanted on line " << c.line << ": " << (c.part ? c.part : "") << "\n"
      << listing;
  EXPECT_EQ(report.errors, c.errors) << listing;
  EXPECT_EQ(report.warnings, c.warnings) << listing;
}

}  // namespace kolvex::tp::testing
