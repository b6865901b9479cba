// A turnpoint file cut into its lines by the instrument's own reading
// (database/turnpoint_lines.h), each line tied to the record the instrument's loader makes of it;
// the loader keeps only the first 356 records.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kolvex::tp {

struct FileLine {
  int number = 0;            // from 1
  std::size_t begin = 0;     // offset of the line's first byte in the file
  std::string_view content;  // the line without its line end
  bool has_line_end = false;
  int record = -1;          // the loader's record index (also beyond the store), or -1
  std::string_view loaded;  // the text the record is made of: the last piece, up to a NUL
};

struct FileLines {
  std::vector<FileLine> lines;
  int records = 0;                  // records the loader reads, stored or not
  int dos_end_line = 0;             // the line a DOS end-of-file byte stands on
  bool text_after_dos_end = false;  // something other than line ends follows that byte
};

FileLines split_as_loader(std::string_view bytes);

}  // namespace kolvex::tp
