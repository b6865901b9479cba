// The turnpoint loader and the two list builds as they were first written: straightforward
// scans whose results are the reference for the faster code in database/. The tests and the fuzz
// target run both on the same state and compare every result; nothing here is part of the
// module.
//
// The functions work on the instrument's own state (the store, the lists, navigator,
// target_fields and the readouts), exactly as the functions they mirror do.
#pragma once

#include <string>
#include <string_view>

namespace kolvex::oracle {

void load_turnpoints();
std::string_view extract_field(std::string_view line, int n);
void build_alphabetic_list();
void build_distance_list();

// Loads "KOL-VEX.dat", then on the turnpoint page, the landing-place page and one other page
// builds the distance list and picks every position of both lists: once with the database's
// functions and once with the oracle's, each from the state found on entry. Returns the first
// difference in what they leave behind (every record slot and distance key, both lists, the
// counts, the shown texts, the solution values and readouts, the task table, every pick's
// result), or an empty text. The state is left as the database's functions leave it.
std::string compare_load_and_builds();

}  // namespace kolvex::oracle
