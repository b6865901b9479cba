#include "database/turnpoint_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/navigator_state.h"
#include "core/read_number.h"
#include "core/units.h"

namespace kolvex {

TurnpointStore turnpoint_store;
TargetFields target_fields;

namespace {

constexpr char kDosEndOfFile = 0x1A;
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
      if (feed == nullptr) {
        if (!refill()) {
          return false;
        }
        continue;
      }
      const std::size_t scanned = static_cast<std::size_t>(feed - start);
      std::size_t kept_bytes = scanned;
      if (kept_bytes > 0 && feed[-1] == '\r') {
        --kept_bytes;
      }
      const std::size_t loaded = (dropped_ + kept_bytes) % kPieceLength;
      const std::size_t first = begin_ + kept_bytes - loaded;
      line = std::string_view(block + first, loaded);
      if (nul_ < first + loaded) {
        // The loaded part ends at its own first NUL byte; the line's first one may lie in front
        // of it, in the part not loaded.
        const void* cut = nul_ >= first ? block + nul_ : std::memchr(block + first, '\0', loaded);
        if (cut != nullptr) {
          line = line.substr(
              0, static_cast<std::size_t>(static_cast<const char*>(cut) - (block + first)));
        }
        begin_ += scanned + 1;
        find_nul();
      } else {
        begin_ += scanned + 1;
      }
      dropped_ = 0;
      return true;
    }
  }

 private:
  // Keeps the bytes not yet used at the front of the block and reads more behind them; false
  // when nothing more comes. The file ends at an end-of-file byte: nothing behind it is held.
  bool refill() {
    if (ended_ || file_ == nullptr) {
      return false;
    }
    std::size_t held = end_ - begin_;
    if (held == kBlockSize) {
      // A line longer than the block, with no line feed so far: its characters count one
      // each, and only the last ones can be loaded.
      dropped_ += held - kLineBufferSize;
      begin_ = end_ - kLineBufferSize;
      held = kLineBufferSize;
    }
    std::memmove(block, block + begin_, held);
    begin_ = 0;
    end_ = held;
    const std::size_t read = std::fread(block + end_, 1, kBlockSize - end_, file_);
    if (const void* end_of_file = std::memchr(block + end_, kDosEndOfFile, read)) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(end_of_file) - block);
      ended_ = true;
    } else {
      end_ += read;
      ended_ = read == 0;
    }
    find_nul();
    return end_ > held;
  }

  // The position of the next NUL byte held from begin_ on, or end_: few lines hold one.
  void find_nul() {
    const void* nul = std::memchr(block + begin_, '\0', end_ - begin_);
    nul_ = nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - block) : end_;
  }

  std::FILE* file_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::size_t dropped_ = 0;  // characters of the current line no longer held
  std::size_t nul_ = 0;
  bool ended_ = false;
};

// The low `count` bytes of a word (count up to 8).
constexpr std::uint64_t low_bytes(std::size_t count) {
  return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// A slot's whole character array from the words that hold its bytes, lowest first, built in
// registers: a slot written through memory in smaller pieces and read back whole stalls.
template <std::size_t Capacity>
FixedText<Capacity> text_of_words(std::uint64_t low, std::uint64_t high) {
  if constexpr (Capacity == 16) {
    return std::bit_cast<FixedText<Capacity>>(std::array<std::uint64_t, 2>{low, high});
  } else if constexpr (Capacity == 12) {
    return std::bit_cast<FixedText<Capacity>>(std::array<std::uint32_t, 3>{
        static_cast<std::uint32_t>(low), static_cast<std::uint32_t>(low >> 32),
        static_cast<std::uint32_t>(high)});
  } else {
    static_assert(Capacity == 8);
    return std::bit_cast<FixedText<Capacity>>(low);
  }
}

// Stores a field cut and padded with spaces to Width characters. The slot is written whole, as
// the plain character array it is, from the 16 bytes at the field's start where the block holds
// them: the field's characters kept, spaces up to the width, NUL bytes behind.
template <std::size_t Width, std::size_t Capacity>
void store_field(FixedText<Capacity>& slot, std::string_view field) {
  constexpr std::size_t kWindow = 16;
  constexpr std::uint64_t kSpaces = 0x2020202020202020u;
  static_assert(Width < Capacity && Capacity <= kWindow);
  static_assert(sizeof(FixedText<Capacity>) == Capacity);
  static_assert(std::endian::native == std::endian::little);
  const std::size_t kept = std::min(field.size(), Width);
  std::uint64_t words[2] = {};
  if (field.data() + kWindow <= block + kBlockSize) {
    std::memcpy(words, field.data(), kWindow);
  } else {
    std::memcpy(words, field.data(), kept);
  }
  const std::uint64_t keep_low = low_bytes(kept);
  const std::uint64_t keep_high = low_bytes(kept > 8 ? kept - 8 : 0);
  words[0] = (words[0] & keep_low) | (kSpaces & low_bytes(Width) & ~keep_low);
  words[1] = (words[1] & keep_high) | (kSpaces & low_bytes(Width > 8 ? Width - 8 : 0) & ~keep_high);
  slot = text_of_words<Capacity>(words[0], words[1]);
}

// The positions of the first commas of a line, up to `Count`; returns how many it found. Eight
// characters are looked at in one step.
template <int Count>
int find_commas(std::string_view line, std::size_t (&commas)[Count]) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  static_assert(std::endian::native == std::endian::little);
  int found = 0;
  std::size_t at = 0;
  for (; at + 8 <= line.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, 8);
    word ^= kOnes * ',';
    // The high bit of each byte that is zero now, that is of each comma, and of no other.
    std::uint64_t zeros = ~(((word & kLow7) + kLow7) | word | kLow7);
    while (zeros != 0) {
      commas[found++] = at + static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
      if (found == Count) {
        return found;
      }
      zeros &= zeros - 1;
    }
  }
  for (; at < line.size(); ++at) {
    if (line[at] == ',') {
      commas[found++] = at;
      if (found == Count) {
        return found;
      }
    }
  }
  return found;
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
  while (converted.size() < kElevationWidth) {
    converted.append(' ');
  }
  // Only an exponent gives a value too long for the slot; it keeps its first 7 characters.
  elevation.assign(converted);
}

void store_line(TurnpointRecord& record, std::string_view line) {
  // The seven fields split off in one pass; those the line lacks are empty, and a seventh comma
  // ends the last.
  std::size_t commas[kFieldCount];
  const int found = find_commas(line, commas);
  const auto field = [&](int i) {
    const std::size_t start = i == 0 ? 0 : i - 1 < found ? commas[i - 1] + 1 : line.size();
    const std::size_t stop = i < found ? commas[i] : line.size();
    return line.substr(start, stop - start);
  };
  store_field<kCodeWidth>(record.code, field(0));
  store_field<kCoordinateWidth>(record.latitude, field(1));
  store_field<kCoordinateWidth>(record.longitude, field(2));
  store_field<kElevationWidth>(record.elevation, field(3));
  apply_elevation_rule(record.elevation);
  store_field<kKindWidth>(record.kind, field(4));
  store_field<kNameWidth>(record.name, field(5));
  store_field<kNoteWidth>(record.note, field(6));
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

void read_turnpoint_file(const char* file_name) {
  int count = 0;
  {
    TurnpointLines lines(file_name);
    std::string_view line;
    // Lines beyond the store's capacity would be dropped: reading stops when it is full.
    while (count < kStoreCapacity && lines.next(line)) {
      store_line(turnpoint_store.records[count], line);
      ++count;
    }
  }
  navigator.record_count = count;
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

void reset_store_for_tests() {
  turnpoint_store = TurnpointStore{};
  target_fields = TargetFields{};
  std::memset(block, 0, sizeof block);
}

}  // namespace kolvex
