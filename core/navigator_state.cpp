/*
 * Defines the two shared state records and a tests-only reset to their declared defaults.
 */
#include "core/navigator_state.h"

namespace kolvex {

NavigatorState navigator;
ReadoutTexts readouts;

void reset_state_for_tests() {
  // Fresh value-initialized records carry the member defaults, the same contents as at load.
  navigator = NavigatorState{};
  readouts = ReadoutTexts{};
}

}  // namespace kolvex
