// The emulator plays the panel system by its published rules, shown on a small gauge of the
// test's own: text buffers are the host's, with a guard behind each; callbacks get their element's
// own source variable, looked up first; the face gets an image record whose size goes to the
// mouse list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/panel.h"
#include "tools/emulator/panel_host.h"

namespace kolvex {
namespace {

// services() reads the panel services from this table, so host.attach must have filled it in
// before install runs.
IMPORT_TABLE test_imports = {{IMPORT_PANELS_ID, nullptr}, {0, nullptr}};
GAUGEHDR test_header{};
ELEMENT_STATIC_IMAGE test_face{};
ELEMENT_STRING test_line{};
ELEMENT_HEADER* test_children[] = {&test_line.header, nullptr};
// The face is the only top-level element; the string element hangs under it through next_element.
ELEMENT_HEADER* test_elements[] = {&test_face.header, nullptr};
// A mouse list with nothing but its end marker.
MOUSERECT test_mouse[] = {{.rect_type = MOUSE_RECT_EOL}};
GAUGESLINKAGE test_linkage{};

// What the string's callback does and saw.
int characters_to_write = 0;
// Reset in SetUp so that a check never sees what a previous test's callback recorded.
MODULE_VAR* callback_source = nullptr;
double callback_value = 0;

PANELS& services() {
  return *test_imports.panels.services;
}

// Installs the element list first so the face image exists, then passes that image's size to
// mouse_list_install, or null when there is no image.
void KOLVEX_HOSTCALL install(std::uint32_t argument) {
  services().element_list_install(&test_face.header, argument);
  IMAGE* image = test_face.image_data.final;
  services().mouse_list_install(test_mouse, &test_header, image != nullptr ? &image->dim : nullptr);
}
void KOLVEX_HOSTCALL update() {
  services().element_list_update(&test_face.header);
}
void KOLVEX_HOSTCALL kill() {
  services().element_list_kill(&test_face.header);
}
void KOLVEX_HOSTCALL nothing() {}
void KOLVEX_HOSTCALL nothing_with(std::uint32_t) {}

// Writes characters_to_write 'x' bytes into the line's text buffer to probe the guard behind it,
// and returns the source value unchanged.
double KOLVEX_HOSTCALL line_callback(MODULE_VAR* source) {
  callback_source = source;
  callback_value = source->var_value;
  std::memset(test_line.string, 'x', static_cast<std::size_t>(characters_to_write));
  return source->var_value;
}

// Reports every id as 315 by 300, but returns true only for the face's resource 4096.
class FaceBitmap : public emulator::BitmapSource {
 public:
  bool bitmap_size(int resource_id, PIXPOINT& size) override {
    size = {315, 300};
    return resource_id == 4096;
  }
};

class EmulatedPanelSystem : public ::testing::Test {
 protected:
  // Rebuilds every global each test, because install and kill change them (kill clears the string
  // and image pointers), then attaches the linkage to the host.
  void SetUp() override {
    test_header = GAUGEHDR{.gauge_header_version = 610,
                           .elements_list = test_elements,
                           .query_routine = nothing,
                           .install_routine = install,
                           .initialize_routine = nothing,
                           .update_routine = update,
                           .generate_routine = nothing_with,
                           .draw_routine = nothing,
                           .kill_routine = kill};
    test_face = ELEMENT_STATIC_IMAGE{.header = {.element_type = ELEMENT_TYPE_STATIC_IMAGE,
                                                .resource_id = 4096,
                                                .gauge_header = &test_header,
                                                .next_element = test_children}};
    test_line = ELEMENT_STRING{.header = {.element_type = ELEMENT_TYPE_STRING,
                                          .resource_id = -1,
                                          .gauge_header = &test_header},
                               .source_var = {{.id = 1}, {}, {}},
                               .source_var_cb = {line_callback, nullptr, nullptr},
                               .img_size = {240, 34},
                               .max_string_length = 12};
    test_linkage =
        GAUGESLINKAGE{.module_id = LINKAGE_MODULE_ID, .gauge_headers = {&test_header, nullptr}};
    characters_to_write = 0;
    callback_source = nullptr;
    host.set_bitmap_source(&bitmap);
    host.attach(&test_linkage, &test_imports, nullptr);
  }

  FaceBitmap bitmap;
  emulator::PanelHost host;
};

TEST_F(EmulatedPanelSystem, InstallGivesTheHostsBufferAndTheFaceImage) {
  EXPECT_EQ(test_line.string, nullptr);
  host.install(0);
  ASSERT_NE(test_line.string, nullptr);
  EXPECT_EQ(std::string(test_line.string, 13), std::string(13, '\0'));
  ASSERT_NE(test_face.image_data.final, nullptr);
  EXPECT_EQ(host.calls().back(), "mouse_list_install 315x300");
  EXPECT_EQ(host.size_of(&test_face.header).x, 315);
  EXPECT_EQ(host.size_of(&test_line.header).x, 240);
  EXPECT_EQ(host.size_of(&test_line.header).y, 34);
  host.kill();
  EXPECT_EQ(test_line.string, nullptr);
  EXPECT_EQ(test_face.image_data.final, nullptr);
}

// The callback receives its element's own source_var[0], already holding the value that set_var
// gave to variable 1.
TEST_F(EmulatedPanelSystem, CallbackGetsItsOwnSourceVariableLookedUp) {
  host.set_var(1, 42.0);
  host.install(0);
  host.update();
  EXPECT_EQ(callback_source, &test_line.source_var[0]);
  EXPECT_EQ(callback_value, 42.0);
  EXPECT_TRUE(host.fault().empty());
}

TEST_F(EmulatedPanelSystem, AWritePastATextBufferIsCaughtAndNamed) {
  host.install(0);
  characters_to_write = 13;  // the character count and the NUL: still inside the buffer
  host.update();
  EXPECT_TRUE(host.fault().empty()) << host.fault();
  // A write one byte past those 13 reaches the guard, which the host reports as a fault naming the
  // buffer.
  characters_to_write = 14;
  host.update();
  EXPECT_EQ(host.fault(),
            "a string element's callback wrote past the end of first_line's text buffer "
            "(12 characters and the NUL)");
}

}  // namespace
}  // namespace kolvex
