/*
 * Implements the platform interface with dlopen on POSIX systems. load_module opens a shared
 * library by its absolute path and wraps the handle in a SharedLibrary, which looks up exports
 * with dlsym and closes the handle when destroyed. Bitmaps come from a kolvex-bitmaps folder
 * beside the library. The default module is kolvex.so beside the executable, as /proc/self/exe
 * names it.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <system_error>

#include "tools/kolvex-sim/platform.h"

namespace kolvex::emulator {
namespace {

// Owns one dlopen handle for its whole life; copying is deleted so the handle is closed exactly
// once.
class SharedLibrary : public LoadedModule {
 public:
  SharedLibrary(void* handle, std::filesystem::path folder)
      : handle_(handle), folder_(std::move(folder)) {}
  ~SharedLibrary() override { dlclose(handle_); }
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  void* symbol(const char* name) override { return dlsym(handle_, name); }
  std::unique_ptr<emulator::BitmapSource> bitmaps() override {
    // The folder is the library's own, so a module loaded from elsewhere finds its bitmaps beside
    // itself.
    return std::make_unique<emulator::BmpFolderBitmaps>(folder_ / "kolvex-bitmaps");
  }
  void* native_handle() override { return handle_; }

 private:
  void* handle_;
  std::filesystem::path folder_;
};

}  // namespace

std::unique_ptr<LoadedModule> load_module(const std::filesystem::path& path, std::string& error) {
  std::error_code ignored;
  // An absolute path keeps dlopen from searching the library path for a bare name.
  const std::filesystem::path full = std::filesystem::absolute(path, ignored);
  // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at the
  // first call; RTLD_LOCAL keeps the module's symbols out of other libraries' lookups.
  void* handle = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "cannot load " + full.string();
    return nullptr;
  }
  return std::make_unique<SharedLibrary>(handle, full.parent_path());
}

std::filesystem::path default_module_path() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  // If the link cannot be read, the module is looked for in the working folder, as ./kolvex.so.
  return (failed ? std::filesystem::path(".") : self.parent_path()) / "kolvex.so";
}

// POSIX streams do no line-end translation, so there is nothing to change.
void use_binary_stdout() {}

bool stdout_is_terminal() {
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace kolvex::emulator
