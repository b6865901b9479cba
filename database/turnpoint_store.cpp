#include "database/turnpoint_store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "database/pick_lists.h"
#include "database/task_table.h"
#include "gauge/navigator_state.h"
#include "gauge/read_number.h"

namespace kolvex {

TurnpointStore turnpoint_store;
TargetFields target_fields;

namespace {

constexpr char kDosEndOfFile = 0x1A;
constexpr double kMetresPerFoot = 0.3048;
constexpr int kFieldCount = 7;
// The longest piece of a line the loader reads at once, its line feed included.
constexpr std::size_t kPieceLength = kLineBufferSize - 1;

// The file's bytes, read a block at a time. Of a line longer than the block only the last
// kLineBufferSize bytes are held: the record is built from fewer.
constexpr std::size_t kBlockSize = 16384;
char block[kBlockSize];

// The lines of the turnpoint file as a text-mode stream reads them on Windows, on every
// platform: a carriage return right before a line feed is dropped, and a DOS end-of-file byte
// ends the file. The file is read in pieces of at most 511 characters up to and including a
// line feed, and a piece without a line feed is not loaded: a last line without line end, and
// every piece but the last of a longer line. So a line of L characters is loaded from its last
// L % 511 characters.
class TurnpointLines {
 public:
  explicit TurnpointLines(const char* name) : file_(std::fopen(name, "rb")) {}
  ~TurnpointLines() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  TurnpointLines(const TurnpointLines&) = delete;
  TurnpointLines& operator=(const TurnpointLines&) = delete;

  // The text of the next line that is loaded, up to its first NUL byte (the line is a
  // NUL-terminated text); false at the end of the file.
  bool next(std::string_view& line) {
    while (true) {
      const char* start = block + begin_;
      const std::size_t held = end_ - begin_;
      const char* feed = static_cast<const char*>(std::memchr(start, '\n', held));
      const std::size_t scanned = feed != nullptr ? static_cast<std::size_t>(feed - start) : held;
      if (std::memchr(start, kDosEndOfFile, scanned) != nullptr) {
        begin_ = end_;
        ended_ = true;
        return false;
      }
      if (feed != nullptr) {
        std::size_t kept_bytes = scanned;
        if (kept_bytes > 0 && feed[-1] == '\r') {
          --kept_bytes;
        }
        const std::size_t length = dropped_ + kept_bytes;
        const std::size_t loaded = length % kPieceLength;
        line = std::string_view(start + kept_bytes - loaded, loaded);
        line = line.substr(0, line.find('\0'));
        begin_ += scanned + 1;
        dropped_ = 0;
        return true;
      }
      if (!refill()) {
        return false;
      }
    }
  }

 private:
  // Keeps the bytes not yet used at the front of the block and reads more behind them; false
  // when nothing more comes.
  bool refill() {
    if (ended_ || file_ == nullptr) {
      return false;
    }
    std::size_t held = end_ - begin_;
    if (held == kBlockSize) {
      // A line longer than the block, with no line feed and no end-of-file byte so far: its
      // characters count one each, and only the last ones can be loaded.
      dropped_ += held - kLineBufferSize;
      begin_ = end_ - kLineBufferSize;
      held = kLineBufferSize;
    }
    std::memmove(block, block + begin_, held);
    begin_ = 0;
    end_ = held;
    const std::size_t read = std::fread(block + end_, 1, kBlockSize - end_, file_);
    end_ += read;
    ended_ = read == 0;
    return !ended_;
  }

  std::FILE* file_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t dropped_ = 0;  // characters of the current line no longer held
  bool ended_ = false;
};

// Stores a field cut and padded with spaces to Width characters.
template <std::size_t Width, std::size_t Capacity>
void store_field(FixedText<Capacity>& slot, std::string_view field) {
  static_assert(Width < Capacity);
  char padded[Width];
  const std::size_t kept = std::min(field.size(), Width);
  std::memcpy(padded, field.data(), kept);
  std::memset(padded + kept, ' ', Width - kept);
  slot.assign(std::string_view(padded, Width));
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
  // The seven fields split off in one pass; those the line lacks are empty.
  std::string_view fields[kFieldCount];
  const char* next = line.data();
  const char* const end = next + line.size();
  for (std::string_view& field : fields) {
    const char* comma =
        static_cast<const char*>(std::memchr(next, ',', static_cast<std::size_t>(end - next)));
    const char* stop = comma != nullptr ? comma : end;
    field = std::string_view(next, static_cast<std::size_t>(stop - next));
    next = comma != nullptr ? comma + 1 : end;
  }
  store_field<4>(record.code, fields[0]);
  store_field<12>(record.latitude, fields[1]);
  store_field<12>(record.longitude, fields[2]);
  store_field<6>(record.elevation, fields[3]);
  apply_elevation_rule(record.elevation);
  store_field<9>(record.kind, fields[4]);
  store_field<12>(record.name, fields[5]);
  store_field<12>(record.note, fields[6]);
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
    TurnpointLines lines(kTurnpointFileName);
    std::string_view line;
    // Lines beyond the store's capacity would be dropped: reading stops when it is full.
    while (count < kStoreCapacity && lines.next(line)) {
      store_line(turnpoint_store.records[count], line);
      ++count;
    }
  }
  navigator.record_count = count;
  build_alphabetic_list();
  build_task_table();
}

int loaded_record_count() {
  if (navigator.record_count < 0) {
    return 0;
  }
  return navigator.record_count < kStoreCapacity ? navigator.record_count : kStoreCapacity;
}

int find_home_record() {
  const int count = loaded_record_count();
  for (int index = 0; index < count; ++index) {
    if (turnpoint_store.records[index].kind.contains('H')) {
      return index;
    }
  }
  return 0;
}

}  // namespace kolvex
