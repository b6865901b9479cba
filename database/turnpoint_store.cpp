#include "database/turnpoint_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <emmintrin.h>

#include "core/format.h"
#include "core/navigator_state.h"
#include "core/read_number.h"
#include "core/units.h"
#include "database/turnpoint_lines.h"

namespace kolvex {

TurnpointStore turnpoint_store;
TargetFields target_fields;

namespace {

constexpr int kFieldCount = 7;
static_assert(kPieceLength == kLineBufferSize - 1);

// The file's bytes, read a block at a time. Of a line longer than the block only the last
// kLineBufferSize bytes are held: the record is built from fewer. The bytes behind the block
// let a field be read 16 bytes at a time wherever it starts.
constexpr std::size_t kBlockSize = 32768;
constexpr std::size_t kFieldWindow = 16;
char block[kBlockSize + kFieldWindow];

// Where the commas that split a line stand: the first seven, a seventh ending the last field.
// The places of commas the line lacks hold kNoComma.
constexpr std::size_t kNoComma = SIZE_MAX / 2;
struct LineSplit {
  std::size_t commas[kFieldCount];
  int comma_count = 0;
};

// The commas and line feeds among 64 bytes, one bit per byte, the first byte lowest.
struct ByteMarks {
  std::uint64_t commas;
  std::uint64_t feeds;
};

constexpr std::size_t kMarkedBytes = 64;

// The commas and line feeds of the block, a word for every 64 bytes: marked at once when the
// block is read, so that finding each line waits for no search through its bytes.
constexpr std::size_t kMarkedChunks = kBlockSize / kMarkedBytes;
std::uint64_t feed_marks[kMarkedChunks];
std::uint64_t comma_marks[kMarkedChunks];

ByteMarks mark_bytes(const char* text) {
  const __m128i comma = _mm_set1_epi8(',');
  const __m128i feed = _mm_set1_epi8('\n');
  ByteMarks marks{0, 0};
  for (std::size_t chunk = 0; chunk < kMarkedBytes / 16; ++chunk) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16 * chunk));
    const auto bits = [&](__m128i c) {
      return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)))}
             << (16 * chunk);
    };
    marks.commas |= bits(comma);
    marks.feeds |= bits(feed);
  }
  return marks;
}

// Adds the commas marked in `mask`, whose lowest bit stands for position `base`, to those of the
// split as positions from `origin`, up to seven.
void add_commas(LineSplit& split, std::uint64_t mask, std::size_t base, std::size_t origin) {
  if (split.comma_count == 0) {
    // The first seven without a branch on each: most lines lie within one marked word.
    for (std::size_t& comma : split.commas) {
      split.comma_count += mask != 0 ? 1 : 0;
      comma =
          mask != 0 ? base + static_cast<std::size_t>(std::countr_zero(mask)) - origin : kNoComma;
      mask &= mask - 1;
    }
    return;
  }
  for (; mask != 0 && split.comma_count < kFieldCount; mask &= mask - 1) {
    split.commas[split.comma_count++] =
        base + static_cast<std::size_t>(std::countr_zero(mask)) - origin;
  }
}

// The commas of a text that holds no line feed, up to seven: for the few lines not loaded
// whole (cut to their last characters, or at a NUL byte), whose marks say more than the text.
void split_text(std::string_view text, LineSplit& split) {
  split.comma_count = 0;
  for (std::size_t& comma : split.commas) {
    comma = kNoComma;
  }
  for (std::size_t at = 0; at < text.size() && split.comma_count < kFieldCount;
       at += kMarkedBytes) {
    char window[kMarkedBytes] = {};
    std::memcpy(window, text.data() + at, std::min(text.size() - at, kMarkedBytes));
    add_commas(split, mark_bytes(window).commas, at, 0);
  }
}

// The lines of the turnpoint file as database/turnpoint_lines.h reads them (LineCutter), read
// from the file a block at a time with the commas and line feeds marked, so that a line is found
// without a search through its bytes. The differential tests hold the two to the same lines.
class TurnpointLines {
 public:
  explicit TurnpointLines(const char* name) : file_(std::fopen(name, "rb")) {
    if (file_ != nullptr) {
      // The block is the only buffer: the stream needs none of its own.
      std::setvbuf(file_, nullptr, _IONBF, 0);
    }
  }
  ~TurnpointLines() {
    if (file_ != nullptr) {
      std::fclose(file_);
    }
  }
  TurnpointLines(const TurnpointLines&) = delete;
  TurnpointLines& operator=(const TurnpointLines&) = delete;

  // The text of the next line that is loaded, up to its first NUL byte (the line is a
  // NUL-terminated text), and where its commas stand; false at the end of the file.
  bool next(std::string_view& line, LineSplit& split) {
    std::size_t feed = 0;
    while (!find_feed(feed)) {
      if (!refill()) {
        return false;
      }
    }
    const std::size_t scanned = feed - begin_;
    std::size_t kept_bytes = scanned;
    if (kept_bytes > 0 && block[begin_ + kept_bytes - 1] == '\r') {
      --kept_bytes;
    }
    const std::size_t length = dropped_ + kept_bytes;
    const std::size_t loaded = loaded_length(length);
    const std::size_t first = begin_ + kept_bytes - loaded;
    line = std::string_view(block + first, loaded);
    bool marked_commas = first == begin_;
    if (nul_ < first + loaded) {
      // The loaded part ends at its own first NUL byte; the line's first one may lie in front
      // of it, in the part not loaded.
      const void* cut = nul_ >= first ? block + nul_ : std::memchr(block + first, '\0', loaded);
      if (cut != nullptr) {
        line = line.substr(
            0, static_cast<std::size_t>(static_cast<const char*>(cut) - (block + first)));
        marked_commas = false;
      }
    }
    if (marked_commas) {
      // The commas marked in front of the line feed are the line's own.
      collect_commas(begin_, feed, split);
    } else {
      split_text(line, split);
    }
    const bool past_nul = nul_ <= feed;
    begin_ = feed + 1;
    if (past_nul) {
      find_nul();
    }
    dropped_ = 0;
    return true;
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
    const std::size_t wanted = kBlockSize - end_;
    const std::size_t read = std::fread(block + end_, 1, wanted, file_);
    if (const void* end_of_file = std::memchr(block + end_, kDosEndOfFile, read)) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(end_of_file) - block);
      ended_ = true;
    } else {
      end_ += read;
      ended_ = read < wanted;  // the end of the file (or an error): no further call finds more
    }
    find_nul();
    mark_held();
    return end_ > held;
  }

  // The first line feed held from begin_ on; false when none is held.
  bool find_feed(std::size_t& feed) const {
    std::size_t chunk = begin_ / kMarkedBytes;
    if (chunk >= marked_chunks_) {
      return false;
    }
    std::uint64_t feeds = feed_marks[chunk] & (~std::uint64_t{0} << (begin_ % kMarkedBytes));
    while (feeds == 0) {
      if (++chunk >= marked_chunks_) {
        return false;
      }
      feeds = feed_marks[chunk];
    }
    feed = chunk * kMarkedBytes + static_cast<std::size_t>(std::countr_zero(feeds));
    return true;
  }

  // The commas of block[from, to), from its start, up to seven.
  static void collect_commas(std::size_t from, std::size_t to, LineSplit& split) {
    split.comma_count = 0;
    const std::size_t last = to / kMarkedBytes;
    for (std::size_t chunk = from / kMarkedBytes; chunk <= last; ++chunk) {
      std::uint64_t commas = comma_marks[chunk];
      const std::size_t base = chunk * kMarkedBytes;
      if (base < from) {
        commas &= ~std::uint64_t{0} << (from - base);
      }
      if (chunk == last) {
        commas &= (std::uint64_t{1} << (to - base)) - 1;
      }
      add_commas(split, commas, base, from);
      if (split.comma_count == kFieldCount) {
        return;
      }
    }
  }

  // Marks the commas and line feeds of the bytes held, a chunk at a time; a chunk's bits past
  // the bytes held are cleared.
  void mark_held() {
    marked_chunks_ = (end_ + kMarkedBytes - 1) / kMarkedBytes;
    for (std::size_t chunk = 0; chunk < marked_chunks_; ++chunk) {
      const ByteMarks marks = mark_bytes(block + chunk * kMarkedBytes);
      feed_marks[chunk] = marks.feeds;
      comma_marks[chunk] = marks.commas;
    }
    if (const std::size_t tail = end_ % kMarkedBytes; tail != 0) {
      feed_marks[marked_chunks_ - 1] &= (std::uint64_t{1} << tail) - 1;
      comma_marks[marked_chunks_ - 1] &= (std::uint64_t{1} << tail) - 1;
    }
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
  std::size_t marked_chunks_ = 0;
  bool ended_ = false;
};

// Masks of the first n bytes of 16 (all bits set), and texts of n spaces, for n from 0 to 16.
struct alignas(16) ByteRows {
  unsigned char rows[kFieldWindow + 1][kFieldWindow];
  constexpr explicit ByteRows(unsigned char value) : rows{} {
    for (std::size_t n = 0; n <= kFieldWindow; ++n) {
      for (std::size_t i = 0; i < n; ++i) {
        rows[n][i] = value;
      }
    }
  }
  constexpr const unsigned char* operator[](std::size_t n) const { return rows[n]; }
};
constexpr ByteRows kFirstBytes{0xFF};
constexpr ByteRows kSpaces{' '};

// Stores a field cut and padded with spaces to Width characters. The slot is written whole, as
// the plain character array it is, from the 16 bytes at the field's start (the block has room
// behind its end for them): the field's characters kept, spaces up to the width, NUL bytes
// behind. Built in a register: a slot written in smaller pieces and read back whole stalls the
// processor.
// Returns the slot's bytes as written.
template <std::size_t Width, std::size_t Capacity>
__m128i store_field(FixedText<Capacity>& slot, std::string_view field) {
  static_assert(Width < Capacity && Capacity <= kFieldWindow);
  static_assert(sizeof(FixedText<Capacity>) == Capacity);
  const std::size_t kept = std::min(field.size(), Width);
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field.data()));
  const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(kFirstBytes[kept]));
  const __m128i spaces = _mm_load_si128(reinterpret_cast<const __m128i*>(kSpaces[Width]));
  const __m128i text = _mm_or_si128(_mm_and_si128(bytes, keep), _mm_andnot_si128(keep, spaces));
  std::memcpy(static_cast<void*>(&slot), &text, Capacity);
  return text;
}

// Whether the bytes hold the character c.
bool holds(__m128i bytes, char c) {
  return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))) != 0;
}

// An elevation written in feet ("F") is stored in whole metres: 1000F becomes "305M  ".
// The height of a slot written in feet, in metres.
double metres_of(const FixedText<8>& elevation) {
  return read_number(elevation.view()) * kMetresPerFoot;
}

// The slot's text for a height in metres, whole: 1000F becomes "305M  ".
void store_metres(FixedText<8>& elevation, double metres) {
  char converted[16];
  std::size_t length = format_whole(converted, sizeof converted - 1, metres);
  // Only an exponent gives a value too long for the slot; it keeps its first 7 characters.
  length = std::min(length, sizeof converted - 2);
  converted[length++] = 'M';
  while (length < kElevationWidth) {
    converted[length++] = ' ';
  }
  elevation.assign(std::string_view(converted, length));
}

// Stores the line's fields; true when its elevation is given in feet and is still to be
// converted.
bool store_line(TurnpointRecord& record, std::string_view line, const LineSplit& split) {
  // The seven fields; those the line lacks are empty, and a seventh comma ends the last.
  const auto field = [&](int i) {
    const std::size_t start = i == 0 ? 0 : std::min(split.commas[i - 1] + 1, line.size());
    const std::size_t stop = std::min(split.commas[i], line.size());
    return std::string_view(line.data() + start, stop - start);
  };
  store_field<kCodeWidth>(record.code, field(0));
  store_field<kCoordinateWidth>(record.latitude, field(1));
  store_field<kCoordinateWidth>(record.longitude, field(2));
  const bool feet = holds(store_field<kElevationWidth>(record.elevation, field(3)), 'F');
  store_field<kKindWidth>(record.kind, field(4));
  store_field<kNameWidth>(record.name, field(5));
  store_field<kNoteWidth>(record.note, field(6));
  return feet;
}

// The records whose elevation is given in feet, converted once the file is read: all heights
// read, then all written, each step free of the one before, so the processor overlaps them.
int records_in_feet[kStoreCapacity];
double heights_in_metres[kStoreCapacity];

void convert_feet_to_metres(TurnpointStore& store, int count) {
  for (int i = 0; i < count; ++i) {
    heights_in_metres[i] = metres_of(store.records[records_in_feet[i]].elevation);
  }
  for (int i = 0; i < count; ++i) {
    store_metres(store.records[records_in_feet[i]].elevation, heights_in_metres[i]);
  }
}

}  // namespace

int read_turnpoint_file(const char* file_name, TurnpointStore& store) {
  int count = 0;
  int in_feet = 0;
  {
    TurnpointLines lines(file_name);
    std::string_view line;
    LineSplit split;
    // Lines beyond the store's capacity would be dropped: reading stops when it is full.
    while (count < kStoreCapacity && lines.next(line, split)) {
      records_in_feet[in_feet] = count;
      in_feet += store_line(store.records[count], line, split) ? 1 : 0;
      ++count;
    }
  }
  convert_feet_to_metres(store, in_feet);
  return count;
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
    if (turnpoint_store.records[index].kind.contains(kHomeKind)) {
      return index;
    }
  }
  return 0;
}

void reset_store_for_tests() {
  turnpoint_store = TurnpointStore{};
  target_fields = TargetFields{};
  std::memset(block, 0, sizeof block);
  std::memset(feed_marks, 0, sizeof feed_marks);
  std::memset(comma_marks, 0, sizeof comma_marks);
  std::memset(records_in_feet, 0, sizeof records_in_feet);
  std::memset(heights_in_metres, 0, sizeof heights_in_metres);
}

}  // namespace kolvex
