#include "selection/pick_lists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/letter_set.h"
#include "core/navigator_state.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "navigation/readouts.h"
#include "navigation/target_solution.h"

namespace kolvex {

AlphabeticList alphabetic_list;
DistanceList distance_list;

namespace {

constexpr double kKeyStepKm = 0.01;

// A list text as two numbers that compare as the text does byte-wise: its bytes, NUL-filled to
// sixteen, read most significant first. A list text holds at most 15 characters and no NUL.
struct SortText {
  std::uint64_t high = 0;
  std::uint64_t low = 0;

  friend constexpr bool operator==(const SortText&, const SortText&) = default;
  friend constexpr bool operator<(const SortText& a, const SortText& b) {
    return a.high < b.high || (a.high == b.high && a.low < b.low);
  }
};

// The high bit of each zero byte of a word.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  return ~(((word & kLow7) + kLow7) | word | kLow7);
}

// The bytes of a list text in order, each as unsigned, NUL bytes behind the text: read whole
// from the text's 16-byte array, the bytes from its first NUL on cleared (found a word at a
// time: counting the size a byte at a time cost the alphabetic list a sixth of its time).
constexpr SortText sort_text(const ListEntry& text) {
  static_assert(std::endian::native == std::endian::little);
  auto words = std::bit_cast<std::array<std::uint64_t, 2>>(text);
  words[1] &= 0x00FFFFFFFFFFFFFFu;  // the last byte is never part of the text
  const auto before_first_zero = [](std::uint64_t zeros) { return (zeros & (0 - zeros)) - 1; };
  const std::uint64_t zeros = zero_bytes(words[0]);
  if (zeros != 0) {
    words[0] &= before_first_zero(zeros);
    words[1] = 0;
  } else {
    words[1] &= before_first_zero(zero_bytes(words[1]));
  }
  return {__builtin_bswap64(words[0]), __builtin_bswap64(words[1])};
}

// The list text a sort text was made from.
constexpr ListEntry text_of(const SortText& order) {
  return std::bit_cast<ListEntry>(
      std::array<std::uint64_t, 2>{__builtin_bswap64(order.high), __builtin_bswap64(order.low)});
}

constexpr SortText kPlaceholder = sort_text(ListEntry{kListPlaceholder});

// The texts of the build in progress, one per record entered.
SortText list_texts[kStoreCapacity];

// Sorts texts: by their first eight bytes, one comparison each, and then each run of texts
// that share them by the rest.
void sort_texts(SortText* texts, int n) {
  std::sort(texts, texts + n, [](const SortText& a, const SortText& b) { return a.high < b.high; });
  for (int i = 1; i < n; ++i) {
    if (texts[i].high != texts[i - 1].high || !(texts[i] < texts[i - 1])) {
      continue;
    }
    const SortText moved = texts[i];
    int at = i;
    for (; at > 0 && texts[at - 1].high == moved.high && moved < texts[at - 1]; --at) {
      texts[at] = texts[at - 1];
    }
    texts[at] = moved;
  }
}

// Fills the list with the texts that sort first, in order. A list that entered fewer than 256
// texts holds the placeholder in the other entries, sorted among its texts.
void fill_list(ListEntry (&entries)[kListCapacity], SortText* texts, int n) {
  sort_texts(texts, n);
  const int listed = std::min(n, kListCapacity);
  int from = 0;
  int out = 0;
  while (from < listed && texts[from] < kPlaceholder) {
    entries[out++] = text_of(texts[from++]);
  }
  const ListEntry placeholder = text_of(kPlaceholder);
  while (out < kListCapacity - (listed - from)) {
    entries[out++] = placeholder;
  }
  while (from < listed) {
    entries[out++] = text_of(texts[from++]);
  }
}

bool valid_position(int position) {
  return position >= 0 && position < kListCapacity;
}

void show_record(const TurnpointRecord& record) {
  target_fields.latitude.assign(record.latitude);
  target_fields.longitude.assign(record.longitude);
  target_fields.elevation.assign(record.elevation);
  target_fields.name.assign(record.name);
  target_fields.note.assign(record.note);
}

constexpr LetterSet kTurnpointLetters{kTurnpointKinds};
constexpr LetterSet kLandingPlaceLetters{kLandingPlaceKinds};
constexpr LetterSet kNoLetters{""};

const LetterSet& kinds_of_page(int page) {
  if (page == kTurnpointDistancePage) {
    return kTurnpointLetters;
  }
  if (page == kLandingPlacePage) {
    return kLandingPlaceLetters;
  }
  return kNoLetters;
}

// The keys given so far in a distance build, by text: for each different text the members of
// the build (0 for the first record entered, 1 for the next, ...) that hold it, in order.
class KeyIndex {
 public:
  static constexpr int kNone = -1;

  // Every slot free and every link cleared, as at load.
  void reset() {
    for (Slot& slot : slots_) {
      slot = Slot{};
    }
    for (int& link : next_) {
      link = 0;
    }
    stamp_ = 0;
  }

  void clear() {
    if (++stamp_ == 0) {  // after four billion builds: every slot is free again
      for (Slot& slot : slots_) {
        slot.stamp = 0;
      }
      stamp_ = 1;
    }
  }

  // The first member holding this text, or kNone.
  int first(const SortText& text) const {
    const Slot& slot = slots_[find(text)];
    return slot.stamp == stamp_ ? slot.first : kNone;
  }
  // The next member after `member` with the same text, or kNone.
  int next(int member) const { return next_[member]; }

  // Member `member`, the latest, holds this text.
  void add(const SortText& text, int member) {
    Slot& slot = slots_[find(text)];
    next_[member] = kNone;
    if (slot.stamp != stamp_) {
      // Field by field: a whole slot built aside and copied in stalls on its own parts.
      slot.text = text;
      slot.first = member;
      slot.last = member;
      slot.stamp = stamp_;
      return;
    }
    next_[slot.last] = member;
    slot.last = member;
  }

 private:
  // A power of two, above twice the most members a build can have.
  static constexpr std::size_t kSlots = 1024;
  static_assert(kSlots >= 2 * kStoreCapacity);

  struct Slot {
    SortText text;
    int first = kNone;
    int last = kNone;
    std::uint32_t stamp = 0;  // the slot is in use in the build of this stamp
  };

  // The slot holding this text, or the free slot where it would go.
  std::size_t find(const SortText& text) const {
    std::size_t at =
        static_cast<std::size_t>(
            ((text.high * 0x9E3779B97F4A7C15u) ^ (text.low * 0xC2B2AE3D27D4EB4Fu)) >> 40) &
        (kSlots - 1);
    while (slots_[at].stamp == stamp_ && !(slots_[at].text == text)) {
      at = (at + 1) & (kSlots - 1);
    }
    return at;
  }

  Slot slots_[kSlots];
  int next_[kStoreCapacity] = {};
  std::uint32_t stamp_ = 0;
};

KeyIndex distance_keys;

// Each record's position as last read for a distance build, with the texts it was read from:
// a record's texts change only when a file is loaded, but the aircraft moves between builds.
struct ReadPosition {
  FixedText<16> latitude;
  FixedText<16> longitude;
  GroundPosition position{};
  bool read = false;
};
ReadPosition read_positions[kStoreCapacity];

template <std::size_t Capacity>
bool same_bytes(const FixedText<Capacity>& a, const FixedText<Capacity>& b) {
  return std::memcmp(a.c_str(), b.c_str(), Capacity) == 0;
}

GroundPosition position_of(int index) {
  const TurnpointRecord& record = turnpoint_store.records[index];
  ReadPosition& known = read_positions[index];
  if (!known.read || !same_bytes(known.latitude, record.latitude) ||
      !same_bytes(known.longitude, record.longitude)) {
    known.latitude = record.latitude;
    known.longitude = record.longitude;
    known.position = read_shown_position(record.latitude, record.longitude);
    known.read = true;
  }
  return known.position;
}

// The shown record's distance as a sort key, raised by 0.01 km for each earlier key of the
// build it equals, so that each entry leads back to its own record. The comparison goes once
// through the earlier keys in the order they were given and never starts over: after a raise
// at member m only the members after m are compared with the raised key.
void make_unique_key(ListEntry& key, double& distance_km) {
  key.assign_format("%12.8f", distance_km);
  SortText text = sort_text(key);
  int member = distance_keys.first(text);
  int passed = KeyIndex::kNone;
  while (true) {
    while (member != KeyIndex::kNone && member <= passed) {
      member = distance_keys.next(member);
    }
    if (member == KeyIndex::kNone) {
      return;
    }
    distance_km += kKeyStepKm;
    key.assign_format("%12.8f", distance_km);
    passed = member;
    const SortText raised = sort_text(key);
    if (!(raised == text)) {
      text = raised;
      member = distance_keys.first(text);
    }
  }
}

}  // namespace

void select_record(int index) {
  if (index < 0 || index >= kStoreCapacity) {
    return;
  }
  show_record(turnpoint_store.records[index]);
}

int fill_alphabetic_list() {
  const int count = loaded_record_count();
  int n = 0;
  for (int index = 0; index < count; ++index) {
    const TurnpointRecord& record = turnpoint_store.records[index];
    if (kTurnpointLetters.any_in(record.kind)) {
      list_texts[n++] = sort_text(record.name);
    }
  }
  fill_list(alphabetic_list.entries, list_texts, n);
  return std::min(n, kListCapacity);
}

int pick_alphabetic(int position) {
  if (!valid_position(position)) {
    return navigator.record_count;
  }
  const ListEntry& entry = alphabetic_list.entries[position];
  const int count = loaded_record_count();
  for (int index = 0; index < count; ++index) {
    if (turnpoint_store.records[index].name.contains(entry.view())) {
      show_record(turnpoint_store.records[index]);
      return index;
    }
  }
  return navigator.record_count;
}

DistanceListBuild fill_distance_list(int page) {
  distance_keys.clear();
  const LetterSet& kinds = kinds_of_page(page);
  const int count = loaded_record_count();
  DistanceListBuild build{0, -1, 0.0};
  for (int index = 0; index < count; ++index) {
    TurnpointRecord& record = turnpoint_store.records[index];
    if (!kinds.any_in(record.kind)) {
      continue;
    }
    const int n = build.member_count;
    double distance_km = solve_to_position(position_of(index)).distance_km;
    ListEntry key;
    make_unique_key(key, distance_km);
    record.distance_key = key;
    list_texts[n] = sort_text(record.distance_key);
    distance_keys.add(list_texts[n], n);
    build = {n + 1, index, distance_km};
  }
  fill_list(distance_list.entries, list_texts, build.member_count);
  return build;
}

int pick_by_distance(int position) {
  if (!valid_position(position)) {
    return navigator.record_count;
  }
  const ListEntry& entry = distance_list.entries[position];
  const int count = loaded_record_count();
  for (int index = 0; index < count; ++index) {
    if (turnpoint_store.records[index].distance_key == entry.view()) {
      show_record(turnpoint_store.records[index]);
      return index;
    }
  }
  return navigator.record_count;
}

void reset_pick_lists_for_tests() {
  alphabetic_list = AlphabeticList{};
  distance_list = DistanceList{};
  for (SortText& text : list_texts) {
    text = SortText{};
  }
  distance_keys.reset();
  for (ReadPosition& known : read_positions) {
    known = ReadPosition{};
  }
}

}  // namespace kolvex
