/*
 * Shows the instrument in a Win32 window and runs it in real time. FaceDrawer paints the host's
 * element tree into a 32-bit DIB with GDI, loading bitmaps and fonts from the gauge module and
 * caching them; face_composer reuses it to return pictures as RGBA. FaceWindow opens the window
 * and then plays the scenario, the log or a free flight. Its after_frame hook pumps window
 * messages until WM_TIMER ticks make a frame due, so the timer paces the simulation while paint,
 * key and click messages are handled in between. The title bar and a strip below the face show
 * position, speed, time and warnings.
 */
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/face_layout.h"
#include "core/units.h"
#include "database/turnpoint_store.h"
#include "tools/emulator/flight_map.h"
#include "tools/emulator/igc.h"
#include "tools/emulator/render.h"
#include "tools/emulator/scenario_player.h"
#include "tools/kolvex-sim/switch_on_warning.h"
#include "tools/kolvex-sim/window.h"

namespace kolvex::emulator {
namespace {

// What shows where the face leaves its pure black undrawn; pictures make it transparent.
constexpr COLORREF kBackground = RGB(0x3c, 0x46, 0x50);
constexpr COLORREF kStripText = RGB(0xe8, 0xe8, 0xe8);
constexpr COLORREF kWarningText = RGB(0xff, 0xc8, 0x50);
constexpr int kStripLineHeight = 16;
// The strip below the face has this many lines: two for the keys, and the rest for the warning or
// narration, which wraps.
constexpr int kStripLines = 5;
// Upper bound on the time factor; twice this value also caps how many frames can be due at once.
constexpr double kMaxSpeed = 256;
// A held arrow button repeats after this many timer ticks, then every kRepeatTicks.
constexpr int kRepeatDelayTicks = 6;
// With the default 55 ms timer, a held button first repeats 6 ticks (330 ms) after the press, then
// every 2 ticks (110 ms).
constexpr int kRepeatTicks = 2;
constexpr const char* kWindowClass = "KolvexSimFace";

// The element tree drawn into a bitmap of the face's size with the system's drawing calls:
// bitmaps from the module's resources, texts with the element's own font, colours and flags.
class FaceDrawer {
 public:
  // The memory DC has no window of its own; everything is drawn into the DIB that resize selects
  // into it.
  explicit FaceDrawer(HMODULE gauge) : gauge_(gauge), dc_(CreateCompatibleDC(nullptr)) {}
  // The DC's original bitmap is selected back first, because GDI cannot delete a bitmap that is
  // still selected into a DC.
  ~FaceDrawer() {
    if (old_bitmap_ != nullptr) {
      SelectObject(dc_, old_bitmap_);
    }
    if (target_ != nullptr) {
      DeleteObject(target_);
    }
    for (const auto& [id, bitmap] : bitmaps_) {
      DeleteObject(bitmap);
    }
    for (const auto& [key, font] : fonts_) {
      DeleteObject(font);
    }
    DeleteDC(dc_);
  }
  FaceDrawer(const FaceDrawer&) = delete;
  FaceDrawer& operator=(const FaceDrawer&) = delete;

  bool draw(const emulator::PanelHost& host, std::string& error);
  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The drawn face as red, green, blue, alpha; the background transparent.
  void rgba(std::vector<std::uint8_t>& out) const;

 private:
  bool resize(int width, int height);
  HBITMAP bitmap(int id);
  HFONT font(const ELEMENT_STRING& string);
  bool put_bitmap(int id, PIXPOINT at, bool transparent, std::string& error);

  HMODULE gauge_;
  HDC dc_;
  HBITMAP target_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  std::uint32_t* pixels_ = nullptr;  // 0x00rrggbb, rows top first
  int width_ = 0;
  int height_ = 0;
  // Bitmaps are cached by resource id and fonts by their full description; entries last until the
  // drawer is destroyed.
  std::map<int, HBITMAP> bitmaps_;
  std::map<std::string, HFONT> fonts_;
};

// Keeps the current DIB when the size has not changed. Otherwise it makes a new top-down 32-bit
// DIB, selects it, and deletes the DIB it replaces; if creation fails, the old DIB and size stay
// in place.
bool FaceDrawer::resize(int width, int height) {
  if (target_ != nullptr && width == width_ && height == height_) {
    return true;
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes rows run top first, which pixels_ and rgba rely on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP made = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (made == nullptr) {
    return false;
  }
  HGDIOBJ previous = SelectObject(dc_, made);
  // The first SelectObject returns the DC's original bitmap, which is kept for the destructor;
  // later calls return the previous DIB, which is no longer needed.
  if (old_bitmap_ == nullptr) {
    old_bitmap_ = previous;
  } else {
    DeleteObject(previous);
  }
  target_ = made;
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  return true;
}

// Loads the resource as a DIB section. A failed load is not cached, so the next call tries again.
HBITMAP FaceDrawer::bitmap(int id) {
  const auto found = bitmaps_.find(id);
  if (found != bitmaps_.end()) {
    return found->second;
  }
  auto* loaded = static_cast<HBITMAP>(
      LoadImageA(gauge_, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (loaded != nullptr) {
    bitmaps_.emplace(id, loaded);
  }
  return loaded;
}

// The host derives a text's character cell from its box and its character count.
HFONT FaceDrawer::font(const ELEMENT_STRING& string) {
  // The max with 1 keeps a zero length from dividing by zero. For example, a 60 by 12 box holding
  // 6 characters gives cells 10 wide and 12 high.
  const int characters = std::max<int>(1, string.max_string_length);
  const int height = string.img_size.y;
  const int width = string.img_size.x / characters;
  // The face-name field need not end in a null, so its length is bounded by the field's size.
  const std::string name(string.font_name, strnlen(string.font_name, sizeof string.font_name));
  // Every value passed to CreateFontA goes into the key, so each distinct look gets one font,
  // which is reused.
  const std::string key = name + "/" + std::to_string(string.font_weight) + "/" +
                          std::to_string(string.font_charset) + "/" + std::to_string(height) + "/" +
                          std::to_string(width);
  const auto found = fonts_.find(key);
  if (found != fonts_.end()) {
    return found->second;
  }
  HFONT made = CreateFontA(height, width, 0, 0, string.font_weight, FALSE, FALSE, FALSE,
                           string.font_charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, name.c_str());
  fonts_.emplace(key, made);
  return made;
}

bool FaceDrawer::put_bitmap(int id, PIXPOINT at, bool transparent, std::string& error) {
  HBITMAP picture = bitmap(id);
  BITMAP size{};
  // A missing resource, or one whose size cannot be read, ends the draw with this error.
  if (picture == nullptr || GetObjectA(picture, sizeof size, &size) == 0) {
    error = "the module has no bitmap resource " + std::to_string(id);
    return false;
  }
  // The picture is selected into a temporary DC only for the copy and deselected afterwards, so
  // the cached bitmap is never left selected.
  HDC source = CreateCompatibleDC(dc_);
  HGDIOBJ previous = SelectObject(source, picture);
  if (transparent) {
    // Pure black pixels of the picture are skipped, so whatever lies beneath shows through.
    TransparentBlt(dc_, at.x, at.y, size.bmWidth, size.bmHeight, source, 0, 0, size.bmWidth,
                   size.bmHeight, RGB(0, 0, 0));
  } else {
    BitBlt(dc_, at.x, at.y, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
  }
  SelectObject(source, previous);
  DeleteDC(source);
  return true;
}

// Redraws the whole face on every call: first the background, then each element in list order. The
// first element is the face, and it sets the picture's size.
bool FaceDrawer::draw(const emulator::PanelHost& host, std::string& error) {
  const std::vector<ELEMENT_HEADER*> elements = host.elements();
  if (elements.empty()) {
    error = "the module has no face";
    return false;
  }
  const ELEMENT_HEADER* root = elements.front();
  const PIXPOINT size = host.size_of(root);
  // Sizes outside 1 to 4096 are refused before anything is allocated; the largest allowed, 4096 by
  // 4096, is 64 MiB of pixels.
  if (size.x <= 0 || size.y <= 0 || size.x > 4096 || size.y > 4096 || !resize(size.x, size.y)) {
    error = "the face has no usable size";
    return false;
  }
  HBRUSH background = CreateSolidBrush(kBackground);
  const RECT all{0, 0, width_, height_};
  FillRect(dc_, &all, background);
  DeleteObject(background);

  // Children sit relative to the face and are drawn in element-list order. Every frame is
  // drawn from the face up, so an icon's erase finds the face beneath it already.
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const ELEMENT_HEADER* element = elements[i];
    // The root is drawn at the origin whatever its position; every other element uses its own
    // position.
    const PIXPOINT at = i == 0 ? PIXPOINT{0, 0} : element->position;
    const bool transparent = (element->image_flags & IMAGE_USE_TRANSPARENCY) != 0;
    if (element->element_type == ELEMENT_TYPE_STATIC_IMAGE ||
        element->element_type == ELEMENT_TYPE_ICON) {
      // A negative resource id draws nothing for that element.
      if (element->resource_id < 0) {
        continue;
      }
      int id = element->resource_id;
      if (element->element_type == ELEMENT_TYPE_ICON && i > 0) {
        // The host's indices skip the root, hence i - 1. A negative frame hides the icon.
        const int frame = host.frame_of(i - 1);
        if (frame < 0) {
          continue;
        }
        // Each frame has its own resource id; for example, frame 2 draws resource_id + 2 *
        // kFrameIdStep.
        id += face::kFrameIdStep * frame;
      }
      if (!put_bitmap(id, at, transparent, error)) {
        return false;
      }
    } else if (element->element_type == ELEMENT_TYPE_STRING && i > 0) {
      const auto* string = reinterpret_cast<const ELEMENT_STRING*>(element);
      RECT box{at.x, at.y, at.x + string->img_size.x, at.y + string->img_size.y};
      if ((element->image_flags & IMAGE_USE_ERASE) != 0) {
        HBRUSH erase = CreateSolidBrush(string->bg_color);
        FillRect(dc_, &box, erase);
        DeleteObject(erase);
      }
      const std::string text = host.text(i - 1);
      HGDIOBJ previous = SelectObject(dc_, font(*string));
      SetBkMode(dc_, TRANSPARENT);
      SetTextColor(dc_, string->fg_color);
      // The host clips a text to its element's box.
      const int saved = SaveDC(dc_);
      IntersectClipRect(dc_, box.left, box.top, box.right, box.bottom);
      DrawTextA(dc_, text.c_str(), static_cast<int>(text.size()), &box, string->draw_text_flags);
      RestoreDC(dc_, saved);
      // The previous font is selected back before the next element selects its own.
      SelectObject(dc_, previous);
    }
  }
  // Flushes batched GDI drawing, so the DIB memory that rgba reads or a blit copies holds the
  // finished frame.
  GdiFlush();
  return true;
}

void FaceDrawer::rgba(std::vector<std::uint8_t>& out) const {
  // The background colour in the DIB's 0x00rrggbb order. Any pixel equal to it becomes fully
  // transparent, including a face pixel that happens to have exactly this colour.
  constexpr std::uint32_t kKey = static_cast<std::uint32_t>(GetRValue(kBackground)) << 16 |
                                 static_cast<std::uint32_t>(GetGValue(kBackground)) << 8 |
                                 GetBValue(kBackground);
  out.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width_) * height_; ++i) {
    // Only the three colour bytes are compared and copied; the top byte is dropped.
    const std::uint32_t pixel = pixels_[i] & 0xffffff;
    out[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
    out[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
    out[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
    out[i * 4 + 3] = pixel == kKey ? 0 : 0xff;
  }
}

// Formats degrees as degrees and minutes to the hundredth. For example, 47.5 and -8.25 give
// "47:30.00N 008:15.00W". Minutes are rounded before being split, so 0.9999999 degrees shows as
// 01:00.00, never as 00:60.00.
std::string position_text(double lat, double lon) {
  auto part = [](double degrees, int width, char positive, char negative) {
    const double minutes_total = std::round(std::fabs(degrees) * 60.0 * 100.0) / 100.0;
    const int whole = static_cast<int>(minutes_total / 60.0);
    char text[24];
    std::snprintf(text, sizeof text, "%0*d:%05.2f%c", width, whole, minutes_total - whole * 60.0,
                  degrees < 0 ? negative : positive);
    return std::string(text);
  };
  return part(lat, 2, 'N', 'S') + " " + part(lon, 3, 'E', 'W');
}

// Owns the window and the run's interactive state. The window procedure finds the object through
// GWLP_USERDATA, and the cockpit and host reach it through the hooks set in open.
class FaceWindow {
 public:
  FaceWindow(LoadedModule& module, emulator::PanelHost& host, Cockpit& cockpit,
             const WindowRun& run)
      : host_(host),
        cockpit_(cockpit),
        run_(run),
        drawer_(static_cast<HMODULE>(module.native_handle())),
        speed_(std::clamp(run.speed, 1.0 / 64, kMaxSpeed)) {}
  ~FaceWindow() {
    if (window_ != nullptr) {
      DestroyWindow(window_);
    }
  }
  FaceWindow(const FaceWindow&) = delete;
  FaceWindow& operator=(const FaceWindow&) = delete;

  bool open(std::string& error);
  int play();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(UINT message, WPARAM w, LPARAM l);
  bool after_frame(std::string& error);
  void paint(HDC dc);
  void tick();
  void key(WPARAM key, bool repeated);
  void click(int x, int y);
  const MOUSERECT* button_at(int x, int y) const;
  void pressed_on();
  void warn(const std::string& warning);
  void update_title();
  bool run_scenario(std::string& error);
  bool screenshot(std::string& error);
  void follow_motion();

  // These are references, so the host, cockpit and run must outlive the window.
  emulator::PanelHost& host_;
  Cockpit& cockpit_;
  const WindowRun& run_;
  FaceDrawer drawer_;
  HWND window_ = nullptr;
  bool closed_ = false;
  bool paused_ = false;
  double speed_;
  // Frames the timer has made due but not yet run; after_frame waits while this is below 1.
  double frames_due_ = 0;
  // Set only after the scenario and log are done, and only when the run asks to fly; from then on
  // the arrow keys steer instead of pressing buttons.
  bool flying_ = false;
  // Free-flight heading in degrees, changed by the left and right arrow keys.
  double heading_ = 0;
  // Free-flight speed in km/h, changed by the up and down arrow keys.
  double kmh_ = 0;
  // Calls warn, which sets warning_, each time the instrument goes from off to on.
  SwitchOnWatch switch_on_{[this](const std::string& warning) { warn(warning); }};
  std::string warning_;
  std::string narration_;
  std::string title_;
  // A held button that repeats: the face point and the ticks it has been held.
  bool holding_ = false;
  POINT held_{};
  int held_ticks_ = 0;
  // Ground speed and track from the motion, measured every few simulated seconds.
  std::int64_t motion_ms_ = -1;
  double motion_lat_ = 0;
  double motion_lon_ = 0;
  double ground_kmh_ = 0;
  double track_ = 0;
};

// Draws the face once first so its size is known before the window is sized. The client area is
// the scaled face plus the strip.
bool FaceWindow::open(std::string& error) {
  if (!drawer_.draw(host_, error)) {
    return false;
  }
  WNDCLASSA type{};
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
  type.hbrBackground = nullptr;
  type.lpszClassName = kWindowClass;
  // The result is not checked; CreateWindowA below fails if the class is not registered.
  RegisterClassA(&type);
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, drawer_.width() * run_.scale,
             drawer_.height() * run_.scale + kStripLines * kStripLineHeight};
  // Grows the rectangle from client size to window size, so the client area is exactly the scaled
  // face plus the strip. For example, a 200 by 150 face at scale 2 gives a 400 by 380 client area.
  AdjustWindowRect(&frame, style, FALSE);
  window_ = CreateWindowA(kWindowClass, "KOL-VEX", style, CW_USEDEFAULT, CW_USEDEFAULT,
                          frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                          type.hInstance, this);
  if (window_ == nullptr) {
    error = "cannot open a window (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  // Timer id 1 fires every frame_ms; WM_CLOSE kills it by the same id.
  SetTimer(window_, 1, static_cast<UINT>(run_.frame_ms), nullptr);
  // From here on, the cockpit calls after_frame after each frame and the host calls the switch-on
  // watch.
  cockpit_.set_after_frame([this](std::string& reason) { return after_frame(reason); });
  host_.set_frame_observer([this] { switch_on_.after_frame(); });
  update_title();
  return true;
}

// WM_NCCREATE carries the creation parameter. window_ is only set once CreateWindowA returns, so
// every message during creation goes to the default procedure.
LRESULT CALLBACK FaceWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<FaceWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self == nullptr || self->window_ == nullptr) {
    return DefWindowProcA(window, message, w, l);
  }
  return self->handle(message, w, l);
}

LRESULT FaceWindow::handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint_struct;
      HDC dc = BeginPaint(window_, &paint_struct);
      paint(dc);
      EndPaint(window_, &paint_struct);
      return 0;
    }
    // Returning 1 reports the background as erased; paint fills the whole client area itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_TIMER:
      tick();
      return 0;
    case WM_KEYDOWN:
      // Bit 30 of lParam is the key's previous state, which is set on auto-repeat messages.
      key(w, (l & (1 << 30)) != 0);
      return 0;
    case WM_CHAR:
      // WM_CHAR catches + and - from the main keyboard; the keypad keys arrive through WM_KEYDOWN.
      if (w == '+' || w == '-') {
        speed_ = std::clamp(w == '+' ? speed_ * 2 : speed_ / 2, 1.0 / 64, kMaxSpeed);
        update_title();
      }
      return 0;
    case WM_LBUTTONDOWN: {
      // Client coordinates are signed 16-bit values, divided by the scale to give face pixels; for
      // example, x 301 at scale 2 is face x 150.
      const int x = static_cast<short>(LOWORD(l)) / run_.scale;
      const int y = static_cast<short>(HIWORD(l)) / run_.scale;
      click(x, y);
      const MOUSERECT* button = button_at(x, y);
      // Only buttons the host marks as repeating start a hold. Mouse capture makes sure the
      // button-up reaches this window even when the mouse is released outside it.
      if (button != nullptr && (button->mouse_flags & MOUSE_DOWN_REPEAT) != 0) {
        holding_ = true;
        held_ = {x, y};
        held_ticks_ = 0;
        SetCapture(window_);
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (holding_) {
        holding_ = false;
        ReleaseCapture();
      }
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(l) == HTCLIENT) {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(window_, &point);
        const MOUSERECT* button = button_at(point.x / run_.scale, point.y / run_.scale);
        const bool hand = button != nullptr && button->cursor == CURSOR_HAND;
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(hand ? 32649 : 32512)));  // hand, arrow
        // TRUE stops the default procedure from resetting the cursor to the class cursor.
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // Closing only hides the window and stops the timer; the window is destroyed with
      // FaceWindow. closed_ makes the loops in after_frame, run_scenario and play stop.
      closed_ = true;
      KillTimer(window_, 1);
      ShowWindow(window_, SW_HIDE);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, w, l);
}

// Redraws the face from the host on every paint, scales it with StretchBlt and fills the strip
// below. If drawing fails, only the strip is painted.
void FaceWindow::paint(HDC dc) {
  std::string error;
  RECT client;
  GetClientRect(window_, &client);
  HBRUSH background = CreateSolidBrush(kBackground);
  if (drawer_.draw(host_, error)) {
    StretchBlt(dc, 0, 0, drawer_.width() * run_.scale, drawer_.height() * run_.scale, drawer_.dc(),
               0, 0, drawer_.width(), drawer_.height(), SRCCOPY);
  }
  RECT strip{0, drawer_.height() * run_.scale, client.right, client.bottom};
  FillRect(dc, &strip, background);
  DeleteObject(background);

  // The help strip: the keys, then the switch-on warning or the narration.
  const std::string keys[] = {
      flying_ ? "O ON   G GO   A W S D: the arrow buttons"
              : "O ON   G GO   arrow keys or A W S D: the arrow buttons",
      flying_ ? "arrow keys: turn, speed   P pause   + - time" : "P pause   + - time"};
  HGDIOBJ previous = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kStripText);
  RECT line{4, strip.top + 1, client.right - 4, strip.top + 1 + kStripLineHeight};
  for (const std::string& text : keys) {
    DrawTextA(dc, text.c_str(), -1, &line, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    OffsetRect(&line, 0, kStripLineHeight);
  }
  // A switch-on warning replaces the narration until ON is pressed.
  const std::string& message = !warning_.empty() ? warning_ : narration_;
  SetTextColor(dc, !warning_.empty() ? kWarningText : kStripText);
  RECT rest{4, line.top, client.right - 4, client.bottom};
  DrawTextA(dc, message.c_str(), -1, &rest, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, previous);
}

// Each timer tick adds speed_ due frames. At speed 4, four frames fall due per tick; at 1/4, one
// frame falls due every four ticks.
void FaceWindow::tick() {
  if (!paused_) {
    // The backlog is capped at twice kMaxSpeed, which is 512 frames.
    frames_due_ = std::min(frames_due_ + speed_, kMaxSpeed * 2);
  }
  // held_ticks_ counts ticks since the press; the host gets a click at tick 6, then at ticks 8, 10
  // and so on.
  if (holding_ && ++held_ticks_ >= kRepeatDelayTicks &&
      (held_ticks_ - kRepeatDelayTicks) % kRepeatTicks == 0) {
    host_.click(held_.x, held_.y);
  }
  update_title();
  // Repaints on every tick without erasing, so the face follows the host even while paused.
  InvalidateRect(window_, nullptr, FALSE);
}

void FaceWindow::key(WPARAM key, bool repeated) {
  const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
  if (flying_ && arrow) {
    if (key == VK_LEFT || key == VK_RIGHT) {
      // Left and right turn by 10 degrees. Adding 350 instead of subtracting 10 keeps fmod's
      // result non-negative, so turning left from 0 gives 350.
      heading_ = std::fmod(heading_ + (key == VK_LEFT ? 350 : 10), 360);
    } else {
      // Speed moves in steps of 10 km/h and stays within 0 to 300.
      kmh_ = std::clamp(kmh_ + (key == VK_UP ? 10 : -10), 0.0, 300.0);
    }
    update_title();
    return;
  }
  // Up and down repeat while held, as the host repeats those buttons; the others take one
  // press per stroke.
  const bool repeats = key == VK_UP || key == VK_DOWN || key == 'W' || key == 'S';
  // Auto-repeat messages are dropped, except for up and down.
  if (repeated && !repeats) {
    return;
  }
  switch (key) {
    case 'O':
      // Any shown warning is cleared before the press; a switch-on caused by the press is seen
      // after a later frame and can raise a new warning.
      pressed_on();
      host_.press(emulator::Button::on);
      break;
    case 'G':
    case VK_SPACE:
    case VK_RETURN:
      host_.press(emulator::Button::go);
      break;
    case VK_LEFT:
    case 'A':
      host_.press(emulator::Button::left);
      break;
    case VK_RIGHT:
    case 'D':
      host_.press(emulator::Button::right);
      break;
    case VK_UP:
    case 'W':
      host_.press(emulator::Button::up);
      break;
    case VK_DOWN:
    case 'S':
      host_.press(emulator::Button::down);
      break;
    case 'P':
      paused_ = !paused_;
      update_title();
      break;
    // Keypad + and -; the main keyboard's + and - arrive through WM_CHAR.
    case VK_ADD:
    case VK_SUBTRACT:
      speed_ = std::clamp(key == VK_ADD ? speed_ * 2 : speed_ / 2, 1.0 / 64, kMaxSpeed);
      update_title();
      break;
    default:
      break;
  }
}

// Walks the host's mouse list up to its end marker and returns the first child rectangle that
// holds the face point, or null.
const MOUSERECT* FaceWindow::button_at(int x, int y) const {
  for (const MOUSERECT* rect = host_.mouse_list();
       rect != nullptr && rect->rect_type != MOUSE_RECT_EOL; ++rect) {
    const PIXBOX& box = rect->relative_box;
    if (rect->rect_type == MOUSE_RECT_CHILD && x >= box.x && y >= box.y && x < box.x + box.size_x &&
        y < box.y + box.size_y) {
      return rect;
    }
  }
  return nullptr;
}

// A click inside the ON button's box clears the warning, as the O key does; every click also goes
// to the host.
void FaceWindow::click(int x, int y) {
  const face::Box& on = face::kOnButton;
  if (x >= on.x && y >= on.y && x < on.x + on.w && y < on.y + on.h) {
    pressed_on();
  }
  host_.click(x, y);
}

// The console's warning about the turnpoint file at a switch-on, shown in the strip too; a press
// on ON clears it.
void FaceWindow::warn(const std::string& warning) {
  // The full text goes to standard error; the strip shows it without the program-name prefix.
  std::fputs(warning.c_str(), stderr);
  warning_ = warning;
  const std::string prefix = "kolvex-sim: ";
  // rfind with position 0 matches only at the start, so this tests whether the text starts with
  // the prefix.
  if (warning_.rfind(prefix, 0) == 0) {
    warning_.erase(0, prefix.size());
  }
}

void FaceWindow::pressed_on() {
  warning_.clear();
}

// Samples the position at most once per 2000 ms of simulated clock and derives ground speed and
// track from the previous sample. For example, 1 km in 2000 ms gives 1 / (2000 / 3600000) = 1800
// km/h.
void FaceWindow::follow_motion() {
  const std::int64_t now = cockpit_.clock_ms();
  // The first call, or a clock that has gone backwards, only resets the sample.
  if (motion_ms_ < 0 || now < motion_ms_) {
    motion_ms_ = now;
    motion_lat_ = cockpit_.latitude();
    motion_lon_ = cockpit_.longitude();
    return;
  }
  if (now - motion_ms_ < 2000) {
    return;
  }
  const double lat = cockpit_.latitude();
  const double lon = cockpit_.longitude();
  const double km = flat_earth_km(motion_lat_, motion_lon_, lat, lon);
  ground_kmh_ = km / (static_cast<double>(now - motion_ms_) / 3600000.0);
  // The track keeps its last value when the move is under a metre.
  if (km > 0.001) {
    track_ = flat_earth_direction(motion_lat_, motion_lon_, lat, lon);
  }
  motion_ms_ = now;
  motion_lat_ = lat;
  motion_lon_ = lon;
}

// In free flight the title shows the set speed and heading; otherwise it shows the measured ground
// speed and track.
void FaceWindow::update_title() {
  char text[256];
  std::snprintf(text, sizeof text, "KOL-VEX  %s  %.0f m  %.0f km/h  heading %03.0f  %s",
                position_text(cockpit_.latitude(), cockpit_.longitude()).c_str(),
                host_.var(HostVar::altitude), flying_ ? kmh_ : ground_kmh_,
                flying_ ? heading_ : track_, cockpit_.clock_text().c_str());
  std::string title = text;
  if (paused_) {
    title += "  paused";
  } else if (speed_ != 1) {
    char factor[32];
    std::snprintf(factor, sizeof factor, "  x%g", speed_);
    title += factor;
  }
  // The title is rebuilt on every tick, so the window text is set only when it changes.
  if (title != title_) {
    SetWindowTextA(window_, title.c_str());
    title_ = title;
  }
}

// After every frame: the module's faults end the run; then the timer's due frames are waited
// for, the window's messages (paint, mouse, keys) handled meanwhile.
bool FaceWindow::after_frame(std::string& error) {
  if (!host_.fault().empty()) {
    error = host_.fault();
    return false;
  }
  follow_motion();
  MSG message;
  // GetMessageA blocks until the next message arrives. Timer ticks raise frames_due_, so this loop
  // waits until a frame is due. A result of zero or less counts as the window closing.
  while (!closed_ && frames_due_ < 1) {
    if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
      closed_ = true;
      break;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Then handles whatever is still queued, so input does not wait behind frames that follow each
  // other quickly.
  while (!closed_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (closed_) {
    error = "the window was closed";
    return false;
  }
  // The messages handled above reach the host, so its fault is checked again.
  if (!host_.fault().empty()) {
    error = host_.fault();
    return false;
  }
  // Uses up one due frame; any fraction left over carries to the next frame.
  frames_due_ -= 1;
  return true;
}

// Runs the scenario through the cockpit line by line. The window watches two kinds of line: "press
// on" clears the warning, and the text of a "say" line becomes the narration.
bool FaceWindow::run_scenario(std::string& error) {
  std::ifstream scenario(run_.scenario_path, std::ios::binary);
  if (!scenario) {
    error = "cannot read scenario " + run_.scenario_path;
    return false;
  }
  std::string line;
  int line_number = 0;
  while (!closed_ && std::getline(scenario, line)) {
    ++line_number;
    // Strips a CR so that files with CR LF line ends read the same as files with LF.
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    const std::vector<std::string_view> words = split(line);
    if (words.size() == 2 && words[0] == "press" && words[1] == "on") {
      pressed_on();
    }
    if (!words.empty() && words[0] == "say") {
      const std::size_t start = line.find("say") + 3;
      // Takes the text after "say" and the blanks that follow it. For "say" alone,
      // find_first_not_of returns npos, which min clamps to the line's end, so the narration
      // becomes empty.
      narration_ = line.substr(std::min(line.size(), line.find_first_not_of(" \t", start)));
    }
    // A failing line stops the run with the file name and line number, unless the failure came
    // from the window closing.
    if (!cockpit_.run_line(line, error) && !closed_) {
      error = run_.scenario_path + ":" + std::to_string(line_number) + ": " + error;
      return false;
    }
  }
  return true;
}

// The client area as the screen shows it.
bool FaceWindow::screenshot(std::string& error) {
  // Handles any pending paint first, so the capture shows the current frame.
  UpdateWindow(window_);
  RECT client;
  GetClientRect(window_, &client);
  const int width = client.right;
  const int height = client.bottom;
  HDC screen = GetDC(window_);
  HDC copy = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool good = target != nullptr;
  if (good) {
    HGDIOBJ previous = SelectObject(copy, target);
    // Copies the client area's pixels from the window's DC into the DIB.
    good = BitBlt(copy, 0, 0, width, height, screen, 0, 0, SRCCOPY) != 0;
    GdiFlush();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
      rgba[i * 4] = static_cast<std::uint8_t>(pixels[i] >> 16);
      rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i] >> 8);
      rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i]);
      // Alpha is fully opaque, because nothing in the window is treated as transparent.
      rgba[i * 4 + 3] = 0xff;
    }
    SelectObject(copy, previous);
    DeleteObject(target);
    // The PNG is written only if the copy succeeded.
    good = good && write_png(run_.screenshot, rgba, width, height, error);
  } else {
    error = "cannot copy the window";
  }
  DeleteDC(copy);
  ReleaseDC(window_, screen);
  return good;
}

// Runs the parts of the run in order: the starting place for a free flight, the scenario, the log,
// and then either the screenshot or live stepping until the window closes. Returns 1 for a module
// fault, 2 for an input that cannot be used or a screenshot that fails, and 0 otherwise.
int FaceWindow::play() {
  std::string error;
  if (run_.fly) {
    // A free flight starts on the home point of the turnpoint file, else its first point.
    std::vector<MapPoint> points;
    std::vector<MapTask> tasks;
    // If no points can be read, the aircraft stays where the cockpit has it.
    if (read_map_points(kTurnpointFileName, points, tasks) && !points.empty()) {
      const auto home = std::find_if(points.begin(), points.end(),
                                     [](const MapPoint& point) { return point.home; });
      const MapPoint& start = home != points.end() ? *home : points.front();
      cockpit_.place(start.lat, start.lon);
    }
  }
  bool good = true;
  if (!run_.scenario_path.empty()) {
    good = run_scenario(error);
  }
  if (good && !closed_ && !run_.replay_path.empty()) {
    const bool switched_on = cockpit_.switch_on_for_log(run_.replay_path, error);
    // Success is judged by error staying empty; the return value only says whether ON was pressed.
    good = error.empty();
    if (good && switched_on) {
      std::fprintf(stderr,
                   "kolvex-sim: the instrument was off at the start of the log: pressed ON\n");
      pressed_on();
    }
    // A log cut short by closing the window does not count as a failure.
    good = good && (cockpit_.replay_log(run_.replay_path, error) || closed_);
    if (good && !closed_) {
      // The console's summary of the flight, as without the window.
      const std::string summary = cockpit_.summary();
      std::fwrite(summary.data(), 1, summary.size(), stdout);
      std::fflush(stdout);
    }
  }
  // Once the window has been closed, a failure is not reported and the run returns 0.
  if (!good && !closed_) {
    if (!host_.fault().empty()) {
      std::fprintf(stderr, "kolvex-sim: %s\n", host_.fault().c_str());
      return 1;
    }
    if (run_.screenshot.empty()) {
      // Without a screenshot, the problem also goes to a message box; a screenshot run reports it
      // only on standard error.
      show_problem(error);
    } else {
      std::fprintf(stderr, "kolvex-sim: %s\n", error.c_str());
    }
    return 2;
  }
  if (!closed_ && !run_.screenshot.empty()) {
    // Invalidates the window so that UpdateWindow in screenshot paints the final state.
    InvalidateRect(window_, nullptr, FALSE);
    if (!screenshot(error)) {
      std::fprintf(stderr, "kolvex-sim: %s\n", error.c_str());
      return 2;
    }
    std::fprintf(stderr, "kolvex-sim: the window is in %s\n", run_.screenshot.string().c_str());
    return 0;
  }
  // The instrument stays live until the window is closed: a free flight on the arrow keys, or
  // the aircraft where the scenario or the log left it.
  flying_ = run_.fly;
  // A free flight that starts at zero altitude is raised to 1000 m.
  if (flying_ && host_.var(HostVar::altitude) == 0) {
    host_.set_var(HostVar::altitude, 1000);
  }
  while (!closed_) {
    if (flying_ && kmh_ > 0) {
      // Distance per frame in km. For example, 100 km/h with 55 ms frames moves 100 * 55 / 1000 /
      // 3600, about 0.00153 km.
      const double km = kmh_ * run_.frame_ms / 1000.0 / 3600.0;
      const double radians = heading_ * kPi / 180.0;
      const double lat = cockpit_.latitude();
      // Heading 0 is north: the cosine part changes latitude and the sine part changes longitude,
      // with a degree east shrinking by the cosine of latitude.
      cockpit_.place(lat + km * std::cos(radians) / kKmPerDegreeNorth,
                     cockpit_.longitude() +
                         km * std::sin(radians) / (kKmPerDegreeEast * std::cos(lat * kPi / 180)));
    }
    // A step that fails only because the window closed ends the loop quietly; otherwise the exit
    // status separates a module fault (1) from other failures (2).
    if (!cockpit_.step(run_.frame_ms, error) && !closed_) {
      std::fprintf(stderr, "kolvex-sim: %s\n", error.c_str());
      return host_.fault().empty() ? 2 : 1;
    }
  }
  return 0;
}

}  // namespace

// The window lives only for this call; if it cannot open, the call returns 2 before anything
// plays.
int run_window(LoadedModule& module, emulator::PanelHost& host, Cockpit& cockpit,
               const WindowRun& run) {
  FaceWindow window(module, host, cockpit, run);
  std::string error;
  if (!window.open(error)) {
    std::fprintf(stderr, "kolvex-sim: %s\n", error.c_str());
    return 2;
  }
  return window.play();
}

// The returned function shares the drawer, so its DC and caches last as long as any copy of the
// function. Each call redraws the face and returns it as RGBA with the background transparent.
decltype(CockpitOptions::compose) face_composer(LoadedModule& module) {
  auto drawer = std::make_shared<FaceDrawer>(static_cast<HMODULE>(module.native_handle()));
  return [drawer](const emulator::PanelHost& host, std::vector<std::uint8_t>& rgba, int& width,
                  int& height, std::string& error) {
    if (!drawer->draw(host, error)) {
      return false;
    }
    drawer->rgba(rgba);
    width = drawer->width();
    height = drawer->height();
    return true;
  };
}

void show_problem(const std::string& message) {
  // Flushes standard output first, so earlier output comes before the error. The message box then
  // waits until the user dismisses it.
  std::fflush(stdout);
  std::fprintf(stderr, "kolvex-sim: %s\n", message.c_str());
  MessageBoxA(nullptr, message.c_str(), "KOL-VEX", MB_OK | MB_ICONERROR);
}

}  // namespace kolvex::emulator
