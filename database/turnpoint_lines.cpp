/*
 * Cuts a turnpoint file's bytes into lines and comma fields as offsets into those bytes, so every
 * view returned points into the caller's buffer and lives only as long as it does. Lines end at
 * the first DOS end-of-file byte, a carriage return before a line feed is dropped, and each line
 * keeps the part the instrument loads.
 */
#include "database/turnpoint_lines.h"

namespace kolvex {
namespace {

// The bytes [from, to) of a text. Views are built directly, without substr's range check, so
// that no exception can come into the module.
std::string_view span(std::string_view text, std::size_t from, std::size_t to) {
  return std::string_view(text.data() + from, to - from);
}

}  // namespace

LineCutter::LineCutter(std::string_view bytes) : bytes_(bytes), limit_(bytes.find(kDosEndOfFile)) {
  if (limit_ == std::string_view::npos) {
    limit_ = bytes_.size();
  }
}

bool LineCutter::next(CutLine& line) {
  if (position_ >= limit_) {
    return false;
  }
  line = CutLine{};
  line.number = ++number_;
  line.begin = position_;
  // Searching only before limit_ keeps a line feed behind the end-of-file byte from starting a
  // line.
  const std::size_t feed = span(bytes_, 0, limit_).find('\n', position_);
  if (feed == std::string_view::npos) {
    // A last line without line end keeps an empty loaded view, as CutLine{} left it.
    line.content = span(bytes_, position_, limit_);
    position_ = limit_;
    return true;
  }
  std::size_t end = feed;
  // end > position_ keeps an empty line from looking back at the previous line's byte.
  if (end > position_ && bytes_[end - 1] == '\r') {
    --end;
  }
  line.content = span(bytes_, position_, end);
  line.has_line_end = true;
  position_ = feed + 1;
  const std::size_t size = line.content.size();
  // A 600-character line loads its last 89 characters (600 % 511), then is cut at its first NUL.
  const std::string_view loaded = span(line.content, size - loaded_length(size), size);
  line.loaded = span(
      loaded, 0, loaded.find('\0') == std::string_view::npos ? loaded.size() : loaded.find('\0'));
  return true;
}

int LineCutter::end_line() const {
  int line = 1;
  for (std::size_t i = 0; i < limit_; ++i) {
    line += bytes_[i] == '\n' ? 1 : 0;
  }
  return line;
}

bool LineCutter::text_after_end() const {
  return limit_ < bytes_.size() &&
         span(bytes_, limit_ + 1, bytes_.size()).find_first_not_of("\r\n\x1a") !=
             std::string_view::npos;
}

std::string_view extract_field(std::string_view line, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n && start < line.size(); ++i) {
    const std::size_t comma = line.find(',', start);
    // With fewer than n - 1 commas the field starts at the line's end and is empty: field 4 of
    // "A,B" is "".
    start = comma == std::string_view::npos ? line.size() : comma + 1;
  }
  const std::size_t end = line.find_first_of(",\n", start);
  return span(line, start, end == std::string_view::npos ? line.size() : end);
}

}  // namespace kolvex
