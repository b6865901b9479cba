/*
 * Replaces a file by writing a temporary file beside it and renaming it into place, moving any
 * existing file to the backup name first. Each failure removes the temporary and, where the
 * original was already moved, tries to rename it back.
 */
#include "tools/kolvex-tp/file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kolvex::tp {

bool replace_file(const std::string& path, std::string_view bytes, const std::string& backup,
                  std::string& error) {
  namespace fs = std::filesystem;
  // The temporary sits beside path, so the final rename stays within one directory.
  const std::string temporary = path + ".kolvex-tp-new";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    error = "cannot write " + temporary + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is checked as well, because buffered bytes can still fail to reach the disk on close.
  if (std::fclose(file) != 0 || !written) {
    error = "cannot write " + temporary + ": the disk may be full";
    std::remove(temporary.c_str());
    return false;
  }
  std::error_code failed;
  // An error from exists is treated as no file, so no backup is made.
  const bool existed = fs::exists(path, failed);
  if (existed) {
    // Renaming onto an existing file fails on some Windows runtimes: the old backup goes first.
    fs::remove(backup, failed);
    fs::rename(path, backup, failed);
    if (failed) {
      error = "cannot keep " + path + " as " + backup + ": " + failed.message();
      std::remove(temporary.c_str());
      return false;
    }
  }
  fs::rename(temporary, path, failed);
  if (failed) {
    error = "cannot rename " + temporary + " to " + path + ": " + failed.message();
    std::error_code ignored;
    if (existed) {
      // Moves the original back from the backup name, so path is as it was.
      fs::rename(backup, path, ignored);
    }
    fs::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace kolvex::tp
