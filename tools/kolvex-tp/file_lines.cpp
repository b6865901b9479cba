/*
 * Cuts a file with the instrument's LineCutter and copies each piece into a FileLine. Only lines
 * with a line end get a record index, so a last line without one keeps -1 and does not count in
 * records.
 */
#include "tools/kolvex-tp/file_lines.h"

#include "database/turnpoint_lines.h"

namespace kolvex::tp {

FileLines split_as_loader(std::string_view bytes) {
  FileLines file;
  LineCutter cutter(bytes);
  file.dos_end_line = cutter.end_line();
  file.text_after_dos_end = cutter.text_after_end();
  CutLine cut;
  while (cutter.next(cut)) {
    FileLine line;
    line.number = cut.number;
    line.begin = cut.begin;
    line.content = cut.content;
    line.has_line_end = cut.has_line_end;
    line.loaded = cut.loaded;
    if (cut.has_line_end) {
      line.record = file.records++;
    }
    file.lines.push_back(line);
  }
  return file;
}

}  // namespace kolvex::tp
