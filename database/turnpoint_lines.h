// How the instrument reads the lines and fields of a turnpoint file, as functions over its bytes:
// the one reading that the instrument's loader, kolvex-tp and the emulator's flight map share.
// Reads and writes no state.
//
// A file is cut as a text-mode stream reads it on Windows, on every platform: a carriage return
// right before a line feed belongs to the line end, and a DOS end-of-file byte ends the file. The
// instrument reads pieces of at most 511 characters up to and including a line feed, and a piece
// without a line feed is not loaded: a last line without line end, and every piece but the last
// of a longer line. So a line of L characters is loaded from its last L % 511 characters, up to
// its first NUL byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace kolvex {

inline constexpr char kDosEndOfFile = 0x1A;
// The longest piece the instrument reads at once, its line feed included.
inline constexpr std::size_t kPieceLength = 511;
// The longest line that is loaded whole: its characters before the line end.
inline constexpr std::size_t kLongestLine = kPieceLength - 1;

// How many of a line's characters (without its line end) the instrument loads: all of a line up
// to 510 characters, the last L % 511 of a longer one.
constexpr std::size_t loaded_length(std::size_t line_length) {
  return line_length < kPieceLength ? line_length : line_length % kPieceLength;
}

// One line of a file, as the cutter finds it.
struct CutLine {
  int number = 0;            // from 1
  std::size_t begin = 0;     // offset of the line's first byte in the file
  std::string_view content;  // the line without its line end
  bool has_line_end = false;
  std::string_view loaded;  // what a record is made of (empty for a line without line end)
};

// The lines of a file's bytes, one after the other, up to a DOS end-of-file byte.
class LineCutter {
 public:
  explicit LineCutter(std::string_view bytes);
  // The next line; false after the last.
  bool next(CutLine& line);
  // The line the end-of-file byte (or the end of the bytes) stands on, counted from 1.
  int end_line() const;
  // Whether anything but line ends follows a DOS end-of-file byte.
  bool text_after_end() const;

 private:
  std::string_view bytes_;
  std::size_t limit_;
  std::size_t position_ = 0;
  int number_ = 0;
};

// Field n (1 to 7) of a line without its line feed: the text between the (n-1)th and nth comma.
std::string_view extract_field(std::string_view line, int n);

}  // namespace kolvex
