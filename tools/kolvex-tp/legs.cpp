/*
 * Rewrites the leg field of each task line with the distance the instrument computes itself.
 * legs_of splits the bytes as the loader does and loads the same file through the instrument. It
 * then copies the byte spans between task lines unchanged, so every byte outside a rewritten line
 * stays as it was. recompute_legs reads the file, calls legs_of and, with in_place, replaces the
 * file while keeping a backup.
 */
#include "tools/kolvex-tp/legs.h"

#include <cstdio>

#include "core/format.h"
#include "core/read_number.h"
#include "database/task_table.h"
#include "database/turnpoint_store.h"
#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/file_lines.h"
#include "tools/kolvex-tp/file_output.h"
#include "tools/kolvex-tp/instrument_view.h"

namespace kolvex::tp {
namespace {

// Letter (0 to 9) and point number of a task code such as "A12", or false.
bool task_code_of(std::string_view code, int& letter, int& number) {
  // Trailing spaces go first, so "A12  " gives letter 0 and number 12; the code then needs one
  // letter A to J followed by one to three digits.
  while (!code.empty() && code.back() == ' ') {
    code.remove_suffix(1);
  }
  if (code.size() < 2 || code.size() > 4 || code[0] < 'A' || code[0] > 'J') {
    return false;
  }
  const std::string_view digits = code.substr(1);
  // A leading zero is refused, so "A01" fails while "A0" and "A10" pass.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos ||
      (digits.size() > 1 && digits[0] == '0')) {
    return false;
  }
  letter = code[0] - 'A';
  number = static_cast<int>(read_number(digits));
  return true;
}

// The line with its third field replaced.
std::string with_leg(std::string_view line, std::string_view leg) {
  // Fields are counted by commas. In "a,b,c,d" the second comma is at 3 and the third at 5, giving
  // "a,b," + leg + ",d". A line with no comma gains two commas and one with a single comma gains
  // one, so the leg always lands in field 3.
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) {
    return std::string(line) + ",," + std::string(leg);
  }
  const std::size_t second = line.find(',', first + 1);
  if (second == std::string_view::npos) {
    return std::string(line) + "," + std::string(leg);
  }
  const std::size_t third = line.find(',', second + 1);
  const std::string_view rest =
      third == std::string_view::npos ? std::string_view() : line.substr(third);
  return std::string(line.substr(0, second + 1)) + std::string(leg) + std::string(rest);
}

}  // namespace

int legs_of(std::string_view bytes, const std::string& path, std::string& output,
            std::string& messages) {
  const FileLines file = split_as_loader(bytes);
  load_as_instrument(path);
  output.clear();
  std::size_t copied = 0;
  int status = 0;
  int written = 0;
  int changed = 0;
  int table_entry = 0;
  for (const FileLine& line : file.lines) {
    // A line the loader made no record of, or whose record lies past the loaded count, is copied
    // unchanged.
    if (line.record < 0 || line.record >= loaded_record_count()) {
      continue;
    }
    const TurnpointRecord& record = turnpoint_store.records[line.record];
    if (!record.code.contains_any(kTaskLetters)) {
      continue;
    }
    // The counter advances for every task-coded record, even one rejected below, so it tracks the
    // table position this line takes; the lookup must stop at that same entry.
    const int entry = table_entry++;
    const std::string where = path + ":" + std::to_string(line.number) + ": ";
    int letter = 0;
    int number = 0;
    if (line.loaded != line.content || entry >= kTaskTableCapacity ||
        !task_code_of(record.code.view(), letter, number)) {
      messages += where + "error: not a task line the instrument reads: left as it was\n";
      status = 1;
      continue;
    }
    int found_entry = -1;
    const int point = instrument_task_point(letter, number, &found_entry);
    // Point 0 has no previous point, so it reuses its own record and keeps a leg of "0".
    const int previous = number > 0 ? instrument_task_point(letter, number - 1) : point;
    if (found_entry != entry || point < 0 || previous < 0) {
      messages += where + "error: task point " + std::string(1, static_cast<char>('A' + letter)) +
                  std::to_string(number) + " or the point before it cannot be found: left as " +
                  "it was (kolvex-tp check tells why)\n";
      status = 1;
      continue;
    }
    char leg[48] = "0";
    if (number > 0) {
      format_value(leg, sizeof leg, "%.1f", instrument_distance_km(previous, point));
    }
    const std::string replaced = with_leg(line.content, leg);
    // content is a view into bytes, so its offset comes from pointer difference; the gap since the
    // last rewritten line is copied verbatim.
    const std::size_t begin = static_cast<std::size_t>(line.content.data() - bytes.data());
    output.append(bytes.substr(copied, begin - copied));
    output += replaced;
    copied = begin + line.content.size();
    ++written;
    if (replaced != line.content) {
      ++changed;
    }
  }
  // The tail after the last task line, including any final line end.
  output.append(bytes.substr(copied));
  messages += "kolvex-tp: " + std::to_string(written) + " leg distances measured, " +
              std::to_string(changed) + " changed\n";
  return status;
}

int recompute_legs(const std::string& path, bool in_place, std::string& output,
                   std::string& messages) {
  std::string bytes;
  std::string error;
  if (!read_file(path, bytes, error)) {
    messages += "kolvex-tp: cannot read " + path + ": " + error + "\n";
    return 2;
  }
  const int status = legs_of(bytes, path, output, messages);
  // Nothing is written without in_place or when no byte changed, so an unchanged file gets no
  // backup.
  if (!in_place || output == bytes) {
    return status;
  }
  const std::string backup = path + ".bak";
  if (!replace_file(path, output, backup, error)) {
    messages += "kolvex-tp: " + error + "; " + path + " left as it was\n";
    return 2;
  }
  messages += "kolvex-tp: " + path + " rewritten; the original is in " + backup + "\n";
  return status;
}

}  // namespace kolvex::tp
