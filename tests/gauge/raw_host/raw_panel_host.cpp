// A second panel host, written from the panel system's published record layouts alone: it reads
// and writes the 32-bit module's records as raw bytes at literal offsets and shares no header
// with the gauge or with kolvex-sim. Two uses:
//
//   raw_panel_host --check-records
//       checks every record the module exports and hands over (Linkage, ImportTable, the gauge
//       header, the element tree, the mouse list) field by field, and that the check itself
//       catches a record moved by four bytes; exit 1 on any difference.
//   raw_panel_host [--frame-ms N] SCENARIO
//       plays a scenario as kolvex-sim does (position, altitude, units, wind, var, press, click,
//       frame, advance, wait, generate, show, files) and prints what kolvex-sim prints for it.
//
// The module is kolvex.gau beside this program. 32-bit Windows only.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

// Every pointer below is read or written as four bytes at a literal offset, so a build with wider
// pointers would misread every record. This assertion stops such a build.
static_assert(sizeof(void*) == 4, "the panel system's layouts are those of a 32-bit module");

namespace {

using Byte = unsigned char;

// Raw reads and writes, little-endian, at byte offsets.
std::uint32_t u32(const void* base, std::size_t offset) {
  // Copying through memcpy, rather than dereferencing a cast pointer, lets a field sit at any
  // offset, aligned or not.
  std::uint32_t value;
  std::memcpy(&value, static_cast<const Byte*>(base) + offset, 4);
  return value;
}
std::int32_t i32(const void* base, std::size_t offset) {
  return static_cast<std::int32_t>(u32(base, offset));
}
std::uint16_t u16(const void* base, std::size_t offset) {
  std::uint16_t value;
  std::memcpy(&value, static_cast<const Byte*>(base) + offset, 2);
  return value;
}
double f64(const void* base, std::size_t offset) {
  double value;
  std::memcpy(&value, static_cast<const Byte*>(base) + offset, 8);
  return value;
}
// A pointer field is a 32-bit value turned back into an address. This is only meaningful because
// the static_assert guarantees four-byte pointers.
Byte* ptr(const void* base, std::size_t offset) {
  return reinterpret_cast<Byte*>(static_cast<std::uintptr_t>(u32(base, offset)));
}
void put32(void* base, std::size_t offset, std::uint32_t value) {
  std::memcpy(static_cast<Byte*>(base) + offset, &value, 4);
}
void put_ptr(void* base, std::size_t offset, const void* pointer) {
  put32(base, offset, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer)));
}
void put_f64(void* base, std::size_t offset, double value) {
  std::memcpy(static_cast<Byte*>(base) + offset, &value, 8);
}
// Reports whether the bytes from 'from' up to, but not including, 'to' are all zero. An empty
// range, where from equals to, counts as zero.
bool zero(const void* base, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (static_cast<const Byte*>(base)[i] != 0) {
      return false;
    }
  }
  return true;
}

using Routine = void(__stdcall*)();
using RoutineWithArgument = void(__stdcall*)(std::uint32_t);
using Callback = double(__stdcall*)(void*);
using MouseHandler = std::uint32_t(__stdcall*)(void*, std::uint32_t);
using SetClock = void (*)(std::int32_t);

// The face as the instrument's documentation gives it.
enum : std::int32_t { kStaticImage = 0, kString = 2, kIcon = 4 };
// One expected child of the face, in the order of the face's child table. Fields marked strings or
// icons are zero for the other kind. For a string, has_callback false means its first source
// callback must be null.
struct Child {
  const char* name;
  std::int32_t type;
  std::int32_t bitmap;
  std::int32_t x, y;
  std::int32_t box_w, box_h;  // strings
  std::uint16_t characters;   // strings
  std::int32_t frames;        // icons
  std::uint32_t image_flags;
  bool has_callback;
};
// Row order must match the module's child table, because check_records and show pair rows with
// children by index. Strings expect -1 as their bitmap id. distance_point and distance_tenths are
// the only children without a callback.
const Child kChildren[] = {
    {"first_line", kString, -1, 39, 83, 240, 34, 12, 0, 2, true},
    {"second_line", kString, -1, 39, 118, 240, 34, 12, 0, 2, true},
    {"steer_icon", kIcon, 8192, 80, 153, 0, 0, 0, 10, 3, true},
    {"label_icon", kIcon, 12288, 45, 180, 0, 0, 0, 3, 3, true},
    {"distance_icon", kIcon, 16384, 42, 206, 0, 0, 0, 2, 3, true},
    {"track_icon", kIcon, 20480, 243, 183, 0, 0, 0, 2, 3, true},
    {"satellite_icon", kIcon, 24576, 196, 209, 0, 0, 0, 2, 3, true},
    {"left_readout", kString, -1, 85, 174, 60, 34, 3, 0, 2, true},
    {"right_readout", kString, -1, 180, 174, 60, 34, 3, 0, 2, true},
    {"distance_point", kString, -1, 139, 203, 20, 34, 1, 0, 2, false},
    {"distance_readout", kString, -1, 85, 203, 60, 34, 3, 0, 2, true},
    {"distance_tenths", kString, -1, 151, 203, 20, 34, 1, 0, 2, false},
};
// Also bounds the loops in show and check_records. Extra children in the module are ignored there
// and are caught only by the count comparison.
constexpr std::size_t kChildCount = sizeof kChildren / sizeof kChildren[0];

// One expected 44-byte mouse-list entry. click reads type 1 as an origin shift for later boxes,
// type 2 as a clickable box, and type 0 as the end of the list; it skips type 3.
struct MouseRow {
  std::int32_t type;
  std::int32_t x, y, w, h;
  std::int32_t cursor;
  std::uint32_t flags;
  bool has_handler;
};
// Six clickable boxes sit between a leading type 1 entry and a trailing type 3 and type 0. press
// counts type 2 entries in list order, so play's button names on, go, left, up, down, right land
// on entries 2 to 7.
const MouseRow kMouseRows[] = {
    {1, 0, 0, 0, 0, -1, 0, false},
    {2, 93, 16, 30, 30, 5, 0x20000000, true},
    {2, 190, 16, 30, 30, 5, 0x20000000, true},
    {2, 23, 269, 30, 30, 5, 0x20000000, true},
    {2, 104, 269, 30, 30, 5, 0x20200000, true},
    {2, 179, 269, 30, 30, 5, 0x20200000, true},
    {2, 259, 269, 30, 30, 5, 0x20000000, true},
    {3, 0, 0, 0, 0, -1, 0, false},
    {0, 0, 0, 0, 0, -1, 0, false},
};

// Record sizes and offsets of the panel system, version 610.
constexpr std::size_t kModuleVarSize = 28;
// Stride between mouse-list entries. click, press and the record check all advance by it, so it
// must equal the module's entry size.
constexpr std::size_t kMouseRectSize = 44;
// Size of the image record that install attaches to the face. Only the width and height words at
// 0x04 and 0x08 are ever filled.
constexpr std::size_t kImageRecordSize = 32;

// ---- The host: its services, variables and the buffers it hands out. -------------------------

struct Host {
  // Handle returned by LoadLibraryA. Its base address is also the lower bound used by
  // inside_module.
  HMODULE module = nullptr;
  // Gauge header read from Linkage at 0x18. Each routine is reached through a pointer at a fixed
  // offset in it.
  Byte* header = nullptr;
  // Set by mouse_list_install or mouse_list_register and cleared by unregister. click and press
  // walk it only while it is non-null.
  Byte* mouse_list = nullptr;
  // Variable values keyed by id. initialize_var stores the address of an entry in the module's
  // record; that address stays valid because std::map nodes do not move when other entries are
  // inserted.
  std::map<std::int32_t, double> vars;
  // Buffers handed to the module: the face image record and each string's text. They live until
  // element_list_kill clears them, after it nulls the module's pointers to them.
  std::vector<std::unique_ptr<Byte[]>> owned;
  // The frame each icon's callback last chose, keyed by element address. show prints 0 for an icon
  // never updated, because operator[] inserts a zero.
  std::map<const Byte*, std::int32_t> frames;
  // Log of initialize_var and element_list_initialize calls, compared in check_records.
  std::vector<std::string> calls;
  // Third argument of the last mouse_list_install call. check_records requires it to equal the
  // face image's address plus 4.
  const void* mouse_install_size = nullptr;
  // Table whose address goes into ImportTable at 0x04. Slot i is the service at byte offset 4*i;
  // serve fills the used slots and the others stay null.
  void* services[48] = {};
};
// A single global is used because the __stdcall services get no context pointer from the module.
Host host;

// Follows the header's elements_list pointer at 0x08 to its first entry, which is the face
// element.
Byte* root() {
  return ptr(ptr(host.header, 0x08), 0);
}
// Reads the face's child table at 0x28 up to the first null entry; a null table gives an empty
// list. It is re-read on every call, so it always reflects what the module holds now.
std::vector<Byte*> children() {
  std::vector<Byte*> list;
  Byte* table = ptr(root(), 0x28);
  for (std::size_t i = 0; table != nullptr && ptr(table, 4 * i) != nullptr; ++i) {
    list.push_back(ptr(table, 4 * i));
  }
  return list;
}

// Resource type 2 is RT_BITMAP, whose data begins with a BITMAPINFOHEADER: width at 4, height at
// 8. The absolute value covers bitmaps stored top-down with a negative height. When the resource
// is absent, the function returns false and leaves w and h unchanged.
bool bitmap_size(std::int32_t id, std::int32_t& w, std::int32_t& h) {
  HRSRC found = FindResourceA(host.module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
  HGLOBAL loaded = found != nullptr ? LoadResource(host.module, found) : nullptr;
  const void* info = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (info == nullptr) {
    return false;
  }
  w = i32(info, 4);
  h = std::abs(i32(info, 8));
  return true;
}

// An id never set reads 0.0. Using find rather than operator[] means a lookup never adds an entry.
void lookup(Byte* var) {
  const auto found = host.vars.find(i32(var, 0x00));
  put_f64(var, 0x0C, found == host.vars.end() ? 0.0 : found->second);
}

// Query, generate and plot accept their call and do nothing. Of the element services, only
// initialize is logged.
std::int32_t __stdcall element_list_query(Byte*) {
  return 0;
}
// The tree argument is the face. Its image record starts zeroed and gets the face bitmap's size
// only if that resource exists. The record is attached at 0x3C, and ownership moves to host.owned.
std::int32_t __stdcall element_list_install(Byte* tree, std::uint32_t) {
  std::int32_t w = 0;
  std::int32_t h = 0;
  auto image = std::make_unique<Byte[]>(kImageRecordSize);
  std::memset(image.get(), 0, kImageRecordSize);
  if (bitmap_size(i32(tree, 0x04), w, h)) {
    put32(image.get(), 0x04, static_cast<std::uint32_t>(w));
    put32(image.get(), 0x08, static_cast<std::uint32_t>(h));
  }
  put_ptr(tree, 0x3C, image.get());  // image_data.final
  host.owned.push_back(std::move(image));
  for (Byte* child : children()) {
    if (i32(child, 0x00) == kString) {
      // The buffer is max_string_length plus one bytes. With 12 characters that is 13 zeroed
      // bytes, so a full-length string still ends in a zero.
      const std::size_t size = u16(child, 0x124) + 1u;
      auto text = std::make_unique<Byte[]>(size);
      std::memset(text.get(), 0, size);
      put_ptr(child, 0xB8, text.get());
      host.owned.push_back(std::move(text));
    }
  }
  return 0;
}
std::int32_t __stdcall element_list_initialize(Byte*) {
  host.calls.push_back("element_list_initialize");
  return 0;
}
// For each child with an update callback, refreshes its first source variable at 0x3C from
// host.vars and then calls the callback with that record. A string callback's return value is
// ignored; show reads the string's buffer instead.
std::int32_t __stdcall element_list_update(Byte*) {
  for (Byte* child : children()) {
    const std::int32_t type = i32(child, 0x00);
    if (type == kString && ptr(child, 0xA8) != nullptr) {
      lookup(child + 0x3C);
      reinterpret_cast<Callback>(ptr(child, 0xA8))(child + 0x3C);
    } else if (type == kIcon && ptr(child, 0x58) != nullptr) {
      lookup(child + 0x3C);
      const double value = reinterpret_cast<Callback>(ptr(child, 0x58))(child + 0x3C);
      // Values outside the range from 0 to just under one million, including NaN, become frame 0.
      // For example, 3.7 gives frame 3.
      host.frames[child] = value >= 0.0 && value < 1000000.0 ? static_cast<std::int32_t>(value) : 0;
    }
  }
  return 0;
}
std::int32_t __stdcall element_list_generate(Byte*, std::uint32_t) {
  return 0;
}
std::int32_t __stdcall element_list_plot(Byte*) {
  return 0;
}
// Nulls each record's pointer into host-owned memory, both the string text at 0xB8 and the face
// image at 0x3C, before freeing the buffers. This way the records no longer hold freed addresses.
std::int32_t __stdcall element_list_kill(Byte*) {
  for (Byte* child : children()) {
    if (i32(child, 0x00) == kString) {
      put_ptr(child, 0xB8, nullptr);
    }
  }
  put_ptr(root(), 0x3C, nullptr);
  host.owned.clear();
  return 0;
}
// Remembers the list and the third argument. check_records later compares that argument with the
// address of the face image's dimensions.
std::int32_t __stdcall mouse_list_install(Byte* list, Byte*, void* size) {
  host.mouse_list = list;
  host.mouse_install_size = size;
  return 0;
}
// Register also records the list, so it is known even if install was not called. Unregister
// forgets it, which turns click and press into no-ops.
std::int32_t __stdcall mouse_list_register(Byte* list, Byte*) {
  host.mouse_list = list;
  return 0;
}
std::int32_t __stdcall mouse_list_unregister(Byte*, Byte*) {
  host.mouse_list = nullptr;
  return 0;
}
// Logs the id. Stores the address of its host.vars entry at 0x04, creating a zero entry if needed,
// writes 33 at 0x08, then fills the current value at 0x0C.
std::int32_t __stdcall initialize_var(Byte* var) {
  host.calls.push_back("initialize_var " + std::to_string(i32(var, 0x00)));
  put_ptr(var, 0x04, &host.vars[i32(var, 0x00)]);
  put32(var, 0x08, 33);
  lookup(var);
  return 0;
}
// Service placed at 0xA0. It refreshes a variable record's value from host.vars whenever the
// module calls it.
std::int32_t __stdcall lookup_var(Byte* var) {
  lookup(var);
  return 0;
}

// Lets offsets be written as byte positions. For example, 0x98 lands in slot 38.
template <typename Function>
void serve(std::size_t byte_position, Function function) {
  host.services[byte_position / 4] = reinterpret_cast<void*>(function);
}

// Loads the module from this program's own directory rather than the working directory. The
// service table is filled before ImportTable points at it, so every service is in place before any
// routine runs.
bool attach() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string module_path(path, length);
  // With no separator in the path, find_last_of returns npos, and npos plus 1 wraps to 0. This
  // leaves just the module's file name.
  module_path = module_path.substr(0, module_path.find_last_of("\\/") + 1) + "kolvex.gau";
  host.module = LoadLibraryA(module_path.c_str());
  if (host.module == nullptr) {
    std::fprintf(stderr, "raw_panel_host: cannot load %s\n", module_path.c_str());
    return false;
  }
  auto* linkage = reinterpret_cast<Byte*>(GetProcAddress(host.module, "Linkage"));
  auto* imports = reinterpret_cast<Byte*>(GetProcAddress(host.module, "ImportTable"));
  if (linkage == nullptr || imports == nullptr) {
    std::fprintf(stderr, "raw_panel_host: the module exports no Linkage or ImportTable\n");
    return false;
  }
  // Taken from Linkage rather than from the gauge_header export; check_records compares the two.
  host.header = ptr(linkage, 0x18);
  serve(0x60, element_list_query);
  serve(0x64, element_list_install);
  serve(0x68, element_list_initialize);
  serve(0x6C, element_list_update);
  serve(0x70, element_list_generate);
  serve(0x74, element_list_plot);
  serve(0x7C, element_list_kill);
  serve(0x80, mouse_list_install);
  serve(0x84, mouse_list_register);
  serve(0x88, mouse_list_unregister);
  serve(0x98, initialize_var);
  serve(0xA0, lookup_var);
  put_ptr(imports, 0x04, host.services);
  return true;
}

// Calls the routine whose pointer sits at that offset in the gauge header, for example 0x14 for
// initialize.
void routine(std::size_t offset) {
  reinterpret_cast<Routine>(ptr(host.header, offset))();
}
void routine_with_argument(std::size_t offset, std::uint32_t argument) {
  reinterpret_cast<RoutineWithArgument>(ptr(host.header, offset))(argument);
}

// ---- The record check. -------------------------------------------------------------------

struct Checker {
  // Holds one line per failed comparison. where prefixes each line with the record under check, so
  // it is set before each group.
  std::vector<std::string> differences;
  std::string where;

  // The expected value is converted to the actual value's type first, so an int literal can be
  // compared with an unsigned field. Unary + prints char-sized values as numbers.
  template <typename T, typename U>
  void equal(const char* field, T actual, U expected) {
    if (!(actual == static_cast<T>(expected))) {
      std::ostringstream line;
      line << where << ": " << field << " reads " << +actual << ", expected " << +expected;
      differences.push_back(line.str());
    }
  }
  // Records the message when holds is false, so each message states the failure rather than the
  // expectation.
  void that(const char* what, bool holds) {
    if (!holds) {
      differences.push_back(where + ": " + what);
    }
  }
};

// e_lfanew at 0x3C of the DOS header leads to the PE header, and the image spans from the base up
// to SizeOfImage. Null and host addresses fall outside this span, so the test also shows that a
// pointer is set.
bool inside_module(const void* address) {
  const auto* base = reinterpret_cast<const Byte*>(host.module);
  const auto* nt = base + i32(base, 0x3C);
  const std::uint32_t image_size = u32(nt, 0x50);  // OptionalHeader.SizeOfImage
  const auto* at = static_cast<const Byte*>(address);
  return at >= base && at < base + image_size;
}

// The 60-byte header every element starts with.
void check_element_header(Checker& check, const Byte* element, std::int32_t type,
                          std::int32_t bitmap, std::int32_t x, std::int32_t y,
                          std::uint32_t image_flags) {
  // The gauge_header field must hold the same address as host.header, compared as 32-bit words.
  check.equal("element_type (0x00)", i32(element, 0x00), type);
  check.equal("resource_id (0x04)", i32(element, 0x04), bitmap);
  check.equal("position.x (0x08)", i32(element, 0x08), x);
  check.equal("position.y (0x0C)", i32(element, 0x0C), y);
  check.that("previous_position and ofs (0x10 to 0x1F) are not zero", zero(element, 0x10, 0x20));
  check.equal("gauge_header (0x20)", u32(element, 0x20), u32(&host.header, 0));
  check.equal("previous_element (0x24)", u32(element, 0x24), 0u);
  check.equal("failure_systems (0x2C)", u32(element, 0x2C), 0u);
  check.equal("image_flags (0x30)", u32(element, 0x30), image_flags);
  check.that("special instrumentation and reserved (0x34 to 0x3B) are not zero",
             zero(element, 0x34, 0x3C));
}

// Runs before install hands out buffers, so every field the host fills later, up to 0x144, must
// still be zero. Only the first source variable carries an id, and that id must be 1.
void check_string(Checker& check, const Byte* element, const Child& row) {
  check_element_header(check, element, kString, -1, row.x, row.y, row.image_flags);
  check.equal("next_element (0x28)", u32(element, 0x28), 0u);
  check.equal("source_var[0].id (0x3C)", i32(element, 0x3C), 1);
  check.equal("source_var[1].id (0x58)", i32(element, 0x58), 0);
  check.equal("source_var[2].id (0x74)", i32(element, 0x74), 0);
  // Each source variable takes kModuleVarSize bytes. Past its 4-byte id, the rest must be zero;
  // for example, variable 1 covers 0x5C to 0x73.
  for (std::size_t var = 0; var < 3; ++var) {
    check.that("a source variable's host fields are not zero",
               zero(element, 0x3C + var * kModuleVarSize + 4, 0x3C + (var + 1) * kModuleVarSize));
  }
  check.that("save_var (0x90 to 0xA7) is not zero", zero(element, 0x90, 0xA8));
  const Byte* callback = ptr(element, 0xA8);
  check.that(row.has_callback ? "source_var_cb[0] (0xA8) is not a function of the module"
                              : "source_var_cb[0] (0xA8) is not null",
             row.has_callback ? inside_module(callback) : callback == nullptr);
  check.that("source_var_cb[1], [2], source_fn, string, string_old (0xAC to 0xBF) are not zero",
             zero(element, 0xAC, 0xC0));
  check.equal("img_size.x (0xC0)", i32(element, 0xC0), row.box_w);
  check.equal("img_size.y (0xC4)", i32(element, 0xC4), row.box_h);
  check.that("string_data, save_buffer (0xC8 to 0xCF) are not zero", zero(element, 0xC8, 0xD0));
  check.equal("fg_color (0xD0)", u32(element, 0xD0), 0x101010u);
  check.equal("bg_color (0xD4)", u32(element, 0xD4), 0xa5a5a5u);
  check.equal("hilite_color (0xD8)", u32(element, 0xD8), 0x101010u);
  check.that("the host's handles (0xDC to 0xF7) are not zero", zero(element, 0xDC, 0xF8));
  // The nine bytes compared include the terminator. The rest of the 32-byte name field, up to
  // 0x118, must be zero.
  check.that("font_name (0xF8) is not \"Terminal\" followed by zeros",
             std::memcmp(element + 0xF8, "Terminal", 9) == 0 && zero(element, 0xF8 + 9, 0x118));
  check.equal("font_weight (0x118)", i32(element, 0x118), 700);
  check.equal("font_charset (0x11C)", static_cast<unsigned>(element[0x11C]), 1u);
  check.that("the padding after font_charset (0x11D) is not zero", zero(element, 0x11D, 0x120));
  check.equal("draw_text_flags (0x120)", u32(element, 0x120), 0x25u);
  check.equal("max_string_length (0x124)", u16(element, 0x124), row.characters);
  check.that("char_width to user_color (0x126 to 0x143) are not zero", zero(element, 0x126, 0x144));
}

// An icon keeps its source variable zero and depends on the callback at 0x58, which
// element_list_update calls. Fields are compared up to 0x8C.
void check_icon(Checker& check, const Byte* element, const Child& row) {
  check_element_header(check, element, kIcon, row.bitmap, row.x, row.y, row.image_flags);
  check.equal("next_element (0x28)", u32(element, 0x28), 0u);
  check.that("source_var (0x3C to 0x57) is not zero", zero(element, 0x3C, 0x58));
  check.that("source_var_cb (0x58) is not a function of the module",
             inside_module(ptr(element, 0x58)));
  check.equal("switch_type (0x5C)", i32(element, 0x5C), 0);
  check.equal("switch_count (0x60)", i32(element, 0x60), 0);
  check.equal("scale (0x64)", f64(element, 0x64), 0.0);
  check.equal("offset (0x6C)", i32(element, 0x6C), 0);
  check.equal("num_icons (0x70)", i32(element, 0x70), row.frames);
  check.that("cur_icon to reserved (0x74 to 0x8B) are not zero", zero(element, 0x74, 0x8C));
}

// The layout is chosen from the expected row, not from the type stored in the element. A wrong
// type therefore appears as an element_type difference.
void check_child(Checker& check, const Byte* element, const Child& row) {
  check.where = row.name;
  if (row.type == kString) {
    check_string(check, element, row);
  } else {
    check_icon(check, element, row);
  }
}

// Order matters here. Records are compared before any routine runs. Then install, initialize and
// kill run once, so their effects can be checked. The result is 1 when any difference was found.
int check_records() {
  Checker check;
  auto* linkage = reinterpret_cast<Byte*>(GetProcAddress(host.module, "Linkage"));
  auto* imports = reinterpret_cast<Byte*>(GetProcAddress(host.module, "ImportTable"));
  auto* exported_header = reinterpret_cast<Byte*>(GetProcAddress(host.module, "gauge_header"));
  check.where = "exports";
  check.that("gauge_header is not exported", exported_header != nullptr);

  check.where = "Linkage";
  check.equal("module id (0x00)", i32(linkage, 0x00), 0x13);
  check.that("module init (0x04) is not a function of the module",
             inside_module(ptr(linkage, 0x04)));
  check.that("module de-init (0x08) is not a function of the module",
             inside_module(ptr(linkage, 0x08)));
  check.that("0x0C to 0x17 are not zero", zero(linkage, 0x0C, 0x18));
  // Linkage's header pointer must equal the address of the exported gauge_header, compared as
  // 32-bit values.
  check.equal("gauge header (0x18)", u32(linkage, 0x18), u32(&exported_header, 0));
  check.equal("end of the gauge list (0x1C)", u32(linkage, 0x1C), 0u);

  check.where = "ImportTable";
  check.equal("panels id (0x00)", i32(imports, 0x00), 0x0F);
  check.equal("end entry id (0x08)", i32(imports, 0x08), 0);
  check.equal("end entry table (0x0C)", u32(imports, 0x0C), 0u);

  const Byte* header = host.header;
  check.where = "gauge header";
  check.equal("gauge_header_version (0x00)", i32(header, 0x00), 610);
  check.that(
      "gauge_name (0x04) is not \"Brelvund KOL-VEX\"",
      ptr(header, 0x04) != nullptr &&
          std::strcmp(reinterpret_cast<const char*>(ptr(header, 0x04)), "Brelvund KOL-VEX") == 0);
  check.equal("the entry after the root in elements_list", u32(ptr(header, 0x08), 4), 0u);
  // Seven routine pointers, from 0x0C to 0x24 in steps of 4, must all lie inside the module.
  for (std::size_t routine_offset = 0x0C; routine_offset <= 0x24; routine_offset += 4) {
    check.that("a routine (0x0C to 0x24) is not a function of the module",
               inside_module(ptr(header, routine_offset)));
  }
  check.equal("resource_file_handle (0x28)", u32(header, 0x28), 0u);
  check.equal("size_x_mm (0x2C)", u32(header, 0x2C), 66u);
  check.that("size_y_mm to position (0x30 to 0x4B) are not zero", zero(header, 0x30, 0x4C));

  const Byte* face = root();
  check.where = "face_image";
  check_element_header(check, face, kStaticImage, 4096, 0, 0, 1);
  check.that("image_data to reserved (0x3C to 0x5F) are not zero", zero(face, 0x3C, 0x60));

  const std::vector<Byte*> list = children();
  check.where = "face_image";
  check.equal("children before the null", list.size(), kChildCount);
  std::vector<const Byte*> callbacks;
  // Children are paired with rows by index. The inner loop flags a callback address already seen
  // on an earlier element; null callbacks are never flagged.
  for (std::size_t i = 0; i < list.size() && i < kChildCount; ++i) {
    check_child(check, list[i], kChildren[i]);
    const Byte* callback = ptr(list[i], kChildren[i].type == kString ? 0xA8 : 0x58);
    for (const Byte* other : callbacks) {
      check.that("shares its update callback with an earlier element",
                 callback == nullptr || callback != other);
    }
    callbacks.push_back(callback);
  }

  // The check itself must see a record that sits four bytes off.
  for (const std::size_t index : {std::size_t{0}, std::size_t{2}}) {
    Checker moved;
    const std::size_t size = kChildren[index].type == kString ? 324 : 140;
    std::vector<Byte> copy(size + 4, 0);
    std::memcpy(copy.data() + 4, list[index], size);
    check_child(moved, copy.data(), kChildren[index]);
    check.where = std::string(kChildren[index].name) + " moved by four bytes";
    check.that("passes the check", !moved.differences.empty());
  }

  // Install hands the mouse list and the size of the image it attached to the face.
  host.vars.clear();
  routine_with_argument(0x10, 0);
  check.where = "install";
  const Byte* image = ptr(face, 0x3C);
  check.that("attached no image to the face", image != nullptr);
  // The third argument of mouse_list_install must be the image record's address plus 4, where
  // install wrote the width.
  check.that("did not hand the host the address of the face image's dim (image + 0x04)",
             image != nullptr && host.mouse_install_size == image + 0x04);
  check.that("registered no mouse list", host.mouse_list != nullptr);
  // Stops at once if no mouse list was registered. Entry n is read at n times 44 bytes from the
  // list start.
  for (std::size_t row = 0; host.mouse_list != nullptr && row < std::size(kMouseRows); ++row) {
    const Byte* rect = host.mouse_list + row * kMouseRectSize;
    const MouseRow& want = kMouseRows[row];
    check.where = "mouse entry " + std::to_string(row + 1);
    check.equal("rect_type (0x00)", i32(rect, 0x00), want.type);
    check.equal("box x (0x04)", i32(rect, 0x04), want.x);
    check.equal("box y (0x08)", i32(rect, 0x08), want.y);
    check.equal("box width (0x0C)", i32(rect, 0x0C), want.w);
    check.equal("box height (0x10)", i32(rect, 0x10), want.h);
    check.equal("cursor (0x14)", i32(rect, 0x14), want.cursor);
    check.equal("help_id (0x18)", i32(rect, 0x18), 0);
    check.equal("mouse_flags (0x1C)", u32(rect, 0x1C), want.flags);
    check.equal("event_id (0x20)", u32(rect, 0x20), 0u);
    check.that(want.has_handler ? "mouse_function (0x24) is not a function of the module"
                                : "mouse_function (0x24) is not null",
               want.has_handler ? inside_module(ptr(rect, 0x24)) : ptr(rect, 0x24) == nullptr);
    check.equal("api_data (0x28)", u32(rect, 0x28), 0u);
  }
  // The log is cleared so that only initialize's calls are compared.
  host.calls.clear();
  routine(0x14);
  check.where = "initialize";
  const std::vector<std::string> registered = {
      "initialize_var 61",  "initialize_var 73",  "initialize_var 65",
      "initialize_var 71",  "initialize_var 72",  "initialize_var 343",
      "initialize_var 344", "initialize_var 335", "element_list_initialize"};
  check.that("does not register the eight variables in order, then the elements",
             host.calls == registered);
  // Kill releases the buffers install handed out, before the report is printed.
  routine(0x24);

  for (const std::string& line : check.differences) {
    std::printf("%s\n", line.c_str());
  }
  std::printf("%zu differences from the panel system's layouts\n", check.differences.size());
  return check.differences.empty() ? 0 : 1;
}

// ---- The scenario player. ----------------------------------------------------------------

std::string quoted(const std::string& bytes) {
  // Escapes quote and backslash, writes newline and carriage return as n and r after a backslash,
  // and shows other bytes below 0x20 or above 0x7E as backslash, x and two hex digits. For
  // example, byte 0xB0 becomes \xb0. The unsigned char cast keeps high bytes from comparing as
  // negative.
  std::string out = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte > 0x7e) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(byte));
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Prints name=value for each child in table order. An icon shows its last frame from host.frames;
// a string shows its text, quoted.
std::string show() {
  std::string line;
  const std::vector<Byte*> list = children();
  for (std::size_t i = 0; i < list.size() && i < kChildCount; ++i) {
    line += std::string(i > 0 ? " " : "") + kChildren[i].name + "=";
    if (i32(list[i], 0x00) == kIcon) {
      line += std::to_string(host.frames[list[i]]);
    } else {
      const auto* text = reinterpret_cast<const char*>(ptr(list[i], 0xB8));
      // strnlen caps the read at the buffer size, max_string_length plus one. Before install, or
      // after kill, the pointer is null and the value prints as an empty string.
      line += quoted(text != nullptr ? std::string(text, strnlen(text, u16(list[i], 0x124) + 1u))
                                     : std::string());
    }
  }
  return line + "\n";
}

// Prints name=missing when the file cannot be opened; otherwise prints its whole content, quoted.
// Binary mode keeps the file's line ends as they are stored.
std::string file_line(const char* name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    return std::string(name) + "=missing\n";
  }
  std::ostringstream content;
  content << file.rdbuf();
  return std::string(name) + "=" + quoted(content.str()) + "\n";
}

// Each type 1 entry adds its x and y to the origin. The first type 2 box that contains the point,
// carries flag 0x20000000 and has a handler gets the point relative to its corner. For example,
// with origin 0, a click at 100,20 in the box at 93,16 passes 7,4. Returns false when no box takes
// the click.
bool click(std::int32_t x, std::int32_t y) {
  std::int32_t origin_x = 0;
  std::int32_t origin_y = 0;
  for (Byte* rect = host.mouse_list; rect != nullptr && i32(rect, 0x00) != 0;
       rect += kMouseRectSize) {
    const std::int32_t type = i32(rect, 0x00);
    if (type == 1) {
      origin_x += i32(rect, 0x04);
      origin_y += i32(rect, 0x08);
    } else if (type == 2) {
      const std::int32_t left = origin_x + i32(rect, 0x04);
      const std::int32_t top = origin_y + i32(rect, 0x08);
      if (x >= left && x < left + i32(rect, 0x0C) && y >= top && y < top + i32(rect, 0x10) &&
          (u32(rect, 0x1C) & 0x20000000u) != 0 && ptr(rect, 0x24) != nullptr) {
        std::int32_t point[2] = {x - left, y - top};
        reinterpret_cast<MouseHandler>(ptr(rect, 0x24))(point, 0x20000000u);
        return true;
      }
    }
  }
  return false;
}

// Counts type 2 entries from zero and clicks the centre of the matching box, using the entry's own
// x and y. For example, the box at 93,16 of size 30 gets 108,31. An index past the last box does
// nothing.
void press(std::size_t button) {
  std::size_t index = 0;
  for (Byte* rect = host.mouse_list; rect != nullptr && i32(rect, 0x00) != 0;
       rect += kMouseRectSize) {
    if (i32(rect, 0x00) == 2 && index++ == button) {
      click(i32(rect, 0x04) + i32(rect, 0x0C) / 2, i32(rect, 0x08) + i32(rect, 0x10) / 2);
      return;
    }
  }
}

// Text that does not begin with a number leaves the value at 0, and trailing characters are
// ignored.
double number(const std::string& token) {
  double value = 0;
  std::from_chars(token.data(), token.data() + token.size(), value);
  return value;
}

// Runs install and initialize once with the clock at 0, applies each scenario line in order, then
// runs kill. Returns 2 when the file cannot be read, or when a line's command or word count is not
// recognised; kill is skipped in that case.
int play(const char* scenario_path, std::int64_t frame_ms) {
  std::ifstream scenario(scenario_path, std::ios::binary);
  if (!scenario) {
    std::fprintf(stderr, "raw_panel_host: cannot read %s\n", scenario_path);
    return 2;
  }
  // This export is optional. Without it, advance still counts time, but the module never sees the
  // clock.
  const auto set_clock = reinterpret_cast<SetClock>(
      reinterpret_cast<void*>(GetProcAddress(host.module, "kolvex_set_clock_ms")));
  std::int64_t clock = 0;
  const auto advance = [&](std::int64_t ms) {
    clock += ms;
    if (set_clock != nullptr) {
      // The running total in milliseconds is truncated to 32 bits, so it wraps after 2^32 ms.
      set_clock(static_cast<std::int32_t>(static_cast<std::uint32_t>(clock)));
    }
  };
  // Each frame is an update followed by a draw.
  const auto frame = [] {
    routine(0x18);  // update
    routine(0x20);  // draw
  };
  advance(0);
  routine_with_argument(0x10, 0);  // install
  routine(0x14);                   // initialize
  std::string line;
  while (std::getline(scenario, line)) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) {
      w.push_back(word);
    }
    // Blank lines, and lines whose first word starts with #, are skipped.
    if (w.empty() || w[0][0] == '#') {
      continue;
    }
    const std::string& command = w[0];
    if (command == "position" && w.size() == 3) {
      // The first number is scaled into var 71 and the second into var 72. A negative second value
      // is first shifted into the range 0 to 21600 minutes; for example, -10 gives -600 minutes,
      // which becomes 21000.
      host.vars[71] = number(w[1]) * 60.0 * 1852.175925953;
      double minutes = number(w[2]) * 60.0;
      if (minutes < 0) {
        minutes = minutes + 21600.0;
      }
      host.vars[72] = minutes * 13031248921.78;
    } else if (command == "altitude" && w.size() == 2) {
      host.vars[73] = number(w[1]);
    } else if (command == "units" && w.size() == 2) {
      host.vars[335] = number(w[1]);
    } else if (command == "wind" && w.size() == 3) {
      host.vars[343] = number(w[1]);
      host.vars[344] = number(w[2]);
    } else if (command == "var" && w.size() == 3) {
      // Sets any variable. The id is truncated from the parsed number.
      host.vars[static_cast<std::int32_t>(number(w[1]))] = number(w[2]);
    } else if (command == "press" && w.size() == 2) {
      // Button names map to press indexes 0 to 5. An unknown name does nothing.
      const char* buttons[] = {"on", "go", "left", "up", "down", "right"};
      for (std::size_t b = 0; b < 6; ++b) {
        if (w[1] == buttons[b]) {
          press(b);
        }
      }
    } else if (command == "click" && w.size() == 3) {
      click(static_cast<std::int32_t>(number(w[1])), static_cast<std::int32_t>(number(w[2])));
    } else if (command == "frame") {
      // The count defaults to 1. A count of 0 or below runs no frame.
      const std::int64_t count = w.size() > 1 ? static_cast<std::int64_t>(number(w[1])) : 1;
      for (std::int64_t i = 0; i < count; ++i) {
        frame();
      }
    } else if (command == "advance" && w.size() == 2) {
      advance(static_cast<std::int64_t>(number(w[1])));
    } else if (command == "wait" && w.size() == 2) {
      // Advances the clock in slices of frame_ms, with a frame after each slice and a shorter last
      // slice. For example, wait 120 at 55 ms gives 55, 55 and 10 with three frames. wait 0 does
      // nothing.
      for (auto ms = static_cast<std::int64_t>(number(w[1])); ms > 0; ms -= frame_ms) {
        advance(ms < frame_ms ? ms : frame_ms);
        frame();
      }
    } else if (command == "generate") {
      routine_with_argument(0x1C, 0);
    } else if (command == "show") {
      std::fputs(show().c_str(), stdout);
    } else if (command == "files") {
      // Both files are read from the current directory.
      std::fputs((file_line("KOLVEX.MAX") + file_line("KOLVEX.TGT")).c_str(), stdout);
    } else {
      std::fprintf(stderr, "raw_panel_host: this host does not play '%s'\n", line.c_str());
      return 2;
    }
  }
  routine(0x24);  // kill
  return 0;
}

}  // namespace

// Arguments may come in any order. --frame-ms consumes the next argument, and any other word
// becomes the scenario, with the last one kept. --check-records wins over a scenario. A frame_ms
// of zero or below, including unparsable text, is a usage error with status 2.
int main(int argc, char** argv) {
  std::int64_t frame_ms = 55;
  const char* scenario = nullptr;
  bool records = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--check-records") {
      records = true;
    } else if (argument == "--frame-ms" && i + 1 < argc) {
      frame_ms = static_cast<std::int64_t>(number(argv[++i]));
    } else {
      scenario = argv[i];
    }
  }
  if ((!records && scenario == nullptr) || frame_ms <= 0) {
    std::fprintf(stderr, "usage: raw_panel_host --check-records | [--frame-ms N] SCENARIO\n");
    return 2;
  }
  // What kolvex-sim prints, byte for byte: no text-mode line ends.
  _setmode(_fileno(stdout), _O_BINARY);
  // A module that cannot be loaded, or that lacks Linkage or ImportTable, ends the run with status
  // 2.
  if (!attach()) {
    return 2;
  }
  const int status = records ? check_records() : play(scenario, frame_ms);
  std::fflush(stdout);
  return status;
}
