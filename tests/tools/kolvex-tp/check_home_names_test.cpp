// check: the home point and the names of the alphabetic list.
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {
namespace {

constexpr Severity E = Severity::error;
constexpr Severity W = Severity::warning;

// Builds one turnpoint line from the given code, kind and name, with a fixed position and
// elevation. No home line is added, so each case decides for itself which line, if any, is the
// home.
std::string line(int code, std::string_view kind, std::string_view name) {
  return std::to_string(code) + ",52:10.500N,010:00.000E,100M," + std::string(kind) + "," +
         std::string(name) + ",\n";
}

TEST(CheckHomeAndNames, ReportsHomeAndNameSurprises) {
  // Kind "L" after a home named Alpha gives no warning, while kind "T" under the same name does.
  // "Zell" and "old mill" warn but "ZELL" does not. In byte order 'e' (0x65) comes after 'Z'
  // (0x5A), so a lower-case letter sorts behind the list's fillers, while 'E' (0x45) sorts before
  // them.
  const CheckCase cases[] = {
      {line(1, "T", "Alpha") + line(2, "T", "Beta"), 1, W,
       "no home point (kind H): the instrument starts at the first line, 'Alpha'", 0, 1},
      {"** list\n" + line(1, "T", "Alpha"), 1, E, "which is no turnpoint", 1, 1},
      {line(1, "HT", "Alpha") + line(2, "HT", "Beta"), 2, W, "another home point", 0, 1},
      {line(1, "HT", "Alpha") + line(2, "T", "Alpha"), 2, W,
       "both entries of the alphabetic list lead to line 1", 0, 1},
      {line(1, "HT", "Alpha") + line(2, "L", "Alpha"), 2, W, nullptr, 0, 0},
      {line(1, "HT", "Alpha") + line(2, "T", "old mill"), 2, W, "sorts behind the list's fillers",
       0, 1},
      {line(1, "HT", "Alpha") + line(2, "T", "Zell"), 2, W, "sorts behind the list's fillers", 0,
       1},
      {line(1, "HT", "Alpha") + line(2, "T", "ZELL"), 2, W, nullptr, 0, 0},
  };
  // The trace prints the whole file, since several rows share a message part.
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.file);
    expect_case(c);
  }
}

}  // namespace
}  // namespace kolvex::tp::testing
