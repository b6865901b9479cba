// The floating-point guard at the module's entries: inside it the instrument's environment,
// after it exactly the host's, whatever the host had set and whatever the instrument raised.
#include "host/floating_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

#if KOLVEX_GUARDS_FLOATING_POINT

using kolvex::FloatingPointEnvironment;
using kolvex::FloatingPointGuard;

// Single precision, rounding down, invalid, divide-by-zero and overflow unmasked, and the
// (masked) precision flag already raised in both units.
constexpr std::uint16_t kHostControl = 0x0472;
constexpr std::uint16_t kPrecisionFlag = 0x0020;
constexpr std::uint32_t kHostMxcsr = 0x3900 | kPrecisionFlag;
constexpr FloatingPointEnvironment kHost = {{kHostControl, kPrecisionFlag, 0, 0, 0, 0, 0},
                                            kHostMxcsr};

volatile double zero = 0.0;
volatile double huge = std::numeric_limits<double>::max();

// An entry that raises every exception the host has unmasked and returns a double (through
// st(0) on 32-bit Windows).
__attribute__((noinline)) double entry_raising_everything(double value) {
  const FloatingPointGuard guard;
  volatile double sink = zero / zero;
  sink = 1.0 / zero;
  sink = huge * 4.0;
  (void)sink;
  return value * 2.0;
}

__attribute__((noinline)) double guarded_atan2(double y, double x) {
  const FloatingPointGuard guard;
  return std::atan2(y, x);
}

class FloatingPointGuardTest : public testing::Test {
 protected:
  void SetUp() override { own_ = kolvex::read_floating_point_environment(); }
  void TearDown() override { kolvex::load_floating_point_environment(own_); }
  FloatingPointEnvironment own_{};
};

TEST_F(FloatingPointGuardTest, SetsTheInstrumentsEnvironmentInside) {
  kolvex::load_floating_point_environment(kHost);
  FloatingPointEnvironment inside{};
  {
    const FloatingPointGuard guard;
    inside = kolvex::read_floating_point_environment();
  }
  kolvex::load_floating_point_environment(own_);
  EXPECT_EQ(inside.x87_control(), kolvex::kInstrumentX87Control);
  EXPECT_EQ(inside.x87_status() & kolvex::kX87StatusFlags, 0);
  EXPECT_EQ(inside.mxcsr, kolvex::kInstrumentMxcsr);
}

TEST_F(FloatingPointGuardTest, GivesTheHostItsEnvironmentBackExactly) {
  kolvex::load_floating_point_environment(kHost);
  const double result = entry_raising_everything(1.25);
  const FloatingPointEnvironment after = kolvex::read_floating_point_environment();
  kolvex::load_floating_point_environment(own_);
  EXPECT_EQ(result, 2.5);
  EXPECT_EQ(after.x87_control(), kHostControl);
  EXPECT_EQ(after.x87_status() & kolvex::kX87StatusFlags, kPrecisionFlag);
  EXPECT_EQ(after.mxcsr, kHostMxcsr);
}

TEST_F(FloatingPointGuardTest, RuntimeFunctionsComputeAsInTheDefaultEnvironment) {
  const double y = 0.7123456789;
  const double x = 0.4987654321;
  const double expected = std::atan2(y, x);
  kolvex::load_floating_point_environment(kHost);
  const double guarded = guarded_atan2(y, x);
  kolvex::load_floating_point_environment(own_);
  EXPECT_EQ(guarded, expected);
}

#else

TEST(FloatingPointGuardTest, OnlyTheWindowsBuildsGuard) {
  GTEST_SKIP() << "this build's hosts leave the floating-point environment alone";
}

#endif

}  // namespace
