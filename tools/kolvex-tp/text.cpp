/*
 * Converts waypoint texts between encodings: raw file bytes become UTF-8, and UTF-8 becomes
 * single-byte Windows-1252 field text. next_utf8 is the one decoder, used both to validate a whole
 * text and to walk it character by character, while append_utf8 encodes. to_field_text maps each
 * character to its Windows-1252 byte where one exists, otherwise to a plain letter or "?".
 */
#include "tools/kolvex-tp/text.h"

#include <cstdint>

namespace kolvex::tp {
namespace {

// Windows-1252's bytes 0x80 to 0x9F: the character each stands for (0 where it stands for none).
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// U+0100 to U+017F, the letters of Latin Extended-A, as plain letters.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSs"
    "SsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Windows-1252 0xC0 to 0xFF as plain capitals.
constexpr std::string_view kLatin1Capitals =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTSAAAAAAACEEEEIIIIDNOOOOO/OUUUUYTY";

// The next character of a UTF-8 text; false at the end or on an invalid sequence.
bool next_utf8(std::string_view text, std::size_t& at, char32_t& c) {
  if (at >= text.size()) {
    return false;
  }
  const auto lead = static_cast<unsigned char>(text[at]);
  int extra = 0;
  // Continuation bytes 0x80 to 0xBF and the leads 0xC0, 0xC1 and 0xF5 upward reach the last branch
  // and fail.
  if (lead < 0x80) {
    c = lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    c = lead & 0x1F;
    extra = 1;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    c = lead & 0x0F;
    extra = 2;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    c = lead & 0x07;
    extra = 3;
  } else {
    return false;
  }
  // The last continuation byte sits at at + extra, so that index must lie inside the text.
  if (at + static_cast<std::size_t>(extra) >= text.size() && extra > 0) {
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto follow = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((follow & 0xC0) != 0x80) {
      return false;
    }
    c = (c << 6) | (follow & 0x3F);
  }
  // Overlong forms fail here: E0 80 80 decodes to 0, below the 0x800 a three-byte form needs.
  // Surrogates and values past U+10FFFF fail too.
  const char32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
  if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return false;
  }
  // at moves only on success, so a caller must step past a bad byte itself.
  at += 1 + static_cast<std::size_t>(extra);
  return true;
}

bool valid_utf8(std::string_view text) {
  std::size_t at = 0;
  char32_t c = 0;
  while (at < text.size()) {
    if (!next_utf8(text, at, c)) {
      return false;
    }
  }
  return true;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One character in Windows-1252; 0 when it has no place there.
unsigned char windows_1252_byte(char32_t c) {
  // Code points below 0x80 and from 0xA0 to 0xFF share their value with the Windows-1252 byte. The
  // range between them is searched in the table, where zero entries never match.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    return static_cast<unsigned char>(c);
  }
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == c) {
      return static_cast<unsigned char>(0x80 + i);
    }
  }
  return 0;
}

char transliterated(char32_t c) {
  // Latin Extended-A is looked up by offset from U+0100. Outside it only a few dashes, primes and
  // comma-below letters have a plain form, and every other character becomes "?".
  if (c >= 0x100 && c < 0x100 + kLatinExtendedA.size()) {
    return kLatinExtendedA[c - 0x100];
  }
  switch (c) {
    case 0x218:
      return 'S';
    case 0x219:
      return 's';
    case 0x21A:
      return 'T';
    case 0x21B:
      return 't';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2212:
      return '-';
    case 0x2032:
      return '\'';
    case 0x2033:
      return '"';
    default:
      return '?';
  }
}

}  // namespace

std::string to_utf8(std::string_view bytes) {
  // The mark is dropped before validation, so a UTF-8 text that starts with it comes back without
  // it.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  }
  if (valid_utf8(bytes)) {
    return std::string(bytes);
  }
  std::string out;
  // One eighth extra room, since each byte from 0x80 up grows to two or three bytes.
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b >= 0x80 && b < 0xA0) {
      const char32_t c = kHighControls[b - 0x80];
      append_utf8(out, c != 0 ? c : U'?');
    } else {
      append_utf8(out, b);
    }
  }
  return out;
}

std::string to_field_text(std::string_view utf8) {
  std::string out;
  std::size_t at = 0;
  while (at < utf8.size()) {
    char32_t c = 0;
    if (!next_utf8(utf8, at, c)) {
      // An undecodable byte becomes "?" and is skipped on its own, so decoding resumes at the next
      // byte.
      c = U'?';
      ++at;
    }
    char byte = 0;
    // Control characters, the comma that separates fields, the no-break space and 0x80 to 0x9F all
    // become spaces.
    if (c < 0x20 || c == 0x7F || c == ',' || c == 0xA0 || (c >= 0x80 && c < 0xA0)) {
      byte = ' ';
    } else if (const unsigned char mapped = windows_1252_byte(c); mapped != 0) {
      byte = static_cast<char>(mapped);
    } else {
      byte = transliterated(c);
    }
    // A space is dropped at the start and after another space, so "a ,  b" becomes "a b".
    if (byte == ' ' && (out.empty() || out.back() == ' ')) {
      continue;
    }
    out += byte;
  }
  while (!out.empty() && out.back() == ' ') {
    out.pop_back();
  }
  return out;
}

// Bytes from 0xC0 up go through the capitals table, and a few bytes below 0xA0 map to S, O, Z or
// Y. Everything else, digits and capitals included, passes through.
char plain_capital(unsigned char c) {
  if (c >= 'a' && c <= 'z') {
    return static_cast<char>(c - 'a' + 'A');
  }
  if (c >= 0xC0) {
    return kLatin1Capitals[c - 0xC0];
  }
  switch (c) {
    case 0x8A:
    case 0x9A:
      return 'S';
    case 0x8C:
    case 0x9C:
      return 'O';
    case 0x8E:
    case 0x9E:
      return 'Z';
    case 0x9F:
      return 'Y';
    default:
      return static_cast<char>(c);
  }
}

bool is_utf16(std::string_view bytes) {
  if (bytes.size() < 2) {
    return false;
  }
  const std::string_view start = bytes.substr(0, 2);
  // Either byte-order mark counts, as does exactly one of the first two bytes being NUL, as when a
  // first ASCII character is written in UTF-16. Two NULs, or none, do not count.
  return start == "\xFF\xFE" || start == "\xFE\xFF" || ((start[0] == '\0') != (start[1] == '\0'));
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return out;
}

}  // namespace kolvex::tp
