/*
 * Implements the platform interface on Windows. load_module wraps a LoadLibraryA handle in a
 * Library, which finds exports with GetProcAddress and frees the module when destroyed. Library
 * serves bitmap sizes from the module's own BITMAP resources through ResourceBitmaps instead of
 * from files. The default module is kolvex.gau beside the executable. Standard output can be
 * switched to binary mode and, on a console, to escape-sequence processing.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "tools/kolvex-sim/platform.h"

namespace kolvex::emulator {
namespace {

// The bitmaps the simulator draws come from the module's BITMAP resources.
class ResourceBitmaps : public emulator::BitmapSource {
 public:
  explicit ResourceBitmaps(HMODULE module) : module_(module) {}
  // Finds, loads and locks the resource, and reports false if any step fails. Resource memory
  // belongs to the module, so nothing is freed here, and the module must stay loaded while this
  // object is used.
  bool bitmap_size(int resource_id, PIXPOINT& size) override {
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(resource_id), RT_BITMAP);
    if (found == nullptr) {
      return false;
    }
    HGLOBAL loaded = LoadResource(module_, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
      return false;
    }
    // A bitmap resource is the info header and the pixels, without the file header.
    return emulator::info_header_size(static_cast<const unsigned char*>(bytes),
                                      SizeofResource(module_, found), size);
  }

 private:
  HMODULE module_;
};

class Library : public LoadedModule {
 public:
  explicit Library(HMODULE module) : module_(module) {}
  ~Library() override { FreeLibrary(module_); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* symbol(const char* name) override {
    return reinterpret_cast<void*>(GetProcAddress(module_, name));
  }
  std::unique_ptr<emulator::BitmapSource> bitmaps() override {
    return std::make_unique<ResourceBitmaps>(module_);
  }
  void* native_handle() override { return module_; }

 private:
  HMODULE module_;
};

}  // namespace

std::unique_ptr<LoadedModule> load_module(const std::filesystem::path& path, std::string& error) {
  const std::string name = path.string();
  HMODULE module = LoadLibraryA(name.c_str());
  if (module == nullptr) {
    // GetLastError is read straight after the failed call, before another call can overwrite it.
    error = "cannot load " + name + " (error " + std::to_string(GetLastError()) + ")";
    return nullptr;
  }
  return std::make_unique<Library>(module);
}

std::filesystem::path default_module_path() {
  char self[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  // Zero means failure, and a length of MAX_PATH means the path was cut short. In either case the
  // bare file name is returned, and LoadLibraryA searches for it in its usual places.
  if (length == 0 || length >= MAX_PATH) {
    return "kolvex.gau";
  }
  return std::filesystem::path(std::string(self, length)).parent_path() / "kolvex.gau";
}

void use_binary_stdout() {
  // Without binary mode the C runtime writes CR LF for each LF, which changes the bytes that reach
  // standard output.
  _setmode(_fileno(stdout), _O_BINARY);
}

bool stdout_is_terminal() {
  if (_isatty(_fileno(stdout)) == 0) {
    return false;
  }
  // A console moves its cursor on escape sequences only when asked to.
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // True only when the console accepts virtual-terminal processing. A handle that is not a console
  // fails GetConsoleMode, so it counts as no terminal even after _isatty succeeds.
  return GetConsoleMode(console, &mode) != 0 &&
         SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace kolvex::emulator
