#include "core/read_number.h"

#include <fast_float/fast_float.h>

#include <cstdint>

namespace kolvex {
namespace {

// Any whole number of this many decimal digits is below 2^53.
constexpr std::size_t kExactDigits = 15;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

bool is_space(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // tab, line feed, \v, \f, carriage return
}

// The decimal number in [first, last) as the nearest double, by fast_float's integer arithmetic
// alone: its Eisel-Lemire step, its big-number comparison where that cannot decide, and the bits
// put together by hand. Its Clinger fast path is left out on purpose: it converts a 64-bit
// integer to a double, which a 32-bit build does on the x87 unit. The result is the correctly
// rounded one either way. False when the text holds no number.
bool nearest_double(const char* first, const char* last, double& value) {
  using Format = fast_float::binary_format<double>;
  fast_float::parsed_number_string number =
      fast_float::parse_number_string(first, last, fast_float::parse_options{});
  if (!number.valid) {
    return false;
  }
  fast_float::adjusted_mantissa mantissa =
      fast_float::compute_float<Format>(number.exponent, number.mantissa);
  if (number.too_many_digits && mantissa.power2 >= 0 &&
      mantissa != fast_float::compute_float<Format>(number.exponent, number.mantissa + 1)) {
    mantissa = fast_float::compute_error<Format>(number.exponent, number.mantissa);
  }
  if (mantissa.power2 < 0) {
    mantissa = fast_float::digit_comp<double>(number, mantissa);
  }
  fast_float::to_float(number.negative, mantissa, value);
  return true;
}

// The digits from `start` on in the general case: a point, an exponent or more digits than a
// double holds exactly.
double read_digits(std::string_view text, std::size_t start, bool negative) {
  std::size_t i = start;
  bool seen_significant = false;
  std::size_t digits = 0;
  const auto skip_digits = [&] {
    while (i < text.size() && is_digit(text[i])) {
      seen_significant = seen_significant || text[i] != '0';
      ++digits;
      ++i;
    }
  };
  skip_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    skip_digits();
  }
  if (digits == 0) {
    return 0.0;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      ++j;
    }
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) {
        ++j;
      }
      i = j;
    }
  }
  if (!seen_significant) {
    return negative ? -0.0 : 0.0;
  }
  // Out of range, the nearest double is an infinity or zero.
  double value = 0.0;
  if (!nearest_double(text.data() + start, text.data() + i, value)) {
    value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double read_number(std::string_view text) {
  // Most numbers are whole and short: read in one pass, they are doubles exactly.
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t start = i;
  std::uint64_t whole = 0;
  for (; i < text.size() && i - start < kExactDigits && is_digit(text[i]); ++i) {
    whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
  }
  const bool ended = i == text.size() ||
                     (!is_digit(text[i]) && text[i] != '.' && text[i] != 'e' && text[i] != 'E');
  if (i == start || !ended) {
    return read_digits(text, start, negative);
  }
  // Converted as an int, or from two parts that fit an int each: a wider integer would go through
  // the x87 unit in a 32-bit build. Both products and the sum stay below 2^53, so all is exact.
  double value = 0.0;
  if (whole <= 0x7FFFFFFFu) {
    value = static_cast<double>(static_cast<std::int32_t>(whole));
  } else {
    const auto high = static_cast<std::int32_t>(whole / 100000000u);
    const auto low = static_cast<std::int32_t>(whole % 100000000u);
    value = static_cast<double>(high) * 100000000.0 + static_cast<double>(low);
  }
  return negative ? -value : value;
}

}  // namespace kolvex
