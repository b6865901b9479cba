// An in-process panel host: our own implementation of the panel services, driving a gauge
// module through its Linkage and ImportTable records exactly as the simulator's panel system
// does. The tests use it directly; kolvex-sim builds on it.
//
// One host serves one module at a time (the services are plain functions, as the host's are).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/face_layout.h"
#include "host/panel.h"
#include "host/variables.h"

namespace kolvex::emulator {

enum class Button { on, go, left, up, down, right };

// Positions of the face's children in its element list, the order in which the host updates
// them.
using FaceChild = face::Child;
using enum face::Child;

// Where element bitmaps come from: the host asks for the pixel size of a bitmap id when it
// installs the elements. Returning false leaves the size at 0, 0.
class BitmapSource {
 public:
  virtual ~BitmapSource() = default;
  virtual bool bitmap_size(int resource_id, PIXPOINT& size) = 0;
};

// Bitmaps kept as BMP files named <id>.bmp in one folder (how the Linux build ships them
// beside the module).
class BmpFolderBitmaps : public BitmapSource {
 public:
  explicit BmpFolderBitmaps(std::filesystem::path folder) : folder_(std::move(folder)) {}
  bool bitmap_size(int resource_id, PIXPOINT& size) override;

 private:
  std::filesystem::path folder_;
};

// The width and height a BITMAPINFOHEADER carries (a bottom-up bitmap's negative height counts
// as its size). False when the bytes are too short to hold one.
bool info_header_size(const unsigned char* header, std::size_t length, PIXPOINT& size);

class PanelHost {
 public:
  PanelHost();
  ~PanelHost();
  PanelHost(const PanelHost&) = delete;
  PanelHost& operator=(const PanelHost&) = delete;

  // Fills the module's ImportTable with this host's services and sets the module's clock to 0.
  // clock_export may be null (the module then keeps its own clock).
  void attach(GAUGESLINKAGE* linkage, IMPORT_TABLE* imports, SetClockFunction clock_export);
  void set_bitmap_source(BitmapSource* source) { bitmaps_ = source; }

  GAUGEHDR& gauge() const { return *linkage_->gauge_headers[0]; }

  // The seven gauge routines.
  void query();
  void install(std::uint32_t argument = 0);
  void initialize();
  void update();
  void generate(std::uint32_t argument = 0);
  void draw();
  void kill();
  // install and initialize, as the host does when the panel opens.
  void open() {
    install(0);
    initialize();
  }
  // One frame: the update routine, then the draw routine, then the frame observer.
  void frame() {
    update();
    draw();
    if (frame_observer_) {
      frame_observer_();
    }
  }
  // Called after every frame, whatever runs it (scenario, flight, replay, window, keys).
  void set_frame_observer(std::function<void()> observer) { frame_observer_ = std::move(observer); }

  // The module's millisecond clock, when the host drives it.
  void set_clock(std::int32_t milliseconds);
  std::int32_t clock() const { return clock_ms_; }

  // Host variables by id; unset variables read 0.
  void set_var(int id, double value) { vars_[id] = value; }
  double var(int id) const;
  void set_var(HostVar which, double value) { set_var(static_cast<int>(which), value); }
  double var(HostVar which) const { return var(static_cast<int>(which)); }

  // One left click at a face pixel, routed through the registered mouse list. Returns whether
  // a handler was reached.
  bool click(int x, int y);
  // A click at the centre of the button's mouse rectangle.
  bool press(Button button);

  // The elements of the tree in update order: the root, then its children.
  std::vector<ELEMENT_HEADER*> elements() const;
  // The element with the given position in the face's child list (0 = first_line).
  ELEMENT_HEADER* child(std::size_t index) const;
  // A string element's text (its buffer up to the NUL).
  std::string text(std::size_t child_index) const;
  // The frame an icon's callback returned at the last update.
  int frame_of(std::size_t child_index) const;

  // From now on every call into the module (gauge routines, element callbacks, mouse handlers,
  // the clock) is made in the floating-point environment some simulators' processes leave: the
  // x87 unit at single precision, both units rounding toward minus infinity, invalid,
  // divide-by-zero and overflow exceptions unmasked. Each call must give that environment back
  // unchanged; the host's own work runs in its own environment as before. False, and nothing
  // changes, where the module does not guard its environment (builds other than Windows).
  bool use_hostile_floating_point();
  // The first fault a call into the module committed, naming the call: a change to the hostile
  // floating-point environment, or a write past the end of a text buffer the host gave a string
  // element (each has a guard region behind it, checked after every call). Empty while none did.
  const std::string& fault() const { return fault_; }

  // An element's size as the host knows it: a string's img_size, else the size of the bitmap
  // install found for it (0, 0 before install or without a bitmap).
  PIXPOINT size_of(const ELEMENT_HEADER* element) const;
  // The face's name of one of the root's children ("first_line", ...).
  std::string element_name(const ELEMENT_HEADER* element) const;

  // What the module asked of the host, one line per service call ("initialize_var 61", ...).
  const std::vector<std::string>& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }
  const MOUSERECT* mouse_list() const { return mouse_list_; }

  // The service implementations reach the host through this.
  static PanelHost* current() { return current_; }

 private:
  friend struct Services;
  void log(std::string line) { calls_.push_back(std::move(line)); }
  void check_text_buffers(const char* what);
  void release_elements(ELEMENT_HEADER* root);
  ELEMENT_HEADER* root() const { return gauge().elements_list[0]; }
  // Makes one call into the module's code, in the hostile environment when that is on.
  template <typename Call>
  auto into_module(const char* what, Call call);

  static PanelHost* current_;
  GAUGESLINKAGE* linkage_ = nullptr;
  IMPORT_TABLE* imports_ = nullptr;
  SetClockFunction set_clock_ = nullptr;
  BitmapSource* bitmaps_ = nullptr;
  std::unique_ptr<PANELS> services_;
  std::map<int, double> vars_;
  // A string element's text buffer: its characters, the NUL, then a guard region.
  struct TextBuffer {
    std::size_t characters = 0;
    std::unique_ptr<char[]> bytes;
  };
  static constexpr std::size_t kTextGuardBytes = 16;
  static constexpr unsigned char kTextGuardFill = 0xcd;
  static constexpr std::int32_t kVarTypeFloat64 = 33;
  std::map<const ELEMENT_HEADER*, TextBuffer> buffers_;
  std::map<const ELEMENT_HEADER*, std::unique_ptr<IMAGE>> images_;
  std::map<const ELEMENT_HEADER*, PIXPOINT> bitmap_sizes_;
  std::map<ELEMENT_HEADER*, int> frames_;
  std::vector<std::string> calls_;
  std::vector<ELEMENT_HEADER*> walked_;  // the elements of the last update, kept for the next
  MOUSERECT* mouse_list_ = nullptr;
  std::int32_t clock_ms_ = 0;
  bool hostile_floating_point_ = false;
  std::string fault_;
  std::function<void()> frame_observer_;
};

// A module variable's value as the host computes it for an aircraft position in decimal
// degrees: variables 71 and 72.
double latitude_var(double lat_deg);
double longitude_var(double lon_deg);

}  // namespace kolvex::emulator
