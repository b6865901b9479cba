/*
 * Builds the gauge's fixed description for the host and forwards the host's calls to it. The face
 * bitmap is the root element, and its next_element points at a null-ended array of string and icon
 * children. Each child points back at gauge_header and draws through its own callback. The six
 * button areas sit between parent markers in one mouse list. Each of the seven routines first sets
 * up a FloatingPointGuard and then passes the root to the matching panel service. When
 * panel_services yields null, a routine skips the host call, and generate still resets the
 * stopwatch.
 */
#include "gauge/face.h"

#include <array>

#include "core/face_layout.h"
#include "core/navigator_state.h"
#include "host/floating_point.h"
#include "host/services.h"
#include "interface/buttons.h"
#include "interface/page_text.h"

namespace kolvex {
namespace {

constexpr std::uint32_t kTextColour = 0x101010;
constexpr std::uint32_t kBackgroundColour = 0xa5a5a5;
constexpr std::uint8_t kDefaultCharset = 1;
constexpr std::int32_t kBold = 700;
constexpr std::uint32_t kCentredSingleLine = 0x25;  // centre, vertical centre, single line
constexpr std::uint32_t kEraseTransparent = IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;
constexpr std::uint32_t kGaugeWidthMm = 66;

// The children in the layout's order, then the null that ends the list.
constexpr std::array<ELEMENT_HEADER*, face::kChildCount + 1> children_in_order() {
  std::array<ELEMENT_HEADER*, face::kChildCount + 1> list{};
  list[face::kFirstLine] = &first_line.header;
  list[face::kSecondLine] = &second_line.header;
  list[face::kSteerIcon] = &steer_icon.header;
  list[face::kLabelIcon] = &label_icon.header;
  list[face::kDistanceIcon] = &distance_icon.header;
  list[face::kTrackIcon] = &track_icon.header;
  list[face::kSatelliteIcon] = &satellite_icon.header;
  list[face::kLeftReadout] = &left_readout.header;
  list[face::kRightReadout] = &right_readout.header;
  list[face::kDistancePoint] = &distance_point.header;
  list[face::kDistanceReadout] = &distance_readout.header;
  list[face::kDistanceTenths] = &distance_tenths.header;
  return list;
}

// face_image.next_element takes this array's data pointer, so the array must outlive the face and
// must not be reallocated.
std::array<ELEMENT_HEADER*, face::kChildCount + 1> face_children = children_in_order();

// The root list named by gauge_header.elements_list: the face image, then the null that ends the
// list.
ELEMENT_HEADER* gauge_elements[] = {&face_image.header, nullptr};

// Members not named here, next_element among them, are value-initialised. Children are chained
// only through face_children, not one to another.
constexpr ELEMENT_HEADER child_header(ElementType type, std::int32_t bitmap, face::Point position,
                                      std::uint32_t image_flags) {
  return ELEMENT_HEADER{
      .element_type = type,
      .resource_id = bitmap,
      .position = {position.x, position.y},
      .gauge_header = &gauge_header,
      .image_flags = image_flags,
  };
}

// The box supplies both the position and the image size. The only source variable is the tick
// variable, with the callback in the first slot. The string's limit is the layout's character
// count, narrowed to 16 bits.
constexpr ELEMENT_STRING string_element(const face::Text& layout, ElementCallback callback) {
  const face::Box& box = layout.box;
  return ELEMENT_STRING{
      .header = child_header(ELEMENT_TYPE_STRING, -1, {box.x, box.y}, IMAGE_USE_ERASE),
      .source_var = {{.id = MODULE_VAR_TICK}, {.id = MODULE_VAR_NONE}, {.id = MODULE_VAR_NONE}},
      .source_var_cb = {callback, nullptr, nullptr},
      .img_size = {box.w, box.h},
      .fg_color = kTextColour,
      .bg_color = kBackgroundColour,
      .hilite_color = kTextColour,
      .font_name = "Terminal",
      .font_weight = kBold,
      .font_charset = kDefaultCharset,
      .draw_text_flags = kCentredSingleLine,
      .max_string_length = static_cast<std::uint16_t>(layout.characters),
  };
}

// The icon's first resource id and its frame count both come from the layout's bitmap descriptor.
// It has no source variable, only the callback.
constexpr ELEMENT_ICON icon_element(const face::Icon& layout, ElementCallback callback) {
  return ELEMENT_ICON{
      .header = child_header(ELEMENT_TYPE_ICON, layout.bitmap->first_id, layout.position,
                             kEraseTransparent),
      .source_var = {.id = MODULE_VAR_NONE},
      .source_var_cb = callback,
      .switch_type = 0,
      .num_icons = layout.bitmap->frames,
  };
}

// A child rectangle given relative to the face, with a hand cursor.
constexpr MOUSERECT button(const face::Box& box, std::uint32_t flags, MouseHandler handler) {
  return MOUSERECT{
      .rect_type = MOUSE_RECT_CHILD,
      .relative_box = {box.x, box.y, box.w, box.h},
      .cursor = CURSOR_HAND,
      .mouse_flags = flags,
      .mouse_function = handler,
  };
}

// Carries only a type and no cursor; used to open and close the parent group and to end the list.
constexpr MOUSERECT marker(MouseRectType type) {
  return MOUSERECT{.rect_type = type, .cursor = CURSOR_NONE};
}

}  // namespace

ELEMENT_STATIC_IMAGE face_image = {
    .header =
        {
            .element_type = ELEMENT_TYPE_STATIC_IMAGE,
            .resource_id = face::kFaceBitmap.first_id,
            .position = {0, 0},
            .gauge_header = &gauge_header,
            .next_element = face_children.data(),
            .image_flags = IMAGE_USE_TRANSPARENCY,
        },
};

ELEMENT_STRING first_line = string_element(face::kFirstLineLayout, first_line_callback);
ELEMENT_STRING second_line = string_element(face::kSecondLineLayout, second_line_callback);
ELEMENT_ICON steer_icon = icon_element(face::kSteerIconLayout, steer_icon_callback);
ELEMENT_ICON label_icon = icon_element(face::kLabelIconLayout, label_icon_callback);
ELEMENT_ICON distance_icon = icon_element(face::kDistanceIconLayout, distance_icon_callback);
ELEMENT_ICON track_icon = icon_element(face::kTrackIconLayout, track_icon_callback);
ELEMENT_ICON satellite_icon = icon_element(face::kSatelliteIconLayout, satellite_icon_callback);
ELEMENT_STRING left_readout = string_element(face::kLeftReadoutLayout, left_readout_callback);
ELEMENT_STRING right_readout = string_element(face::kRightReadoutLayout, right_readout_callback);
// The decimal point and the tenths string get no callback, unlike the other children.
ELEMENT_STRING distance_point = string_element(face::kDistancePointLayout, nullptr);
ELEMENT_STRING distance_readout =
    string_element(face::kDistanceReadoutLayout, distance_readout_callback);
ELEMENT_STRING distance_tenths = string_element(face::kDistanceTenthsLayout, nullptr);

// Only the up and down buttons add MOUSE_DOWN_REPEAT; the other four react to a single left click
// only.
MOUSERECT mouse_rects[] = {
    marker(MOUSE_RECT_PARENT),
    button(face::kOnButton, MOUSE_LEFTSINGLE, on_button_handler),
    button(face::kGoButton, MOUSE_LEFTSINGLE, go_button_handler),
    button(face::kLeftButton, MOUSE_LEFTSINGLE, left_button_handler),
    button(face::kUpButton, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, up_button_handler),
    button(face::kDownButton, MOUSE_LEFTSINGLE | MOUSE_DOWN_REPEAT, down_button_handler),
    button(face::kRightButton, MOUSE_LEFTSINGLE, right_button_handler),
    marker(MOUSE_RECT_END_PARENT),
    marker(MOUSE_RECT_EOL),
};

namespace {

// The first entry of the header's list, which is face_image's header as long as elements_list is
// gauge_elements.
ELEMENT_HEADER* root() {
  return gauge_header.elements_list[0];
}

// The pixel size of the bitmap install attached to the face, or null where the host attached
// none.
PIXPOINT* face_size() {
  // final is the image pointer the host attaches on install. Before that it is null, and so is the
  // size passed to the mouse list.
  IMAGE* image = face_image.image_data.final;
  return image != nullptr ? &image->dim : nullptr;
}

}  // namespace

void KOLVEX_HOSTCALL gauge_query() {
  // The guard goes first, so the host service runs in the instrument's floating-point environment.
  // The destructor then restores the host's environment on the way out.
  const FloatingPointGuard guard;
  if (PANELS* services = panel_services()) {
    services->element_list_query(root());
  }
}

void KOLVEX_HOSTCALL gauge_install(std::uint32_t argument) {
  const FloatingPointGuard guard;
  if (PANELS* services = panel_services()) {
    services->element_list_install(root(), argument);
    services->mouse_list_install(mouse_rects, &gauge_header, face_size());
    services->mouse_list_register(mouse_rects, &gauge_header);
  }
}

void KOLVEX_HOSTCALL gauge_initialize() {
  const FloatingPointGuard guard;
  // Module variables are set up even when no panel services are available.
  initialize_module_vars();
  if (PANELS* services = panel_services()) {
    services->element_list_initialize(root());
  }
}

void KOLVEX_HOSTCALL gauge_update() {
  const FloatingPointGuard guard;
  if (PANELS* services = panel_services()) {
    services->element_list_update(root());
  }
}

void KOLVEX_HOSTCALL gauge_generate(std::uint32_t argument) {
  const FloatingPointGuard guard;
  if (PANELS* services = panel_services()) {
    services->element_list_generate(root(), argument);
  }
  // These two writes run after the host call and do not depend on it, so the stopwatch is stopped
  // and re-armed on every generate.
  navigator.stopwatch_running = 0;
  navigator.stopwatch_armed = 1;
}

void KOLVEX_HOSTCALL gauge_draw() {
  const FloatingPointGuard guard;
  if (PANELS* services = panel_services()) {
    services->element_list_plot(root());
  }
}

void KOLVEX_HOSTCALL gauge_kill() {
  const FloatingPointGuard guard;
  if (PANELS* services = panel_services()) {
    // Mouse areas are unregistered before the elements are killed, the reverse of the order
    // install uses.
    services->mouse_list_unregister(mouse_rects, &gauge_header);
    services->element_list_kill(root());
  }
}

}  // namespace kolvex

// The header the host reads, exported by name beside Linkage and ImportTable.
extern "C" {
// The host reads this by name. Its elements_list and the seven routines tie it to the code above,
// and size_x_mm gives the face its 66 mm width.
KOLVEX_EXPORT GAUGEHDR gauge_header = {
    .gauge_header_version = GAUGE_HEADER_VERSION_FS610,
    .gauge_name = "Brelvund KOL-VEX",
    .elements_list = kolvex::gauge_elements,
    .query_routine = kolvex::gauge_query,
    .install_routine = kolvex::gauge_install,
    .initialize_routine = kolvex::gauge_initialize,
    .update_routine = kolvex::gauge_update,
    .generate_routine = kolvex::gauge_generate,
    .draw_routine = kolvex::gauge_draw,
    .kill_routine = kolvex::gauge_kill,
    .size_x_mm = kolvex::kGaugeWidthMm,
};
}
