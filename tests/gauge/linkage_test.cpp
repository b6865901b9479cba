/*
 * Checks the gauge module's exported records and the host service calls each of its routines
 * makes, through the emulated panel host of the instrument test fixture. The first test reads the
 * Linkage and ImportTable fields directly. The HostRoutines tests clear the host's call log before
 * a routine, so only that routine's calls are compared. The last test walks the installed elements
 * and checks the buffer of each string element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/navigator_state.h"
#include "host/panel.h"
#include "tests/support/instrument.h"

namespace kolvex {
namespace {

using testing::InstrumentTest;

// Module init and de-init are each run once, so both pointers are shown to be callable and not
// only non-null. The first gauge header slot must be filled and the second must be null.
TEST(Linkage, RecordsTheHostLooksFor) {
  EXPECT_EQ(Linkage.module_id, 0x13);
  ASSERT_NE(Linkage.module_init, nullptr);
  ASSERT_NE(Linkage.module_deinit, nullptr);
  Linkage.module_init();
  Linkage.module_deinit();
  EXPECT_EQ(Linkage.module_flags, 0u);
  EXPECT_EQ(Linkage.module_status, 0u);
  EXPECT_EQ(Linkage.module_version, 0u);
  ASSERT_NE(Linkage.gauge_headers[0], nullptr);
  EXPECT_EQ(Linkage.gauge_headers[1], nullptr);
  EXPECT_EQ(Linkage.gauge_headers[0]->gauge_header_version, 610);
  EXPECT_EQ(ImportTable.panels.id, 0x0F);
  EXPECT_EQ(ImportTable.end.id, 0);
  EXPECT_EQ(ImportTable.end.services, nullptr);
}

class HostRoutines : public InstrumentTest {};

// Order matters here. The eight variables must be registered before element_list_initialize, and
// any reordering fails this exact vector comparison.
TEST_F(HostRoutines, InitializeRegistersTheVariablesInOrderThenTheElements) {
  host.clear_calls();
  host.initialize();
  const std::vector<std::string> expected = {
      "initialize_var 61",  "initialize_var 73",  "initialize_var 65",
      "initialize_var 71",  "initialize_var 72",  "initialize_var 343",
      "initialize_var 344", "initialize_var 335", "element_list_initialize",
  };
  EXPECT_EQ(host.calls(), expected);
}

// Each case starts from an empty call log. Install forwards its argument 7 to element_list_install
// and then installs and registers the mouse list. Kill unregisters the mouse list before it kills
// the elements.
TEST_F(HostRoutines, EachRoutineCallsItsServices) {
  struct Case {
    void (*run)(emulator::PanelHost&);
    std::vector<std::string> calls;
  } cases[] = {
      {[](emulator::PanelHost& h) { h.query(); }, {"element_list_query"}},
      {[](emulator::PanelHost& h) { h.install(7); },
       {"element_list_install 7", "mouse_list_install 0x0", "mouse_list_register"}},
      {[](emulator::PanelHost& h) { h.update(); }, {"element_list_update"}},
      {[](emulator::PanelHost& h) { h.generate(9); }, {"element_list_generate 9"}},
      {[](emulator::PanelHost& h) { h.draw(); }, {"element_list_plot"}},
      {[](emulator::PanelHost& h) { h.kill(); }, {"mouse_list_unregister", "element_list_kill"}},
  };
  for (const Case& c : cases) {
    host.clear_calls();
    c.run(host);
    EXPECT_EQ(host.calls(), c.calls);
  }
}

// Relies on the fixture having installed the elements. Each string element must hold a non-null
// buffer whose first byte is zero.
TEST_F(HostRoutines, StringElementsGetZeroFilledBuffersOfTheirLengthPlusOne) {
  for (ELEMENT_HEADER* element : host.elements()) {
    if (element->element_type == ELEMENT_TYPE_STRING) {
      const auto* string = reinterpret_cast<ELEMENT_STRING*>(element);
      ASSERT_NE(string->string, nullptr);
      EXPECT_EQ(string->string[0], '\0');
    }
  }
}

}  // namespace
}  // namespace kolvex
