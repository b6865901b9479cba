#include "tools/kolvex-tp/file_lines.h"

#include <algorithm>

namespace kolvex::tp {

FileLines split_as_loader(std::string_view bytes) {
  FileLines file;
  constexpr char kDosEndOfFile = 0x1A;
  const std::size_t end_of_file = bytes.find(kDosEndOfFile);
  const std::size_t limit = end_of_file == std::string_view::npos ? bytes.size() : end_of_file;
  file.dos_end_line =
      1 + static_cast<int>(
              std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(limit), '\n'));
  if (limit < bytes.size()) {
    const std::string_view after = bytes.substr(limit + 1);
    file.text_after_dos_end = after.find_first_not_of("\r\n\x1a") != std::string_view::npos;
  }
  std::size_t position = 0;
  int number = 0;
  while (position < limit) {
    FileLine line;
    line.number = ++number;
    line.begin = position;
    const std::size_t feed = bytes.substr(0, limit).find('\n', position);
    if (feed == std::string_view::npos) {
      line.content = bytes.substr(position, limit - position);
      position = limit;
    } else {
      std::size_t end = feed;
      if (end > position && bytes[end - 1] == '\r') {
        --end;
      }
      line.content = bytes.substr(position, end - position);
      line.has_line_end = true;
      position = feed + 1;
    }
    if (line.has_line_end) {
      // The piece that carries the line feed starts at a multiple of 511 characters.
      const std::size_t piece = kLongestLine + 1;
      std::string_view loaded = line.content.substr(line.content.size() / piece * piece);
      line.loaded = loaded.substr(0, loaded.find('\0'));
      line.record = file.records++;
    }
    file.lines.push_back(line);
  }
  return file;
}

}  // namespace kolvex::tp
