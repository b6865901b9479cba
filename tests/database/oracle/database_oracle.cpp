#include "tests/database/oracle/database_oracle.h"
#include "cycle/navigator_operations.h"

#include <algorithm>
#include <cstdio>

#include "core/navigator_state.h"
#include "core/read_number.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "navigation/readouts.h"
#include "navigation/target_solution.h"
#include "selection/pick_lists.h"

namespace kolvex::oracle {

namespace {

constexpr int kDosEndOfFile = 0x1A;
constexpr double kMetresPerFoot = 0.3048;

// The piece of the file being loaded, and the field taken from it.
char line_buffer[kLineBufferSize];
FixedText<kLineBufferSize> field_buffer;

// The turnpoint file read as a text-mode stream reads it on Windows, on every platform: a
// carriage return right before a line feed is dropped, and a DOS end-of-file byte ends the file.
class TextFile {
 public:
  explicit TextFile(const char* name) : file_(std::fopen(name, "rb")) {}
  ~TextFile() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Reads characters up to and including the next line feed, at most capacity - 1 of them,
  // into buffer and NUL-terminates them. Returns the number read; 0 at the end of the file.
  int read_piece(char* buffer, int capacity) {
    int length = 0;
    while (length < capacity - 1) {
      const int c = next();
      if (c == EOF) {
        break;
      }
      buffer[length++] = static_cast<char>(c);
      if (c == '\n') {
        break;
      }
    }
    buffer[length] = '\0';
    return length;
  }

 private:
  static constexpr int kNothingHeld = -2;

  int next() {
    if (ended_ || file_ == nullptr) {
      return EOF;
    }
    int c = held_;
    held_ = kNothingHeld;
    if (c == kNothingHeld) {
      c = std::fgetc(file_);
    }
    if (c == EOF || c == kDosEndOfFile) {
      ended_ = true;
      return EOF;
    }
    if (c == '\r') {
      const int following = std::fgetc(file_);
      if (following == '\n') {
        return '\n';
      }
      held_ = following;
    }
    return c;
  }

  std::FILE* file_;
  int held_ = kNothingHeld;
  bool ended_ = false;
};

// Stores field n of the line in slot, cut and padded to the width that pattern ("%-W.Ws") names.
template <std::size_t Capacity>
void store_field(FixedText<Capacity>& slot, std::string_view line, int n,
                 std::string_view pattern) {
  field_buffer.assign(extract_field(line, n));
  slot.assign_format(pattern, field_buffer.view());
}

// An elevation written in feet ("F") is stored in whole metres: 1000F becomes "305M  ".
void apply_elevation_rule(FixedText<8>& elevation) {
  if (!elevation.contains('F')) {
    return;
  }
  const double metres = read_number(elevation.view()) * kMetresPerFoot;
  FixedText<16> converted;
  converted.assign_format("%0.0f", metres);
  converted.append('M');
  // Only an exponent gives a value too long for the slot; it keeps its first 7 characters.
  elevation.assign_format("%-6s", converted.view());
}

void store_line(TurnpointRecord& record, std::string_view line) {
  store_field(record.code, line, 1, "%-4.4s");
  store_field(record.latitude, line, 2, "%-12.12s");
  store_field(record.longitude, line, 3, "%-12.12s");
  store_field(record.elevation, line, 4, "%-6.6s");
  apply_elevation_rule(record.elevation);
  store_field(record.kind, line, 5, "%-9.9s");
  store_field(record.name, line, 6, "%-12.12s");
  store_field(record.note, line, 7, "%-12.12s");
}

constexpr double kKeyStepKm = 0.01;

// Byte-wise order of list texts, each byte taken as unsigned.
bool sorts_before(std::string_view left, std::string_view right) {
  return std::lexicographical_compare(
      left.begin(), left.end(), right.begin(), right.end(),
      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

// The records of the distance build in progress, in the order they entered it: member k's
// distance key is the k-th key of the build, also once the list itself is full.
int distance_members[kStoreCapacity];

void clear_list(ListEntry (&entries)[kListCapacity]) {
  for (ListEntry& entry : entries) {
    entry.assign(kListPlaceholder);
  }
}

// Puts text into entry n while the list has room; after that a text replaces the entry that
// sorts last when it sorts before it, so a full list keeps the texts that sort first.
void enter_text(ListEntry (&entries)[kListCapacity], int n, std::string_view text) {
  if (n < kListCapacity) {
    entries[n].assign(text);
    return;
  }
  int last = 0;
  for (int k = 1; k < kListCapacity; ++k) {
    if (sorts_before(entries[last].view(), entries[k].view())) {
      last = k;
    }
  }
  if (sorts_before(text, entries[last].view())) {
    entries[last].assign(text);
  }
}

void sort_list(ListEntry (&entries)[kListCapacity]) {
  std::sort(std::begin(entries), std::end(entries), [](const ListEntry& a, const ListEntry& b) {
    return sorts_before(a.view(), b.view());
  });
}

std::string_view kinds_of_page(int page) {
  if (page == kTurnpointDistancePage) {
    return kTurnpointKinds;
  }
  if (page == kLandingPlacePage) {
    return kLandingPlaceKinds;
  }
  return {};
}

// The shown record's distance as a sort key, raised by 0.01 km for each earlier key of the
// build it equals, so that each entry leads back to its own record. Like the list it is built
// for, the scan goes once through the earlier keys and never starts over.
void make_unique_key(ListEntry& key, int n) {
  key.assign_format("%12.8f", navigator.target_distance_km);
  for (int k = 0; k < n; ++k) {
    if (turnpoint_store.records[distance_members[k]].distance_key == key.view()) {
      navigator.target_distance_km += kKeyStepKm;
      key.assign_format("%12.8f", navigator.target_distance_km);
    }
  }
}

}  // namespace

std::string_view extract_field(std::string_view line, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n && start < line.size(); ++i) {
    const std::size_t comma = line.find(',', start);
    start = comma == std::string_view::npos ? line.size() : comma + 1;
  }
  const std::size_t end = line.find_first_of(",\n", start);
  return line.substr(start, end == std::string_view::npos ? line.size() - start : end - start);
}

void load_turnpoints() {
  int count = 0;
  {
    TextFile file(kTurnpointFileName);
    while (true) {
      const int length = file.read_piece(line_buffer, kLineBufferSize);
      if (length == 0) {
        break;
      }
      // A piece without a line feed is a last line without line end, or the front of a line
      // longer than the buffer: neither is loaded.
      if (line_buffer[length - 1] != '\n') {
        continue;
      }
      // The line is a NUL-terminated text: a NUL byte inside it ends it.
      std::string_view line(line_buffer, static_cast<std::size_t>(length - 1));
      line = line.substr(0, line.find('\0'));
      // Lines beyond the store's capacity are read and dropped.
      if (count < kStoreCapacity) {
        store_line(turnpoint_store.records[count], line);
        ++count;
      }
    }
  }
  navigator.record_count = count;
  build_alphabetic_list();
  build_task_table();
}

void build_alphabetic_list() {
  clear_list(alphabetic_list.entries);
  const int count = loaded_record_count();
  int n = 0;
  for (int index = 0; index < count; ++index) {
    const TurnpointRecord& record = turnpoint_store.records[index];
    if (record.kind.contains_any(kTurnpointKinds)) {
      enter_text(alphabetic_list.entries, n, record.name.view());
      ++n;
    }
  }
  navigator.alphabetic_count = std::min(n, kListCapacity);
  sort_list(alphabetic_list.entries);
}

void build_distance_list() {
  update_position_readouts();
  clear_list(distance_list.entries);
  const std::string_view kinds = kinds_of_page(navigator.page);
  const int count = loaded_record_count();
  int n = 0;
  for (int index = 0; index < count; ++index) {
    TurnpointRecord& record = turnpoint_store.records[index];
    if (!record.kind.contains_any(kinds)) {
      continue;
    }
    select_record(index);
    navigator.bearing_to_target = solve_selected_target();
    ListEntry key;
    make_unique_key(key, n);
    record.distance_key.assign(key);
    distance_members[n] = index;
    enter_text(distance_list.entries, n, key.view());
    ++n;
  }
  navigator.distance_last = std::min(n, kListCapacity) - 1;
  sort_list(distance_list.entries);
}

}  // namespace kolvex::oracle
