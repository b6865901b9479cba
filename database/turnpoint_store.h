// The turnpoint file "KOL-VEX.dat" and the fixed store of its records.
//
// Reads: the file in the working folder. Writes: the store (the record count goes into the
// instrument's state through load_turnpoints, cycle/navigator_operations.h).
#pragma once

#include <cstddef>
#include <string_view>

#include "core/file_names.h"
#include "core/fixed_text.h"
#include "database/turnpoint_lines.h"

namespace kolvex {

constexpr int kStoreCapacity = 356;
// One piece of the file: at most 511 characters and the terminating NUL.
constexpr int kLineBufferSize = 512;
// The kind letter of the home point: the first record whose kind holds it is shown at switch-on.
inline constexpr char kHomeKind = 'H';

// The widths a record keeps of each field of a line; longer fields are cut.
inline constexpr std::size_t kCodeWidth = 4;
inline constexpr std::size_t kCoordinateWidth = 12;
inline constexpr std::size_t kElevationWidth = 6;
inline constexpr std::size_t kKindWidth = 9;
inline constexpr std::size_t kNameWidth = 12;
inline constexpr std::size_t kNoteWidth = 12;

// One line of the turnpoint file, each field cut and padded to its width. A task line
// ("A1,CODE,LEG": a task letter and point number in the code) is stored in the same slots: its
// turnpoint code stands in `latitude` and its leg distance in `longitude` (database/task_table).
struct TurnpointRecord {
  FixedText<8> code{"0000"};
  FixedText<16> latitude{"N002........"};
  FixedText<16> longitude{"E003........"};
  FixedText<8> elevation{"000000"};
  FixedText<12> kind{"000000000"};
  FixedText<16> name{"123456789012"};
  FixedText<16> note{"123456789012"};
  FixedText<16> distance_key{"123456789012"};
};

struct TurnpointStore {
  TurnpointRecord records[kStoreCapacity];
};

// The texts of the shown record.
struct TargetFields {
  FixedText<16> latitude{"N002........"};
  FixedText<16> longitude{"E003........"};
  FixedText<8> elevation{"000000"};
  FixedText<16> name{"123456789012"};
  FixedText<16> note{"123456789012"};
};

extern TurnpointStore turnpoint_store;
extern TargetFields target_fields;

// Reads the turnpoint file of this name into a store (the instrument's is turnpoint_store);
// returns how many records it read. A missing or unreadable file reads no record. Loading
// (load_turnpoints) also builds the lists.
int read_turnpoint_file(const char* file_name, TurnpointStore& store);

// The first record below record_count whose kind contains kHomeKind, or 0.
int find_home_record();

// record_count held to the store's bounds: the number of records the scans may visit.
int loaded_record_count();

// Tests only: the store, the shown record's texts and the reading buffer as the module loads
// them.
void reset_store_for_tests();

}  // namespace kolvex
