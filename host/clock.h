// The module's millisecond clock: its own since it was loaded, or the host's once a host hands
// its readings over through kolvex_set_clock_ms (host/panel.h).
#pragma once

#include <cstdint>

namespace kolvex {

// Milliseconds since the module was loaded, or the last value a host handed over.
std::int32_t clock_ms();

}  // namespace kolvex
