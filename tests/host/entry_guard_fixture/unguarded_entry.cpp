// A module source with one guarded entry and one added without the guard: the entry check must
// reject it.
double KOLVEX_HOSTCALL guarded_callback(MODULE_VAR* source) {
  const FloatingPointGuard guard;
  return source->var_value;
}

std::uint32_t KOLVEX_HOSTCALL new_button_handler(PIXPOINT*, std::uint32_t flags) {
  press_new_button();
  return flags;
}
