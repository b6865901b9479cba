// The record the host finds by name to reach the gauge.
#include "host/floating_point.h"
#include "host/panel.h"

namespace {

void KOLVEX_HOSTCALL module_init() {
  const kolvex::FloatingPointGuard guard;
}
void KOLVEX_HOSTCALL module_deinit() {
  const kolvex::FloatingPointGuard guard;
}

}  // namespace

extern "C" {

KOLVEX_EXPORT GAUGESLINKAGE Linkage = {
    .module_id = LINKAGE_MODULE_ID,
    .module_init = module_init,
    .module_deinit = module_deinit,
    .gauge_headers = {&gauge_header, nullptr},
};

}  // extern "C"
