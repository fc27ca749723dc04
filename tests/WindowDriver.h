// How the display tests see a window that the library shows, use it and
// close it, the same on both systems: on Windows a native window of the
// calling thread, looked at through NativeWindows.h; on POSIX a window of the
// toolkit, which the test program shares with the library's view module,
// and the display itself, looked at through a connection of the test's own
// (DisplayClient.h).  Everything runs on the thread that shows the window,
// from the steps that its modal loop runs (WindowSteps).
#pragma once

#if defined(_WIN32)
#include "NativeWindows.h"
#else
#include <link.h>

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Window.H>

#include <optional>

#include "DisplayClient.h"
#include "XvfbServer.h"
#endif

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"

// A place in a window's client area, and the texts of controls by their place.
using Place = std::pair<int, int>;
using TextsByPlace = std::map<Place, std::string>;

// What the grid of a window shows.
struct GridSeen {
  bool headerShown = false;  // the header row, above the rows
  int rows = 0;              // below the header row
  int columns = 0;           // beside the row header, where the view has one
  std::vector<int> widths;   // of every column, the row header's first
  // The headings and the rows' texts, where the view lets another program
  // read them (WindowDriver::kReadsTexts); empty elsewhere.
  std::vector<std::string> headings;
  std::vector<std::vector<std::string>> cells;
};

class WindowDriver {
 public:
#if defined(_WIN32)
  using Window = HWND;
  // A list view holds its texts, and shows the grid's fixed column as its
  // first column.
  static constexpr bool kReadsTexts = true;
  static constexpr int kRowHeaderColumns = 0;
#else
  using Window = Fl_Window*;
  // The toolkit's table draws the texts from the library's grid, out of the
  // test's reach, and shows the grid's fixed column as its row header.
  static constexpr bool kReadsTexts = false;
  static constexpr int kRowHeaderColumns = 1;
#endif

  // What a user sees of a window while it is open.
  struct Seen {
    Window window{};
    std::string caption;
    int x = 0, y = 0, width = 0, height = 0;  // its frame, on the screen
    int clientWidth = 0, clientHeight = 0;
    bool hostTakesInput = true;
    TextsByPlace edits, buttons;
    GridSeen grid;
  };

  // The one window that the library shows, once it is on the screen (on
  // POSIX once the display's server has mapped it); nullptr until then.
  Window Shown() const;

  // The captions of the windows on the screen now, but the host's own: on
  // POSIX as another client of the display sees them, so a window that is
  // gone only in requests the toolkit has not sent yet is still there.
  std::vector<std::string> Captions() const;

  // Whether window is gone: destroyed on Windows; on POSIX the toolkit keeps
  // nothing of a window it no longer shows, and shows none at all.
  static bool Gone(Window window);

  // Whether the host takes the user's input: on Windows its window is
  // enabled; on POSIX, where the host shows none, no modal window of the
  // toolkit holds the input.
  bool HostTakesInput() const;

  // The screen's width and height.
  static std::pair<int, int> ScreenSize();

  // What a user sees of window now.
  Seen Look(Window window) const;

  // Replaces the text of the edit box at place, as a user types it.
  static void Type(Window window, Place place, const std::string& text);

  // Clicks the button with that caption.
  static void Click(Window window, const std::string& caption);

  // Asks window to close as the user does on its close box; false when it
  // could not be asked yet (the step tries again).
  static bool CloseAsTheUser(Window window);

#if defined(_WIN32)
  // The host's own window, over which the library's is modal.
  HWND Host() const { return host_.Get(); }
#endif

 private:
#if defined(_WIN32)
  // A host shows a window of its own, over which the library's is modal.
  native::HostWindow host_;
#endif
};

// Runs step every 50 ms on the calling thread, from the modal loop of the
// window it shows, until step answers true or 10 seconds have passed; then
// it closes whatever is still open, and TimedOut() says so.  Made before the
// window is shown; its end stops it.
class WindowSteps;

// The module that shows the library's windows and stays loaded once the
// first window has brought it along, as a handle that stays the same while
// it is loaded: the common controls on Windows, the view module on POSIX;
// nullptr while it is not loaded.
const void* ViewModule();

// The display of the window tests, as DISPLAY for the life of the object.
// On POSIX one Xvfb of the test program's own serves every test: the toolkit
// keeps its connection until the program ends and cannot open another one.
// On Windows it is the test run's, with which Wine started.
class TestDisplay {
 public:
#if defined(_WIN32)
  bool Started() const { return true; }
#else
  TestDisplay() {
    if (Started()) display_.emplace("DISPLAY", Xvfb().Display());
  }
  bool Started() const { return Xvfb().Started(); }

 private:
  static XvfbServer& Xvfb() {
    static XvfbServer xvfb;
    return xvfb;
  }
  std::optional<ScopedEnv> display_;
#endif
};

#if defined(_WIN32)

inline WindowDriver::Window WindowDriver::Shown() const {
  const std::vector<HWND> shown = native::ThreadWindows(host_.Get());
  return shown.size() == 1 ? shown[0] : nullptr;
}

inline std::vector<std::string> WindowDriver::Captions() const {
  std::vector<std::string> captions;
  for (HWND window : native::ThreadWindows(host_.Get())) captions.push_back(native::TextOf(window));
  return captions;
}

inline bool WindowDriver::Gone(Window window) { return !IsWindow(window); }

inline bool WindowDriver::HostTakesInput() const { return IsWindowEnabled(host_.Get()) != 0; }

inline std::pair<int, int> WindowDriver::ScreenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

inline WindowDriver::Seen WindowDriver::Look(Window window) const {
  Seen seen;
  seen.window = window;
  seen.caption = native::TextOf(window);
  RECT frame{}, client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  seen.x = frame.left, seen.y = frame.top;
  seen.width = frame.right - frame.left, seen.height = frame.bottom - frame.top;
  seen.clientWidth = client.right, seen.clientHeight = client.bottom;
  seen.hostTakesInput = HostTakesInput();
  seen.edits = native::TextsByPlace(window, "Edit");
  seen.buttons = native::TextsByPlace(window, "Button");
  const native::ListView grid{native::FirstControl(window, "SysListView32")};
  seen.grid.headerShown = grid.HeaderShown();
  seen.grid.rows = grid.Rows();
  seen.grid.columns = grid.Columns();
  seen.grid.widths = grid.Widths();
  seen.grid.headings = grid.Headings();
  for (int row = 0; row < seen.grid.rows; ++row) seen.grid.cells.push_back(grid.Row(row));
  return seen;
}

inline void WindowDriver::Type(Window window, Place place, const std::string& text) {
  native::Type(native::ControlAt(window, "Edit", place.first, place.second), text);
}

inline void WindowDriver::Click(Window window, const std::string& caption) {
  for (const native::Control& c : native::ControlsOf(window)) {
    if (c.cls == "Button" && c.text == caption) native::Click(c.window);
  }
}

inline bool WindowDriver::CloseAsTheUser(Window window) {
  native::CloseBox(window);
  return true;
}

inline const void* ViewModule() { return GetModuleHandleW(L"comctl32.dll"); }

class WindowSteps {
 public:
  explicit WindowSteps(std::function<bool()> step) : step_(std::move(step)) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, &WindowSteps::Tick);
  }
  ~WindowSteps() {
    Stop();
    current_ = nullptr;
  }
  WindowSteps(const WindowSteps&) = delete;
  WindowSteps& operator=(const WindowSteps&) = delete;

  bool TimedOut() const { return timedOut_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    WindowSteps* self = current_;
    if (self == nullptr || self->timer_ == 0) return;
    if (++self->ticks_ > 200) {
      self->timedOut_ = true;
      self->Stop();
      // Whatever is still open, closed as the user would.
      for (HWND window : native::ThreadWindows()) native::CloseBox(window);
      return;
    }
    if (self->step_()) self->Stop();
  }
  void Stop() {
    if (timer_ != 0) KillTimer(nullptr, timer_);
    timer_ = 0;
  }

  // A thread timer's procedure gets no data of its own.
  static inline WindowSteps* current_ = nullptr;
  std::function<bool()> step_;
  UINT_PTR timer_ = 0;
  int ticks_ = 0;
  bool timedOut_ = false;
};

#else

namespace window_driver {

// Calls visit for each widget in group and in the groups it holds, but
// not for a table's own parts.
template <class Visit>
void ForEachWidget(Fl_Group& group, Visit visit) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    visit(child);
    auto* inner = dynamic_cast<Fl_Group*>(child);
    if (inner != nullptr && dynamic_cast<Fl_Table*>(child) == nullptr) ForEachWidget(*inner, visit);
  }
}

inline std::string DisplayName() {
  const char* display = getenv("DISPLAY");
  return display != nullptr ? display : "";
}

inline std::string LabelOf(const Fl_Widget& widget) { return widget.label() != nullptr ? widget.label() : ""; }

inline void HideEveryWindow() {
  while (Fl::first_window() != nullptr) Fl::first_window()->hide();
}

}  // namespace window_driver

inline WindowDriver::Window WindowDriver::Shown() const {
  Fl_Window* window = Fl::first_window();
  if (window == nullptr || Fl::next_window(window) != nullptr || !window->shown() || !window->visible()) {
    return nullptr;
  }
  // On the screen once the server has mapped it: the toolkit's own flags
  // say so as soon as it has asked for that.
  for (const std::string& caption : Captions()) {
    if (caption == window_driver::LabelOf(*window)) return window;
  }
  return nullptr;
}

inline std::vector<std::string> WindowDriver::Captions() const {
  return MappedWindowNames(window_driver::DisplayName());
}

inline bool WindowDriver::Gone(Window) { return Fl::first_window() == nullptr; }

inline bool WindowDriver::HostTakesInput() const { return Fl::modal() == nullptr; }

inline std::pair<int, int> WindowDriver::ScreenSize() {
  return {XvfbServer::kScreenWidth, XvfbServer::kScreenHeight};
}

inline WindowDriver::Seen WindowDriver::Look(Window window) const {
  Seen seen;
  seen.window = window;
  seen.caption = window_driver::LabelOf(*window);
  // No window manager: the window has no frame of its own.
  seen.x = window->x(), seen.y = window->y(), seen.width = window->w(), seen.height = window->h();
  seen.clientWidth = window->w(), seen.clientHeight = window->h();
  seen.hostTakesInput = HostTakesInput();
  window_driver::ForEachWidget(*window, [&](Fl_Widget* widget) {
    const Place at = {widget->x(), widget->y()};
    if (auto* input = dynamic_cast<Fl_Input*>(widget)) seen.edits[at] = input->value();
    if (dynamic_cast<Fl_Button*>(widget) != nullptr) seen.buttons[at] = window_driver::LabelOf(*widget);
    if (auto* table = dynamic_cast<Fl_Table*>(widget)) {
      seen.grid.headerShown = table->col_header() != 0;
      seen.grid.rows = table->rows();
      seen.grid.columns = table->cols();
      if (table->row_header() != 0) seen.grid.widths.push_back(table->row_header_width());
      for (int c = 0; c < table->cols(); ++c) seen.grid.widths.push_back(table->col_width(c));
    }
  });
  return seen;
}

inline void WindowDriver::Type(Window window, Place place, const std::string& text) {
  window_driver::ForEachWidget(*window, [&](Fl_Widget* widget) {
    auto* input = dynamic_cast<Fl_Input*>(widget);
    if (input != nullptr && Place{widget->x(), widget->y()} == place) input->value(text.c_str());
  });
}

inline void WindowDriver::Click(Window window, const std::string& caption) {
  window_driver::ForEachWidget(*window, [&](Fl_Widget* widget) {
    if (dynamic_cast<Fl_Button*>(widget) != nullptr && window_driver::LabelOf(*widget) == caption) {
      widget->do_callback();
    }
  });
}

// Through the window manager's request, which the toolkit gets from the
// display's server.
inline bool WindowDriver::CloseAsTheUser(Window window) {
  return AskToClose(window_driver::DisplayName(), window_driver::LabelOf(*window)) > 0;
}

// Its load address stands for its handle.
inline const void* ViewModule() {
  const void* base = nullptr;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name != "libtolvane_view.so") return 0;
        *static_cast<const void**>(data) = reinterpret_cast<const void*>(info->dlpi_addr);
        return 1;
      },
      &base);
  return base;
}

class WindowSteps {
 public:
  explicit WindowSteps(std::function<bool()> step) : step_(std::move(step)) { Fl::add_timeout(0.05, &Tick, this); }
  ~WindowSteps() { Fl::remove_timeout(&Tick, this); }
  WindowSteps(const WindowSteps&) = delete;
  WindowSteps& operator=(const WindowSteps&) = delete;

  bool TimedOut() const { return timedOut_; }

 private:
  static void Tick(void* data) {
    auto& self = *static_cast<WindowSteps*>(data);
    if (++self.ticks_ > 200) {
      self.timedOut_ = true;
      window_driver::HideEveryWindow();
      return;
    }
    if (!self.step_()) Fl::repeat_timeout(0.05, &Tick, data);
  }

  std::function<bool()> step_;
  int ticks_ = 0;
  bool timedOut_ = false;
};

#endif
