// The records the simulator's panel system and the gauge module exchange, and the table of
// panel services the host hands the module through ImportTable.
//
// In the 32-bit module these are the panel system's own layouts for gauge header version 610,
// offset by offset (packed to 4 bytes, so a double may sit on a 4-byte boundary): the host reads
// them at these offsets, and the static_asserts below pin every one. The tails later hosts read
// (the icon's and the string's last fields) are present and stay zero. The Linux and 64-bit
// builds keep the same fields in the same order with 8-byte pointers and natural alignment;
// those layouts are ours alone, since no simulator loads such a module.
//
// Fields the host fills are marked "host": the module leaves them 0 and never writes them.
#pragma once

#include <cstddef>
#include <cstdint>

// Host services, gauge routines, element callbacks and mouse handlers use the host's calling
// convention; on 32-bit Windows that is stdcall, elsewhere the platform default.
#if defined(_WIN32) && !defined(_WIN64)
#define KOLVEX_HOSTCALL __stdcall
#else
#define KOLVEX_HOSTCALL
#endif

#if defined(_WIN32)
#define KOLVEX_EXPORT __declspec(dllexport)
#else
#define KOLVEX_EXPORT __attribute__((visibility("default")))
#endif

// The panel system's records are packed to 4 bytes in the 32-bit module.
#if defined(__i386__) || defined(_M_IX86)
#define KOLVEX_PANEL_RECORDS_32 1
#pragma pack(push, 4)
#else
#define KOLVEX_PANEL_RECORDS_32 0
#endif

extern "C" {

struct GAUGEHDR;
struct ELEMENT_HEADER;

struct PIXPOINT {
  std::int32_t x{};
  std::int32_t y{};
};

struct PIXBOX {
  std::int32_t x{};
  std::int32_t y{};
  std::int32_t size_x{};
  std::int32_t size_y{};
};

// Colours are Windows COLORREF values: 0x00bbggrr.

// One host variable. initialize_var fills var_ptr and var_type; lookup_var makes var_value
// current. The module reads var_value as a 64-bit float.
struct MODULE_VAR {
  std::int32_t id{};        // the token variable number, 0 for none
  void* var_ptr{};          // host
  std::int32_t var_type{};  // host: 33 for a 64-bit float
  double var_value{};       // host
  double var_old{};         // host
};
constexpr std::int32_t MODULE_VAR_NONE = 0;
constexpr std::int32_t MODULE_VAR_TICK = 1;

using GaugeRoutine = void(KOLVEX_HOSTCALL*)();
using GaugeRoutineWithArg = void(KOLVEX_HOSTCALL*)(std::uint32_t);
// An element update callback receives its element's own source variable (inside the element)
// and returns a frame (icons) or the variable's value unchanged (strings).
using ElementCallback = double(KOLVEX_HOSTCALL*)(MODULE_VAR*);
// A mouse handler receives the click point and the event flags and returns the flags.
using MouseHandler = std::uint32_t(KOLVEX_HOSTCALL*)(PIXPOINT*, std::uint32_t);

enum ElementType : std::int32_t {
  ELEMENT_TYPE_STATIC_IMAGE = 0,
  ELEMENT_TYPE_NEEDLE = 1,
  ELEMENT_TYPE_STRING = 2,
  ELEMENT_TYPE_SLIDER = 3,
  ELEMENT_TYPE_ICON = 4,
  ELEMENT_TYPE_MOVING_IMAGE = 5,
  ELEMENT_TYPE_SPRITE = 6,
};

// Image flags. The host adds bits 30 and 31 at run time.
constexpr std::uint32_t IMAGE_USE_TRANSPARENCY = 0x1;
constexpr std::uint32_t IMAGE_USE_ERASE = 0x2;
constexpr std::uint32_t IMAGE_USE_BRIGHT = 0x4;

// The start of every element. An element's size is not here: images and icons take their
// bitmap's, a string its img_size.
struct ELEMENT_HEADER {
  std::int32_t element_type{};
  std::int32_t resource_id{};  // bitmap id, -1 for none
  PIXPOINT position{};
  PIXPOINT previous_position{};  // host
  PIXPOINT ofs{};                // the pivot of needles and sprites
  GAUGEHDR* gauge_header{};
  ELEMENT_HEADER* previous_element{};  // host
  ELEMENT_HEADER** next_element{};     // null-terminated list of children, or null
  void* failure_systems{};
  std::uint32_t image_flags{};
  std::uint32_t aircraft_special_instrumentation{};
  std::uint32_t reserved{};
};

// A bitmap the host attached to an element at install.
struct IMAGE {
  std::uint32_t format_flags{};
  PIXPOINT dim{};  // the bitmap's width and height
  std::int32_t pitch{};
  void* palette{};
  std::uint32_t len{};
  void* pixels{};
  void* driver_data{};
};

struct IMAGE_SET {
  IMAGE* final{};
  IMAGE* source{};
  IMAGE* reserved1{};
  IMAGE* reserved2{};
};

struct ELEMENT_STATIC_IMAGE {
  ELEMENT_HEADER header{};
  IMAGE_SET image_data{};  // host (install)
  void* save_buffer{};     // host
  void* hdc{};             // host
  void* hbmp{};            // host
  std::uint32_t reserved[2]{};
};

struct ELEMENT_ICON {
  ELEMENT_HEADER header{};
  MODULE_VAR source_var{};  // id 0: the frame is what the callback returns
  ElementCallback source_var_cb{};
  std::int32_t switch_type{};  // 0: the value is the frame number
  std::int32_t switch_count{};
  double scale{};
  std::int32_t offset{};
  std::int32_t num_icons{};  // frame k is the bitmap resource_id + 3k
  std::int32_t cur_icon{};   // host
  std::int32_t dst_icon{};   // host
  void* picon_data{};        // host
  void* save_buffer{};       // host
  void* update_cb{};         // later hosts only; null
  std::uint32_t reserved{};
};

struct ELEMENT_STRING {
  ELEMENT_HEADER header{};
  MODULE_VAR source_var[3]{};
  double save_var[3]{};                // host
  ElementCallback source_var_cb[3]{};  // the first is the element's update callback
  void* source_fn{};
  char* string{};       // host (install): a buffer of at least max_string_length + 1 bytes
  char* string_old{};   // host
  PIXPOINT img_size{};  // the text box's width and height
  void* string_data{};  // host
  void* save_buffer{};  // host
  std::uint32_t fg_color{};
  std::uint32_t bg_color{};
  std::uint32_t hilite_color{};
  void* gdi_objects[7]{};  // host: device context, fonts, bitmaps, brushes
  char font_name[32]{};
  std::int32_t font_weight{};
  std::uint8_t font_charset{};
  std::uint32_t draw_text_flags{};
  std::uint16_t max_string_length{};  // the character count
  std::uint16_t char_width{};         // host
  std::int16_t sel_str{};
  std::int16_t sel_end{};
  void* seq{};
  std::uint32_t save_global_seq{};
  std::uint32_t char_height{};  // later hosts
  void* update_cb{};            // later hosts only; null
  std::uint32_t use_user_color{};
  std::uint32_t user_color{};
};

enum MouseRectType : std::int32_t {
  MOUSE_RECT_EOL = 0,
  MOUSE_RECT_PARENT = 1,
  MOUSE_RECT_CHILD = 2,
  MOUSE_RECT_END_PARENT = 3,
};

constexpr std::uint32_t MOUSE_LEFTSINGLE = 0x20000000;
constexpr std::uint32_t MOUSE_DOWN_REPEAT = 0x00200000;
constexpr std::int32_t CURSOR_NONE = -1;
constexpr std::int32_t CURSOR_HAND = 5;

struct MOUSERECT {
  std::int32_t rect_type{};
  PIXBOX relative_box{};
  std::int32_t cursor{};
  std::int32_t help_id{};
  std::uint32_t mouse_flags{};
  std::uint32_t event_id{};
  MouseHandler mouse_function{};
  void* api_data{};
};

constexpr std::int32_t GAUGE_HEADER_VERSION_FS610 = 610;

struct GAUGEHDR {
  std::int32_t gauge_header_version{};
  const char* gauge_name{};
  ELEMENT_HEADER** elements_list{};  // the root first
  GaugeRoutine query_routine{};
  GaugeRoutineWithArg install_routine{};
  GaugeRoutine initialize_routine{};
  GaugeRoutine update_routine{};
  GaugeRoutineWithArg generate_routine{};
  GaugeRoutine draw_routine{};
  GaugeRoutine kill_routine{};
  void* resource_file_handle{};  // host
  std::uint32_t size_x_mm{};
  std::uint32_t size_y_mm{};
  float x_adjust{};           // host
  float y_adjust{};           // host
  void* window{};             // host
  void* panel_window_info{};  // host
  PIXPOINT position{};        // host
};

// The panel services. Only the slots the gauge calls are named; the others are the host's.
struct PANELS {
  void* reserved_0_23[24];
  std::int32_t(KOLVEX_HOSTCALL* element_list_query)(ELEMENT_HEADER*);                    // 0x60
  std::int32_t(KOLVEX_HOSTCALL* element_list_install)(ELEMENT_HEADER*, std::uint32_t);   // 0x64
  std::int32_t(KOLVEX_HOSTCALL* element_list_initialize)(ELEMENT_HEADER*);               // 0x68
  std::int32_t(KOLVEX_HOSTCALL* element_list_update)(ELEMENT_HEADER*);                   // 0x6c
  std::int32_t(KOLVEX_HOSTCALL* element_list_generate)(ELEMENT_HEADER*, std::uint32_t);  // 0x70
  std::int32_t(KOLVEX_HOSTCALL* element_list_plot)(ELEMENT_HEADER*);                     // 0x74
  void* reserved_30;                                                                     // 0x78
  std::int32_t(KOLVEX_HOSTCALL* element_list_kill)(ELEMENT_HEADER*);                     // 0x7c
  std::int32_t(KOLVEX_HOSTCALL* mouse_list_install)(MOUSERECT*, GAUGEHDR*, PIXPOINT*);   // 0x80
  std::int32_t(KOLVEX_HOSTCALL* mouse_list_register)(MOUSERECT*, GAUGEHDR*);             // 0x84
  std::int32_t(KOLVEX_HOSTCALL* mouse_list_unregister)(MOUSERECT*, GAUGEHDR*);           // 0x88
  void* reserved_35_37[3];                                                               // 0x8c
  std::int32_t(KOLVEX_HOSTCALL* initialize_var)(MODULE_VAR*);                            // 0x98
  void* reserved_39;                                                                     // 0x9c
  std::int32_t(KOLVEX_HOSTCALL* lookup_var)(MODULE_VAR*);                                // 0xa0
  void* reserved_41_47[7];
};

struct GAUGESLINKAGE {
  std::int32_t module_id{};  // 0x13
  void(KOLVEX_HOSTCALL* module_init)(){};
  void(KOLVEX_HOSTCALL* module_deinit)(){};
  std::uint32_t module_flags{};
  std::uint32_t module_status{};
  std::uint32_t module_version{};
  GAUGEHDR* gauge_headers[2]{};  // this module's one gauge, then null
};

struct IMPORT_ENTRY {
  std::int32_t id{};
  PANELS* services{};
};

struct IMPORT_TABLE {
  IMPORT_ENTRY panels{};  // id 0x0F, filled by the host before any routine runs
  IMPORT_ENTRY end{};     // all zero
};

constexpr std::int32_t LINKAGE_MODULE_ID = 0x13;
constexpr std::int32_t IMPORT_PANELS_ID = 0x0F;

// The records the host finds by name in the module.
KOLVEX_EXPORT extern GAUGESLINKAGE Linkage;
KOLVEX_EXPORT extern IMPORT_TABLE ImportTable;
KOLVEX_EXPORT extern GAUGEHDR gauge_header;

// The one export beyond the simulator's: a host that drives simulated time hands the module
// its millisecond clock reading through it. Once called, the module reads the last value handed
// over instead of its own clock. The simulator never calls it.
KOLVEX_EXPORT void kolvex_set_clock_ms(std::int32_t milliseconds);
using SetClockFunction = void (*)(std::int32_t);

}  // extern "C"

#if KOLVEX_PANEL_RECORDS_32
#pragma pack(pop)

// The panel system's offsets and sizes, as it reads them.
static_assert(sizeof(PIXPOINT) == 8 && sizeof(PIXBOX) == 16);
static_assert(sizeof(MODULE_VAR) == 28);
static_assert(offsetof(MODULE_VAR, var_ptr) == 0x04);
static_assert(offsetof(MODULE_VAR, var_type) == 0x08);
static_assert(offsetof(MODULE_VAR, var_value) == 0x0C);
static_assert(offsetof(MODULE_VAR, var_old) == 0x14);

static_assert(sizeof(GAUGEHDR) == 76);
static_assert(offsetof(GAUGEHDR, gauge_name) == 0x04);
static_assert(offsetof(GAUGEHDR, elements_list) == 0x08);
static_assert(offsetof(GAUGEHDR, query_routine) == 0x0C);
static_assert(offsetof(GAUGEHDR, install_routine) == 0x10);
static_assert(offsetof(GAUGEHDR, initialize_routine) == 0x14);
static_assert(offsetof(GAUGEHDR, update_routine) == 0x18);
static_assert(offsetof(GAUGEHDR, generate_routine) == 0x1C);
static_assert(offsetof(GAUGEHDR, draw_routine) == 0x20);
static_assert(offsetof(GAUGEHDR, kill_routine) == 0x24);
static_assert(offsetof(GAUGEHDR, resource_file_handle) == 0x28);
static_assert(offsetof(GAUGEHDR, size_x_mm) == 0x2C);
static_assert(offsetof(GAUGEHDR, size_y_mm) == 0x30);
static_assert(offsetof(GAUGEHDR, x_adjust) == 0x34);
static_assert(offsetof(GAUGEHDR, y_adjust) == 0x38);
static_assert(offsetof(GAUGEHDR, window) == 0x3C);
static_assert(offsetof(GAUGEHDR, panel_window_info) == 0x40);
static_assert(offsetof(GAUGEHDR, position) == 0x44);

static_assert(sizeof(ELEMENT_HEADER) == 60);
static_assert(offsetof(ELEMENT_HEADER, resource_id) == 0x04);
static_assert(offsetof(ELEMENT_HEADER, position) == 0x08);
static_assert(offsetof(ELEMENT_HEADER, previous_position) == 0x10);
static_assert(offsetof(ELEMENT_HEADER, ofs) == 0x18);
static_assert(offsetof(ELEMENT_HEADER, gauge_header) == 0x20);
static_assert(offsetof(ELEMENT_HEADER, previous_element) == 0x24);
static_assert(offsetof(ELEMENT_HEADER, next_element) == 0x28);
static_assert(offsetof(ELEMENT_HEADER, failure_systems) == 0x2C);
static_assert(offsetof(ELEMENT_HEADER, image_flags) == 0x30);
static_assert(offsetof(ELEMENT_HEADER, aircraft_special_instrumentation) == 0x34);
static_assert(offsetof(ELEMENT_HEADER, reserved) == 0x38);

static_assert(sizeof(IMAGE) == 32);
static_assert(offsetof(IMAGE, dim) == 0x04);
static_assert(offsetof(IMAGE, pitch) == 0x0C);
static_assert(offsetof(IMAGE, palette) == 0x10);
static_assert(offsetof(IMAGE, len) == 0x14);
static_assert(offsetof(IMAGE, pixels) == 0x18);
static_assert(offsetof(IMAGE, driver_data) == 0x1C);

static_assert(sizeof(ELEMENT_STATIC_IMAGE) == 96);
static_assert(offsetof(ELEMENT_STATIC_IMAGE, image_data) == 0x3C);
static_assert(offsetof(ELEMENT_STATIC_IMAGE, save_buffer) == 0x4C);
static_assert(offsetof(ELEMENT_STATIC_IMAGE, hdc) == 0x50);
static_assert(offsetof(ELEMENT_STATIC_IMAGE, hbmp) == 0x54);
static_assert(offsetof(ELEMENT_STATIC_IMAGE, reserved) == 0x58);

static_assert(sizeof(ELEMENT_ICON) == 140);
static_assert(offsetof(ELEMENT_ICON, source_var) == 0x3C);
static_assert(offsetof(ELEMENT_ICON, source_var_cb) == 0x58);
static_assert(offsetof(ELEMENT_ICON, switch_type) == 0x5C);
static_assert(offsetof(ELEMENT_ICON, switch_count) == 0x60);
static_assert(offsetof(ELEMENT_ICON, scale) == 0x64);
static_assert(offsetof(ELEMENT_ICON, offset) == 0x6C);
static_assert(offsetof(ELEMENT_ICON, num_icons) == 0x70);
static_assert(offsetof(ELEMENT_ICON, cur_icon) == 0x74);
static_assert(offsetof(ELEMENT_ICON, dst_icon) == 0x78);
static_assert(offsetof(ELEMENT_ICON, picon_data) == 0x7C);
static_assert(offsetof(ELEMENT_ICON, save_buffer) == 0x80);
static_assert(offsetof(ELEMENT_ICON, update_cb) == 0x84);
static_assert(offsetof(ELEMENT_ICON, reserved) == 0x88);

static_assert(sizeof(ELEMENT_STRING) == 324);
static_assert(offsetof(ELEMENT_STRING, source_var) == 0x3C);
static_assert(offsetof(ELEMENT_STRING, save_var) == 0x90);
static_assert(offsetof(ELEMENT_STRING, source_var_cb) == 0xA8);
static_assert(offsetof(ELEMENT_STRING, source_fn) == 0xB4);
static_assert(offsetof(ELEMENT_STRING, string) == 0xB8);
static_assert(offsetof(ELEMENT_STRING, string_old) == 0xBC);
static_assert(offsetof(ELEMENT_STRING, img_size) == 0xC0);
static_assert(offsetof(ELEMENT_STRING, string_data) == 0xC8);
static_assert(offsetof(ELEMENT_STRING, save_buffer) == 0xCC);
static_assert(offsetof(ELEMENT_STRING, fg_color) == 0xD0);
static_assert(offsetof(ELEMENT_STRING, bg_color) == 0xD4);
static_assert(offsetof(ELEMENT_STRING, hilite_color) == 0xD8);
static_assert(offsetof(ELEMENT_STRING, gdi_objects) == 0xDC);
static_assert(offsetof(ELEMENT_STRING, font_name) == 0xF8);
static_assert(offsetof(ELEMENT_STRING, font_weight) == 0x118);
static_assert(offsetof(ELEMENT_STRING, font_charset) == 0x11C);
static_assert(offsetof(ELEMENT_STRING, draw_text_flags) == 0x120);
static_assert(offsetof(ELEMENT_STRING, max_string_length) == 0x124);
static_assert(offsetof(ELEMENT_STRING, char_width) == 0x126);
static_assert(offsetof(ELEMENT_STRING, sel_str) == 0x128);
static_assert(offsetof(ELEMENT_STRING, sel_end) == 0x12A);
static_assert(offsetof(ELEMENT_STRING, seq) == 0x12C);
static_assert(offsetof(ELEMENT_STRING, save_global_seq) == 0x130);
static_assert(offsetof(ELEMENT_STRING, char_height) == 0x134);
static_assert(offsetof(ELEMENT_STRING, update_cb) == 0x138);
static_assert(offsetof(ELEMENT_STRING, use_user_color) == 0x13C);
static_assert(offsetof(ELEMENT_STRING, user_color) == 0x140);

static_assert(sizeof(MOUSERECT) == 44);
static_assert(offsetof(MOUSERECT, relative_box) == 0x04);
static_assert(offsetof(MOUSERECT, cursor) == 0x14);
static_assert(offsetof(MOUSERECT, help_id) == 0x18);
static_assert(offsetof(MOUSERECT, mouse_flags) == 0x1C);
static_assert(offsetof(MOUSERECT, event_id) == 0x20);
static_assert(offsetof(MOUSERECT, mouse_function) == 0x24);
static_assert(offsetof(MOUSERECT, api_data) == 0x28);

static_assert(offsetof(GAUGESLINKAGE, module_init) == 0x04);
static_assert(offsetof(GAUGESLINKAGE, module_deinit) == 0x08);
static_assert(offsetof(GAUGESLINKAGE, module_flags) == 0x0C);
static_assert(offsetof(GAUGESLINKAGE, module_version) == 0x14);
static_assert(offsetof(GAUGESLINKAGE, gauge_headers) == 0x18);
static_assert(sizeof(IMPORT_TABLE) == 16);
#endif
constexpr std::size_t panel_slot_offset(std::size_t slot) {
  return slot * sizeof(void*);
}

static_assert(offsetof(PANELS, element_list_query) == panel_slot_offset(0x60 / 4));
static_assert(offsetof(PANELS, element_list_install) == panel_slot_offset(0x64 / 4));
static_assert(offsetof(PANELS, element_list_initialize) == panel_slot_offset(0x68 / 4));
static_assert(offsetof(PANELS, element_list_update) == panel_slot_offset(0x6c / 4));
static_assert(offsetof(PANELS, element_list_generate) == panel_slot_offset(0x70 / 4));
static_assert(offsetof(PANELS, element_list_plot) == panel_slot_offset(0x74 / 4));
static_assert(offsetof(PANELS, element_list_kill) == panel_slot_offset(0x7c / 4));
static_assert(offsetof(PANELS, mouse_list_install) == panel_slot_offset(0x80 / 4));
static_assert(offsetof(PANELS, mouse_list_register) == panel_slot_offset(0x84 / 4));
static_assert(offsetof(PANELS, mouse_list_unregister) == panel_slot_offset(0x88 / 4));
static_assert(offsetof(PANELS, initialize_var) == panel_slot_offset(0x98 / 4));
static_assert(offsetof(PANELS, lookup_var) == panel_slot_offset(0xa0 / 4));
#if defined(__i386__) || defined(_M_IX86)
static_assert(offsetof(PANELS, element_list_query) == 0x60);
static_assert(offsetof(PANELS, lookup_var) == 0xa0);
#endif
