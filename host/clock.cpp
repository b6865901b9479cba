#include "host/clock.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <chrono>
#endif

#include "host/floating_point.h"
#include "host/panel.h"

namespace {

// The system's millisecond count, wrapping at 2^32. On Windows it is GetTickCount, which every
// Windows the simulators run on provides.
std::uint32_t system_milliseconds() {
#if defined(_WIN32)
  return static_cast<std::uint32_t>(GetTickCount());
#else
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
#endif
}

const std::uint32_t module_loaded = system_milliseconds();
bool host_drives_clock = false;
std::int32_t host_clock_ms = 0;

}  // namespace

extern "C" {
KOLVEX_EXPORT void kolvex_set_clock_ms(std::int32_t milliseconds) {
  const kolvex::FloatingPointGuard guard;
  host_drives_clock = true;
  host_clock_ms = milliseconds;
}
}

namespace kolvex {

std::int32_t clock_ms() {
  if (host_drives_clock) {
    return host_clock_ms;
  }
  // The count wraps like the host's 32-bit millisecond counters (every 49.7 days); the interval
  // arithmetic of the update cycle is wrap-safe.
  return static_cast<std::int32_t>(system_milliseconds() - module_loaded);
}

}  // namespace kolvex
