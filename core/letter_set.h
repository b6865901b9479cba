// A set of letters looked up by byte: the kind letters of a record set, the task letters.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/fixed_text.h"

namespace kolvex {

class LetterSet {
 public:
  constexpr explicit LetterSet(std::string_view letters) {
    for (char letter : letters) {
      marks_[static_cast<unsigned char>(letter)] = true;
    }
  }

  // Whether the text holds any of the letters.
  template <std::size_t Capacity>
  constexpr bool any_in(const FixedText<Capacity>& text) const {
    for (const char* c = text.c_str(); *c != '\0'; ++c) {
      if (marks_[static_cast<unsigned char>(*c)]) {
        return true;
      }
    }
    return false;
  }

 private:
  bool marks_[256] = {};
};

}  // namespace kolvex
