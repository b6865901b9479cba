// Tests only: the whole instrument back in its load-time state, so that each case (or fuzz
// input) starts as a freshly loaded module does.
#pragma once

namespace kolvex {

// Puts every record the instrument keeps back to its load-time contents, each through the reset
// beside it. The records the host writes (ImportTable, the module variables, the face's records,
// the clock it hands over) are the host's: attaching and installing write them again.
void reset_instrument_for_tests();

}  // namespace kolvex
