/*
 * Holds the module variables and string buffers the host works through: ImportTable is exported
 * with a null service pointer, so every call first checks panel_services() and does nothing
 * without the host's table. Variables are registered once in table order, then refreshed on each
 * lookup; element text is written and read only within the element's character count.
 */
#include "host/services.h"

#include <cstring>
#include <iterator>

// Filled by the host with its service table before any gauge routine runs.
extern "C" {
KOLVEX_EXPORT IMPORT_TABLE ImportTable = {
    {IMPORT_PANELS_ID, nullptr},
    {0, nullptr},
};
}

namespace kolvex {
namespace {

// Each entry keeps the value from its last lookup; var_value starts at 0.
MODULE_VAR module_vars[] = {
    {.id = static_cast<int>(HostVar::unused_61)},
    {.id = static_cast<int>(HostVar::altitude)},
    {.id = static_cast<int>(HostVar::unused_65)},
    {.id = static_cast<int>(HostVar::latitude)},
    {.id = static_cast<int>(HostVar::longitude)},
    {.id = static_cast<int>(HostVar::wind_speed)},
    {.id = static_cast<int>(HostVar::wind_direction)},
    {.id = static_cast<int>(HostVar::units)},
};

// Linear scan by id; an id missing from module_vars gives null.
MODULE_VAR* module_var(HostVar which) {
  for (MODULE_VAR& var : module_vars) {
    if (var.id == static_cast<int>(which)) {
      return &var;
    }
  }
  return nullptr;
}

}  // namespace

PANELS* panel_services() {
  return ImportTable.panels.services;
}

void initialize_module_vars() {
  PANELS* services = panel_services();
  if (services == nullptr || services->initialize_var == nullptr) {
    return;
  }
  for (MODULE_VAR& var : module_vars) {
    services->initialize_var(&var);
  }
}

// Without the lookup service this returns the stored value, which is 0 until a lookup has run.
double lookup_host_var(HostVar which) {
  MODULE_VAR* var = module_var(which);
  PANELS* services = panel_services();
  if (var == nullptr) {
    return 0.0;
  }
  if (services != nullptr && services->lookup_var != nullptr) {
    services->lookup_var(var);
  }
  return var->var_value;
}

void write_element_text(ELEMENT_STRING& element, std::string_view text) {
  if (element.string == nullptr) {
    return;
  }
  const std::size_t room = static_cast<std::size_t>(element.max_string_length);
  // With max_string_length 8 and 12 characters, 8 are copied and the terminator goes at index 8,
  // which needs the host's room + 1 bytes.
  const std::size_t length = text.size() < room ? text.size() : room;
  // The text may be the element's own buffer (a line copied onto itself).
  if (length > 0) {
    std::memmove(element.string, text.data(), length);
  }
  element.string[length] = '\0';
}

std::string_view element_text(const ELEMENT_STRING& element) {
  if (element.string == nullptr) {
    return {};
  }
  const std::size_t room = static_cast<std::size_t>(element.max_string_length);
  std::size_t length = 0;
  // Stops at room even when the buffer holds no terminator.
  while (length < room && element.string[length] != '\0') {
    ++length;
  }
  return {element.string, length};
}

}  // namespace kolvex
