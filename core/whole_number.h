// Taking the integer part of a double without undefined behaviour, and its magnitude.
#pragma once

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace kolvex {

// The integer part of value, truncated toward zero. A value outside the int range, or NaN,
// gives INT_MIN, the "integer indefinite" a 32-bit x86 conversion produces for it.
inline int truncate_to_int(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) {
    return INT_MIN;
  }
  return static_cast<int>(value);
}

// True when the integer part of value fits an int.
inline bool fits_int(double value) {
  return value > -2147483649.0 && value < 2147483648.0;
}

// |value|, by clearing the sign bit: the other bits, a NaN's included, stay exactly as they
// are, and no build moves the value through the x87 unit for it (which would quiet a
// signalling NaN).
inline double magnitude(double value) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63));
}

}  // namespace kolvex
