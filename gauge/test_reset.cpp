/*
 * Resets the state, store, task table, companion files and pick lists in turn, restoring each
 * module's load-time records for tests.
 */
#include "gauge/test_reset.h"

#include "core/navigator_state.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "navigation/companion_files.h"
#include "selection/pick_lists.h"

namespace kolvex {

void reset_instrument_for_tests() {
  reset_state_for_tests();
  reset_store_for_tests();
  reset_task_table_for_tests();
  reset_companion_files_for_tests();
  reset_pick_lists_for_tests();
}

}  // namespace kolvex
