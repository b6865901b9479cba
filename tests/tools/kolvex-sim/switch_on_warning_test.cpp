// The emulator's warning at switch-on.
#include "tools/kolvex-sim/switch_on_warning.h"
#include "tests/tools/kolvex-tp/tp_test_support.h"

namespace kolvex::tp::testing {

using emulator::switch_on_warning;
namespace {

TEST(SwitchOnWarning, SaysWhenTheFileIsMissingOrHasErrors) {
  const std::string missing = (temp_folder() / "none" / "KOL-VEX.dat").string();
  EXPECT_EQ(switch_on_warning(missing), "kolvex-sim: warning: switched on without " + missing +
                                            ": the instrument has no turnpoint to show\n");
  EXPECT_EQ(switch_on_warning(write_temp(std::string(kHomeLine) + "** note\n")), "");
  std::string errors = kHomeLine;
  for (int i = 0; i < 7; ++i) {
    errors += "2,52.5,010:00.000E,1M,T,Decimal,\n";
  }
  const std::string warning = switch_on_warning(write_temp(errors));
  EXPECT_NE(warning.find("kolvex-tp check finds 7 errors:\n"), std::string::npos) << warning;
  EXPECT_NE(warning.find("KOL-VEX.dat:6: error: decimal degrees"), std::string::npos) << warning;
  EXPECT_EQ(warning.find("KOL-VEX.dat:7: error"), std::string::npos) << warning;
  EXPECT_NE(warning.find("  ...\n"), std::string::npos) << warning;
}

}  // namespace
}  // namespace kolvex::tp::testing
