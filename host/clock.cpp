#include "host/clock.h"

#include <chrono>

#include "host/floating_point.h"
#include "host/panel.h"

namespace {

const auto module_loaded = std::chrono::steady_clock::now();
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
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - module_loaded);
  // The count wraps like the host's 32-bit millisecond counters; the interval arithmetic of
  // the update cycle is wrap-safe.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(elapsed.count()));
}

}  // namespace kolvex
