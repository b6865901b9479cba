// The floating-point environment at the module's boundary with the host.
//
// The simulator's process owns the x87 control word and MXCSR: display drivers of its time switch
// the x87 unit to single precision, and other modules change the rounding or unmask exceptions.
// Every entry the host calls opens with a FloatingPointGuard, so the instrument computes in double
// precision, rounding to nearest, with every exception masked, and the host gets its own
// environment back exactly, exception flags included, on every path out. On platforms whose hosts
// leave the environment alone (the Linux build) the guard is empty.
//
// Reads and writes: the processor's x87 environment and MXCSR only.
#pragma once

#include <cstdint>

#if defined(_WIN32) && defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
#define KOLVEX_GUARDS_FLOATING_POINT 1
#else
#define KOLVEX_GUARDS_FLOATING_POINT 0
#endif

namespace kolvex {

// The x87 environment in the layout fnstenv stores (control, status and tag word first, then
// the last instruction's addresses), and MXCSR.
struct FloatingPointEnvironment {
  std::uint32_t x87[7];
  std::uint32_t mxcsr;

  std::uint16_t x87_control() const { return static_cast<std::uint16_t>(x87[0]); }
  std::uint16_t x87_status() const { return static_cast<std::uint16_t>(x87[1]); }
};

// What the instrument computes in: 53-bit x87 precision, round to nearest, every exception
// masked; the same in MXCSR, with denormals kept.
inline constexpr std::uint16_t kInstrumentX87Control = 0x027f;
inline constexpr std::uint32_t kInstrumentMxcsr = 0x1f80;

// The x87 status word's exception flags and error summary; its stack top and condition codes
// belong to whatever code runs.
inline constexpr std::uint16_t kX87StatusFlags = 0x00ff;

#if KOLVEX_GUARDS_FLOATING_POINT

// fnstenv masks every x87 exception as it stores, which is why it is followed by a load in
// every use here.
inline FloatingPointEnvironment read_floating_point_environment() {
  FloatingPointEnvironment environment;
  __asm__ __volatile__("fnstenv %0" : "=m"(environment.x87));
  __asm__ __volatile__("fldenv %0" : : "m"(environment.x87));
  __asm__ __volatile__("stmxcsr %0" : "=m"(environment.mxcsr));
  return environment;
}

// Loads the control word, the exception flags and MXCSR of an environment. The register stack
// stays as it is: a routine returning a double on 32-bit Windows has its result in st(0) at
// this point.
inline void load_floating_point_environment(const FloatingPointEnvironment& environment) {
  std::uint32_t now[7];
  __asm__ __volatile__("fnstenv %0" : "=m"(now));
  constexpr std::uint32_t kStackTop = 0x3800;
  now[0] = environment.x87[0];
  now[1] = (environment.x87[1] & ~kStackTop) | (now[1] & kStackTop);
  __asm__ __volatile__("fldenv %0" : : "m"(now));
  __asm__ __volatile__("ldmxcsr %0" : : "m"(environment.mxcsr));
}

// Sets the instrument's environment with no exception flags raised.
inline void load_instrument_floating_point_environment() {
  const std::uint16_t control = kInstrumentX87Control;
  const std::uint32_t mxcsr = kInstrumentMxcsr;
  __asm__ __volatile__("fnclex\n\tfldcw %0" : : "m"(control));
  __asm__ __volatile__("ldmxcsr %0" : : "m"(mxcsr));
}

class FloatingPointGuard {
 public:
  FloatingPointGuard() : host_(read_floating_point_environment()) {
    load_instrument_floating_point_environment();
  }
  ~FloatingPointGuard() { load_floating_point_environment(host_); }
  FloatingPointGuard(const FloatingPointGuard&) = delete;
  FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;

 private:
  FloatingPointEnvironment host_;
};

#else

class FloatingPointGuard {
 public:
  FloatingPointGuard() {}
  FloatingPointGuard(const FloatingPointGuard&) = delete;
  FloatingPointGuard& operator=(const FloatingPointGuard&) = delete;
};

#endif

}  // namespace kolvex
