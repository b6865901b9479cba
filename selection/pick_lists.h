// The alphabetic and distance pick lists built from the store, and the selection of the shown
// record. The builds return what the instrument's state takes from them; the operations of
// cycle/navigator_operations.h write it.
//
// Reads: the store, navigator.record_count, aircraft_lat_min, aircraft_lon_min. Writes: the
// lists and their work tables, the records' distance keys, target_fields.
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

// Makes record `index` the shown record. An index outside the store changes nothing.
void select_record(int index);

// Fills the alphabetic list from the loaded turnpoints; returns how many entries it holds.
int fill_alphabetic_list();

// Shows the record named by the alphabetic list's entry at `position`; returns its index, or
// record_count when none is found.
int pick_alphabetic(int position);

// What a distance list build leaves: how many records it sorted, the last of them (-1 for
// none) and that record's distance with the raises that made its key unique.
struct DistanceListBuild {
  int member_count;
  int last_member;
  double last_distance_km;
};

// Fills the distance list for `page` (turnpoints on 24, landing places on 25) by the distance
// from the aircraft's position in the instrument's state.
DistanceListBuild fill_distance_list(int page);

// Shows the record whose distance key is the entry at `position`; returns its index, or
// record_count when none is found.
int pick_by_distance(int position);

// Tests only: the lists and the builds' work tables as the module loads them.
void reset_pick_lists_for_tests();

}  // namespace kolvex
