/*
 * Stands in for the panel system that a gauge module is built against. attach makes this host
 * current and hands the module a PANELS table whose entries are the static Services functions.
 * Those functions reach the host through the static current_, so one host at a time serves calls.
 * Every gauge routine and callback runs through into_module, which checks the text-buffer guard
 * bytes after the call. In builds that guard it, into_module also runs the call under a fixed
 * floating-point environment and records any change the call leaves. Install sizes elements from
 * bitmaps and gives string elements host-owned buffers, update runs the element callbacks, and
 * click and press work the registered mouse rectangles.
 */
#include "tools/emulator/panel_host.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "host/floating_point.h"

#include "core/units.h"

namespace kolvex::emulator {

PanelHost* PanelHost::current_ = nullptr;

namespace {

// The children are the entries of the null-terminated pointer array at next_element. An element
// without such an array has no children.
std::vector<ELEMENT_HEADER*> children_of(ELEMENT_HEADER* element) {
  std::vector<ELEMENT_HEADER*> list;
  if (element != nullptr && element->next_element != nullptr) {
    for (ELEMENT_HEADER** child = element->next_element; *child != nullptr; ++child) {
      list.push_back(*child);
    }
  }
  return list;
}

// Every element of the tree, depth first, parents before children.
void walk(ELEMENT_HEADER* element, std::vector<ELEMENT_HEADER*>& out) {
  if (element == nullptr) {
    return;
  }
  // This is a pre-order recursion over the same null-terminated arrays. A null root adds nothing.
  out.push_back(element);
  if (element->next_element != nullptr) {
    for (ELEMENT_HEADER** child = element->next_element; *child != nullptr; ++child) {
      walk(*child, out);
    }
  }
}

int frame_from(double value) {
  // A callback's result becomes an icon frame by truncation, so 3.7 gives 3. The negated test also
  // catches NaN, so NaN, negatives and values of a million or more all give 0.
  if (!(value >= 0.0 && value < 1000000.0)) {
    return 0;
  }
  return static_cast<int>(value);
}

#if KOLVEX_GUARDS_FLOATING_POINT
// Single precision, rounding down, invalid, divide-by-zero and overflow unmasked; no flags.
constexpr FloatingPointEnvironment kHostileEnvironment = {{0x0472, 0, 0, 0, 0, 0, 0}, 0x3900};

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", value);
  return text;
}

// What differs between the environment the host called in and the one the call left.
std::string environment_changes(const FloatingPointEnvironment& before,
                                const FloatingPointEnvironment& after) {
  std::string changes;
  // Each differing field adds "name now (was before)", with both values in hex of at least four
  // digits, joined by commas. The exception flags are compared only through kX87StatusFlags.
  const auto compare = [&](const char* name, unsigned was, unsigned now) {
    if (was != now) {
      changes += std::string(changes.empty() ? "" : ", ") + name + " " + hex(now) + " (was " +
                 hex(was) + ")";
    }
  };
  compare("x87 control word", before.x87_control(), after.x87_control());
  compare("x87 exception flags", before.x87_status() & kX87StatusFlags,
          after.x87_status() & kX87StatusFlags);
  compare("MXCSR", before.mxcsr, after.mxcsr);
  return changes;
}
#endif

}  // namespace

template <typename Call>
auto PanelHost::into_module(const char* what, Call call) {
  // Whatever the call returns, the text buffers are checked once it has.
  struct AfterCall {
    // This object's destructor runs when the function returns, after the environment check,
    // whichever return path is taken.
    PanelHost& host;
    const char* what;
    ~AfterCall() { host.check_text_buffers(what); }
  } after_call{*this, what};
#if KOLVEX_GUARDS_FLOATING_POINT
  if (hostile_floating_point_) {
    // The host's own environment is saved before the module's environment is loaded, and it is
    // restored right after the check. The host then carries on under its own settings.
    const FloatingPointEnvironment own = read_floating_point_environment();
    const auto check = [&] {
      // The environment after the call is compared with the one loaded before it, not with the
      // host's own. fault_ keeps only the first fault of a run.
      const std::string changes =
          environment_changes(kHostileEnvironment, read_floating_point_environment());
      load_floating_point_environment(own);
      if (!changes.empty() && fault_.empty()) {
        fault_ = std::string(what) + " changed the host's floating-point environment: " + changes;
      }
    };
    load_floating_point_environment(kHostileEnvironment);
    // if constexpr lets one template wrap both the routines that return nothing and the callbacks
    // that return a value.
    if constexpr (std::is_void_v<decltype(call())>) {
      call();
      check();
      return;
    } else {
      const auto result = call();
      check();
      return result;
    }
  }
#else
  (void)what;
#endif
  // When the guard is off, the call runs directly, and after_call still checks the text buffers.
  return call();
}

void PanelHost::check_text_buffers(const char* what) {
  // Once a fault is recorded, later checks are skipped, so fault_ keeps the first one.
  if (!fault_.empty()) {
    return;
  }
  for (const auto& [element, buffer] : buffers_) {
    // Each buffer holds characters bytes of text, then the NUL, then kTextGuardBytes of
    // kTextGuardFill. With 12 characters the guard starts at byte 13. Any changed guard byte means
    // something was written beyond the NUL.
    const char* guard = buffer.bytes.get() + buffer.characters + 1;
    for (std::size_t i = 0; i < PanelHost::kTextGuardBytes; ++i) {
      if (static_cast<unsigned char>(guard[i]) != PanelHost::kTextGuardFill) {
        fault_ = std::string(what) + " wrote past the end of " + element_name(element) +
                 "'s text buffer (" + std::to_string(buffer.characters) +
                 " characters and the NUL)";
        return;
      }
    }
  }
}

std::string PanelHost::element_name(const ELEMENT_HEADER* element) const {
  const std::vector<ELEMENT_HEADER*> children = children_of(root());
  for (std::size_t i = 0; i < children.size(); ++i) {
    if (children[i] == element) {
      // Only root's direct children have names. The first face::kChildCount use face::kChildNames,
      // and later ones are counted from 1, so index 7 past that list is "child 8". Deeper elements
      // are "an element".
      return i < face::kChildCount ? face::kChildNames[i] : "child " + std::to_string(i + 1);
    }
  }
  return "an element";
}

PIXPOINT PanelHost::size_of(const ELEMENT_HEADER* element) const {
  // String elements carry their size in img_size. Other elements report the bitmap size recorded
  // at install, or 0×0 if they were never installed.
  if (element->element_type == ELEMENT_TYPE_STRING) {
    return reinterpret_cast<const ELEMENT_STRING*>(element)->img_size;
  }
  const auto found = bitmap_sizes_.find(element);
  return found == bitmap_sizes_.end() ? PIXPOINT{0, 0} : found->second;
}

bool PanelHost::use_hostile_floating_point() {
  // Asking for the guard turns it on only in builds compiled with KOLVEX_GUARDS_FLOATING_POINT.
  // The result tells the caller whether it took effect.
  hostile_floating_point_ = KOLVEX_GUARDS_FLOATING_POINT != 0;
  return hostile_floating_point_;
}

struct Services {
  // Every service reaches the host through current_, so services may be called only while a host
  // is attached.
  static PanelHost& host() { return *PanelHost::current(); }

  static std::int32_t KOLVEX_HOSTCALL element_list_query(ELEMENT_HEADER*) {
    host().log("element_list_query");
    return 0;
  }
  // Sizes the bitmap elements, attaches an image record to each static image, and gives each
  // string element its text buffer, as the panel system does when it installs a gauge.
  static std::int32_t KOLVEX_HOSTCALL element_list_install(ELEMENT_HEADER* root,
                                                           std::uint32_t argument) {
    host().log("element_list_install " + std::to_string(argument));
    std::vector<ELEMENT_HEADER*> all;
    walk(root, all);
    for (ELEMENT_HEADER* element : all) {
      PIXPOINT size{0, 0};
      // An element without a resource id, or a host with no bitmap source, keeps the 0×0 size.
      if (element->resource_id >= 0 && host().bitmaps_ != nullptr) {
        host().bitmaps_->bitmap_size(element->resource_id, size);
      }
      host().bitmap_sizes_[element] = size;
      if (element->element_type == ELEMENT_TYPE_STATIC_IMAGE) {
        auto& image = host().images_[element];
        // Each install replaces any earlier image with a fresh zeroed IMAGE. The element's final
        // pointer is set to this host memory, which release_elements clears.
        image = std::make_unique<IMAGE>();
        *image = IMAGE{};
        image->dim = size;
        reinterpret_cast<ELEMENT_STATIC_IMAGE*>(element)->image_data.final = image.get();
      } else if (element->element_type == ELEMENT_TYPE_STRING) {
        auto* string = reinterpret_cast<ELEMENT_STRING*>(element);
        auto& buffer = host().buffers_[element];
        buffer.characters = string->max_string_length;
        // The buffer is sized from the element's max_string_length. The module writes its text
        // straight into this host-owned memory.
        buffer.bytes = std::make_unique<char[]>(buffer.characters + 1 + PanelHost::kTextGuardBytes);
        std::memset(buffer.bytes.get(), 0, buffer.characters + 1);
        std::memset(buffer.bytes.get() + buffer.characters + 1, PanelHost::kTextGuardFill,
                    PanelHost::kTextGuardBytes);
        string->string = buffer.bytes.get();
      }
    }
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL element_list_initialize(ELEMENT_HEADER*) {
    host().log("element_list_initialize");
    return 0;
  }
  // Each element's update callback, in tree order, with the element's own source variable
  // looked up first.
  static std::int32_t KOLVEX_HOSTCALL element_list_update(ELEMENT_HEADER* root) {
    host().log("element_list_update");
    // The list of a frame before is reused: a frame allocates no memory of its own here. A call
    // made from inside this one finds it taken and makes its own.
    std::vector<ELEMENT_HEADER*> all = std::move(host().walked_);
    all.clear();
    walk(root, all);
    for (ELEMENT_HEADER* element : all) {
      if (element->element_type == ELEMENT_TYPE_STRING) {
        auto* string = reinterpret_cast<ELEMENT_STRING*>(element);
        if (string->source_var_cb[0] != nullptr) {
          // lookup_var first moves the last value to var_old and then reads the current one, so
          // the callback sees fresh data. The string callback's return value is not used.
          lookup_var(&string->source_var[0]);
          host().into_module("a string element's callback",
                             [&] { return string->source_var_cb[0](&string->source_var[0]); });
        }
      } else if (element->element_type == ELEMENT_TYPE_ICON) {
        auto* icon = reinterpret_cast<ELEMENT_ICON*>(element);
        if (icon->source_var_cb != nullptr) {
          lookup_var(&icon->source_var);
          const int frame = frame_from(host().into_module(
              "an icon's callback", [&] { return icon->source_var_cb(&icon->source_var); }));
          icon->cur_icon = frame;
          host().frames_[element] = frame;
        }
      }
    }
    // The outer call stores its list back, so the storage survives to the next frame.
    host().walked_ = std::move(all);
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL element_list_generate(ELEMENT_HEADER*,
                                                            std::uint32_t argument) {
    host().log("element_list_generate " + std::to_string(argument));
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL element_list_plot(ELEMENT_HEADER*) {
    host().log("element_list_plot");
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL element_list_kill(ELEMENT_HEADER* root) {
    host().log("element_list_kill");
    host().release_elements(root);
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL mouse_list_install(MOUSERECT* list, GAUGEHDR*,
                                                         PIXPOINT* size) {
    host().log("mouse_list_install " +
               (size != nullptr ? std::to_string(size->x) + "x" + std::to_string(size->y)
                                : std::string("null")));
    // click and press search the last list installed or registered. Unregistering drops that list,
    // after which both return false.
    host().mouse_list_ = list;
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL mouse_list_register(MOUSERECT* list, GAUGEHDR*) {
    host().log("mouse_list_register");
    host().mouse_list_ = list;
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL mouse_list_unregister(MOUSERECT*, GAUGEHDR*) {
    host().log("mouse_list_unregister");
    host().mouse_list_ = nullptr;
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL initialize_var(MODULE_VAR* var) {
    host().log("initialize_var " + std::to_string(var->id));
    // var_ptr points at the host's slot for the id, which operator[] creates when the id has none
    // yet. Every variable is declared a 64-bit float, and its value starts as var() reports it.
    var->var_ptr = &host().vars_[var->id];
    var->var_type = PanelHost::kVarTypeFloat64;
    var->var_value = host().var(var->id);
    return 0;
  }
  static std::int32_t KOLVEX_HOSTCALL lookup_var(MODULE_VAR* var) {
    var->var_old = var->var_value;
    var->var_value = host().var(var->id);
    return 0;
  }
};

PanelHost::PanelHost() : services_(std::make_unique<PANELS>()) {
  // Zeroing the table first leaves every service not set below as a null pointer.
  std::memset(services_.get(), 0, sizeof(PANELS));
  services_->element_list_query = Services::element_list_query;
  services_->element_list_install = Services::element_list_install;
  services_->element_list_initialize = Services::element_list_initialize;
  services_->element_list_update = Services::element_list_update;
  services_->element_list_generate = Services::element_list_generate;
  services_->element_list_plot = Services::element_list_plot;
  services_->element_list_kill = Services::element_list_kill;
  services_->mouse_list_install = Services::mouse_list_install;
  services_->mouse_list_register = Services::mouse_list_register;
  services_->mouse_list_unregister = Services::mouse_list_unregister;
  services_->initialize_var = Services::initialize_var;
  services_->lookup_var = Services::lookup_var;
}

PanelHost::~PanelHost() {
  // The element pointers are cleared and the table detached only while the module still holds this
  // host's table. root() needs the linkage, hence the inner check.
  if (imports_ != nullptr && imports_->panels.services == services_.get()) {
    // Leave the module no pointer into a host that is gone.
    if (linkage_ != nullptr) {
      release_elements(root());
    }
    imports_->panels.services = nullptr;
  }
  if (current_ == this) {
    current_ = nullptr;
  }
}

void PanelHost::release_elements(ELEMENT_HEADER* root) {
  // The pointers the module holds into host buffers and images are set to null before the buffers
  // and images are freed.
  std::vector<ELEMENT_HEADER*> all;
  walk(root, all);
  for (ELEMENT_HEADER* element : all) {
    if (element->element_type == ELEMENT_TYPE_STRING) {
      reinterpret_cast<ELEMENT_STRING*>(element)->string = nullptr;
    } else if (element->element_type == ELEMENT_TYPE_STATIC_IMAGE) {
      reinterpret_cast<ELEMENT_STATIC_IMAGE*>(element)->image_data.final = nullptr;
    }
  }
  buffers_.clear();
  images_.clear();
}

void PanelHost::attach(GAUGESLINKAGE* linkage, IMPORT_TABLE* imports,
                       SetClockFunction clock_export) {
  // attach makes this host the current one. The set_clock(0) call that follows gives the module a
  // clock starting from zero.
  current_ = this;
  linkage_ = linkage;
  imports_ = imports;
  set_clock_ = clock_export;
  imports_->panels.services = services_.get();
  set_clock(0);
}

void PanelHost::query() {
  into_module("the query routine", [&] { gauge().query_routine(); });
}
void PanelHost::install(std::uint32_t argument) {
  into_module("the install routine", [&] { gauge().install_routine(argument); });
}
void PanelHost::initialize() {
  into_module("the initialize routine", [&] { gauge().initialize_routine(); });
}
void PanelHost::update() {
  into_module("the update routine", [&] { gauge().update_routine(); });
}
void PanelHost::generate(std::uint32_t argument) {
  into_module("the generate routine", [&] { gauge().generate_routine(argument); });
}
void PanelHost::draw() {
  into_module("the draw routine", [&] { gauge().draw_routine(); });
}
void PanelHost::kill() {
  into_module("the kill routine", [&] { gauge().kill_routine(); });
}

void PanelHost::set_clock(std::int32_t milliseconds) {
  // The clock value is kept even when the module exports no clock setter.
  clock_ms_ = milliseconds;
  if (set_clock_ != nullptr) {
    into_module("kolvex_set_clock_ms", [&] { set_clock_(milliseconds); });
  }
}

double PanelHost::var(int id) const {
  const auto found = vars_.find(id);
  // Unknown ids read as 0.0.
  return found == vars_.end() ? 0.0 : found->second;
}

bool PanelHost::click(int x, int y) {
  if (mouse_list_ == nullptr) {
    return false;
  }
  PIXPOINT origin{0, 0};
  // The walk stops at MOUSE_RECT_EOL. Each PARENT rectangle adds its offset to the origin of the
  // rectangles after it, and END_PARENT is skipped. The first rectangle that contains the point
  // and has a left-click flag and a handler receives the point relative to its own corner. The
  // click is reported as taken whatever the handler returns.
  for (MOUSERECT* rect = mouse_list_; rect->rect_type != MOUSE_RECT_EOL; ++rect) {
    const PIXBOX& box = rect->relative_box;
    if (rect->rect_type == MOUSE_RECT_PARENT) {
      origin = {origin.x + box.x, origin.y + box.y};
      continue;
    }
    if (rect->rect_type == MOUSE_RECT_END_PARENT) {
      continue;
    }
    const int left = origin.x + box.x;
    const int top = origin.y + box.y;
    // Boxes are half-open: a 20-wide box at left 10 takes x from 10 to 29.
    if (x >= left && x < left + box.size_x && y >= top && y < top + box.size_y &&
        (rect->mouse_flags & MOUSE_LEFTSINGLE) != 0 && rect->mouse_function != nullptr) {
      PIXPOINT point{x - left, y - top};
      into_module("a mouse handler",
                  [&] { return rect->mouse_function(&point, MOUSE_LEFTSINGLE); });
      return true;
    }
  }
  return false;
}

bool PanelHost::press(Button button) {
  // The buttons' mouse rectangles are the list's children in the order ON, GO, left, up,
  // down, right.
  static constexpr int kOrder[] = {0, 1, 2, 3, 4, 5};
  if (mouse_list_ == nullptr) {
    return false;
  }
  // The button's value picks the n-th CHILD rectangle, counting from 0, which is pressed at its
  // centre. For example, box x 10 with width 20 gives x 20, and click then hit-tests that point
  // like any other.
  int index = kOrder[static_cast<int>(button)];
  PIXPOINT origin{0, 0};
  for (MOUSERECT* rect = mouse_list_; rect->rect_type != MOUSE_RECT_EOL; ++rect) {
    const PIXBOX& box = rect->relative_box;
    if (rect->rect_type == MOUSE_RECT_PARENT) {
      origin = {origin.x + box.x, origin.y + box.y};
    } else if (rect->rect_type == MOUSE_RECT_CHILD && index-- == 0) {
      return click(origin.x + box.x + box.size_x / 2, origin.y + box.y + box.size_y / 2);
    }
  }
  return false;
}

std::vector<ELEMENT_HEADER*> PanelHost::elements() const {
  std::vector<ELEMENT_HEADER*> all;
  walk(root(), all);
  return all;
}

ELEMENT_HEADER* PanelHost::child(std::size_t index) const {
  const auto list = children_of(root());
  return index < list.size() ? list[index] : nullptr;
}

std::string PanelHost::text(std::size_t child_index) const {
  ELEMENT_HEADER* element = child(child_index);
  if (element == nullptr || element->element_type != ELEMENT_TYPE_STRING) {
    return {};
  }
  const auto* string = reinterpret_cast<const ELEMENT_STRING*>(element);
  if (string->string == nullptr) {
    return {};
  }
  // strnlen stops after max_string_length + 1 bytes (the text and its NUL), so a buffer without a
  // NUL yields at most that many characters.
  return std::string(
      string->string,
      strnlen(string->string, static_cast<std::size_t>(string->max_string_length) + 1u));
}

int PanelHost::frame_of(std::size_t child_index) const {
  const auto found = frames_.find(child(child_index));
  // Gives 0 for an icon whose callback has not run, or for a child that is not an icon.
  return found == frames_.end() ? 0 : found->second;
}

namespace {

std::int32_t little_endian_32(const unsigned char* bytes) {
  // For example, the bytes 40 01 00 00 give 0x140, which is 320.
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

}  // namespace

bool info_header_size(const unsigned char* header, std::size_t length, PIXPOINT& size) {
  // biSize, then biWidth and biHeight.
  if (length < 12) {
    return false;
  }
  const std::int32_t width = little_endian_32(header + 4);
  const std::int32_t height = little_endian_32(header + 8);
  // A negative height marks a top-down BMP; only its magnitude is the size.
  size = {width, height < 0 ? -height : height};
  return true;
}

bool BmpFolderBitmaps::bitmap_size(int resource_id, PIXPOINT& size) {
  std::ifstream file(folder_ / (std::to_string(resource_id) + ".bmp"), std::ios::binary);
  if (!file) {
    return false;
  }
  // The 14-byte file header ("BM", file size, reserved, pixel offset), then the info header.
  unsigned char bytes[14 + 12] = {};
  // The read takes 26 bytes: the file header plus biSize, biWidth and biHeight. A shorter file, or
  // one that does not start with "BM", gives no size.
  file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  if (file.gcount() != static_cast<std::streamsize>(sizeof bytes) || bytes[0] != 'B' ||
      bytes[1] != 'M') {
    return false;
  }
  return info_header_size(bytes + 14, sizeof bytes - 14, size);
}

double latitude_var(double lat_deg) {
  // Degrees become minutes, then the variable's units: 47.5° is 2850 minutes times
  // kLatitudeUnitsPerMinute.
  return (lat_deg * 60.0) * kLatitudeUnitsPerMinute;
}

double longitude_var(double lon_deg) {
  double minutes = lon_deg * 60.0;
  // West longitudes are carried round the full turn: -1.5° is -90 minutes, stored as
  // kMinutesInFullTurn - 90.
  if (minutes < 0) {
    minutes = minutes + kMinutesInFullTurn;
  }
  return minutes * kLongitudeUnitsPerMinute;
}

}  // namespace kolvex::emulator
