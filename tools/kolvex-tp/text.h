// Texts of waypoint files: UTF-8 or Windows-1252 in, Windows-1252 (the code page the simulator
// draws its texts in) out, with what does not fit written in plain letters.
#pragma once

#include <string>
#include <string_view>

namespace kolvex::tp {

// The text as UTF-8: a leading byte-order mark dropped; bytes that are not valid UTF-8 taken as
// Windows-1252.
std::string to_utf8(std::string_view bytes);

// A UTF-8 text for one field of the turnpoint file: Windows-1252, characters outside it
// transliterated (Ł as L, ő as o) or written as "?", control characters, commas and runs of
// spaces as one space, no spaces at either end.
std::string to_field_text(std::string_view utf8);

// Whether the bytes are UTF-16 text, as Windows PowerShell's ">" writes: a byte-order mark, or
// a NUL beside the first character.
bool is_utf16(std::string_view bytes);

// The text with the ASCII capitals A to Z made small; other bytes as they are.
std::string lower(std::string_view text);

// The Windows-1252 letter in plain upper-case ASCII ('é' as 'E'); other bytes as they are.
char plain_capital(unsigned char c);

}  // namespace kolvex::tp
