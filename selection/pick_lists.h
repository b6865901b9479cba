// Loading the turnpoint file, the alphabetic and distance pick lists built from it, and the
// selection of the shown record.
//
// Reads: the file, the store, navigator.page and record_count. Writes: the store, the task
// table, target_fields, the lists,
// navigator.alphabetic_count and distance_last, the records' distance keys, and (through the
// position readouts and the target solution while a distance list is built) the aircraft
// position and its readouts, target_distance_km, bearing_to_target, distance_text and
// bearing_text.
#pragma once

#include <string_view>

#include "core/fixed_text.h"
#include "core/state_values.h"

namespace kolvex {

constexpr int kListCapacity = 256;
inline constexpr const char* kListPlaceholder = "ZZZZZZZZZZZZ";
// The record sets of the two distance pages.
inline constexpr const char* kTurnpointKinds = "TSFR";
inline constexpr const char* kLandingPlaceKinds = "ALMW";

using ListEntry = FixedText<16>;

struct AlphabeticList {
  constexpr AlphabeticList() {
    for (ListEntry& entry : entries) {
      entry.assign(kListPlaceholder);
    }
  }
  ListEntry entries[kListCapacity];
};

struct DistanceList {
  constexpr DistanceList() {
    for (ListEntry& entry : entries) {
      entry.assign(kListPlaceholder);
    }
  }
  ListEntry entries[kListCapacity];
};

extern AlphabeticList alphabetic_list;
extern DistanceList distance_list;

// Reads "KOL-VEX.dat" into the store, sets record_count, then builds the alphabetic list and
// the task table. A missing or unreadable file loads no record.
void load_turnpoints();

// The same from a file of any name: what the instrument would load from it.
void load_turnpoints_from(const char* file_name);

// Makes record `index` the shown record. An index outside the store changes nothing.
void select_record(int index);

// Fills the alphabetic list from the loaded turnpoints and sets alphabetic_count.
void build_alphabetic_list();

// Shows the record named by the alphabetic list's entry at `position`; returns its index, or
// record_count when none is found.
int pick_alphabetic(int position);

// Rebuilds the distance list for the page on show (turnpoints on 24, landing places on 25).
void build_distance_list();

// Shows the record whose distance key is the entry at `position`; returns its index, or
// record_count when none is found.
int pick_by_distance(int position);

// Tests only: the lists and the builds' work tables as the module loads them.
void reset_pick_lists_for_tests();

}  // namespace kolvex
