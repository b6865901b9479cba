// libFuzzer target for kolvex-tp: one input is checked as a turnpoint file, has its legs
// measured, and is converted as a ".cup" and as GPX; whatever the converter writes must pass
// the check without errors.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/kolvex-tp/check.h"
#include "tools/kolvex-tp/convert.h"
#include "tools/kolvex-tp/legs.h"

namespace {

const std::string& input_path() {
  static const std::string path = "/tmp/kolvex-tp-fuzz-" + std::to_string(getpid()) + ".dat";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::FILE* file = std::fopen(input_path().c_str(), "wb");
  if (file == nullptr) {
    return 0;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);

  kolvex::tp::CheckReport report;
  std::string error;
  if (kolvex::tp::check_turnpoint_file(input_path(), report, error)) {
    kolvex::tp::format_report(report, "fuzz");
  }
  std::string output;
  std::string messages;
  kolvex::tp::legs_of(bytes, input_path(), output, messages);
  static const std::string converted_path = input_path() + ".converted";
  for (bool gpx : {false, true}) {
    messages.clear();
    output.clear();
    // A result that fails its own check is dropped, and said so.
    if (kolvex::tp::convert_bytes(bytes, gpx, "fuzz", kolvex::tp::ConvertOptions{}, output,
                                  messages) == kolvex::tp::kConvertFault) {
      std::fputs(messages.c_str(), stderr);
      std::abort();
    }
    if (output.empty()) {
      continue;
    }
    std::FILE* converted = std::fopen(converted_path.c_str(), "wb");
    if (converted == nullptr) {
      continue;
    }
    std::fwrite(output.data(), 1, output.size(), converted);
    std::fclose(converted);
    kolvex::tp::CheckReport converted_report;
    if (kolvex::tp::check_turnpoint_file(converted_path, converted_report, error) &&
        converted_report.errors > 0) {
      std::fputs(kolvex::tp::format_report(converted_report, "converted").c_str(), stderr);
      std::abort();
    }
  }
  return 0;
}
