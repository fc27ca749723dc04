// Looking at native windows on Windows as a user sees them, and using them
// as a user does, for the window tests (WindowDriver.h): the windows of the
// calling thread, the controls in a window with their places and texts, the
// rows and columns of a list view.  Everything runs on the thread that owns
// the windows, from the steps that the window's modal loop runs.
#pragma once

#include <winsock2.h>  // before windows.h, as the other test headers include it
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace native {

inline std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

inline std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
  return text;
}

inline std::string TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

inline std::string ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return Utf8(name);
}

struct FoundWindows {
  HWND except;
  std::vector<HWND> windows;

  static BOOL CALLBACK Visit(HWND window, LPARAM data) {
    auto& found = *reinterpret_cast<FoundWindows*>(data);
    if (window != found.except && IsWindowVisible(window)) found.windows.push_back(window);
    return TRUE;
  }
};

// The visible top-level windows of the calling thread, but the one given.
inline std::vector<HWND> ThreadWindows(HWND except = nullptr) {
  FoundWindows found{except, {}};
  EnumThreadWindows(GetCurrentThreadId(), &FoundWindows::Visit, reinterpret_cast<LPARAM>(&found));
  return found.windows;
}

// A control of a window: its class, its place in the window's client area
// and its text.
struct Control {
  HWND window;
  std::string cls;
  int x, y, width, height;
  std::string text;
};

struct FoundControls {
  HWND parent;
  std::vector<Control> controls;

  static BOOL CALLBACK Visit(HWND child, LPARAM data) {
    auto& found = *reinterpret_cast<FoundControls*>(data);
    if (GetParent(child) != found.parent) return TRUE;  // a control's own parts
    RECT box;
    GetWindowRect(child, &box);
    MapWindowPoints(nullptr, found.parent, reinterpret_cast<POINT*>(&box), 2);
    found.controls.push_back(Control{child, ClassOf(child), static_cast<int>(box.left), static_cast<int>(box.top),
                                     static_cast<int>(box.right - box.left), static_cast<int>(box.bottom - box.top),
                                     TextOf(child)});
    return TRUE;
  }
};

inline std::vector<Control> ControlsOf(HWND window) {
  FoundControls found{window, {}};
  EnumChildWindows(window, &FoundControls::Visit, reinterpret_cast<LPARAM>(&found));
  return found.controls;
}

// The controls of class cls by their place: their texts.
inline std::map<std::pair<int, int>, std::string> TextsByPlace(HWND window, const std::string& cls) {
  std::map<std::pair<int, int>, std::string> texts;
  for (const Control& c : ControlsOf(window)) {
    if (c.cls == cls) texts[{c.x, c.y}] = c.text;
  }
  return texts;
}

inline HWND ControlAt(HWND window, const std::string& cls, int x, int y) {
  for (const Control& c : ControlsOf(window)) {
    if (c.cls == cls && c.x == x && c.y == y) return c.window;
  }
  return nullptr;
}

inline HWND FirstControl(HWND window, const std::string& cls) {
  for (const Control& c : ControlsOf(window)) {
    if (c.cls == cls) return c.window;
  }
  return nullptr;
}

// What a list view in report mode shows.
struct ListView {
  HWND window;

  int Rows() const { return static_cast<int>(SendMessageW(window, LVM_GETITEMCOUNT, 0, 0)); }
  HWND Header() const { return reinterpret_cast<HWND>(SendMessageW(window, LVM_GETHEADER, 0, 0)); }
  int Columns() const { return static_cast<int>(SendMessageW(Header(), HDM_GETITEMCOUNT, 0, 0)); }
  bool HeaderShown() const { return (GetWindowLongPtrW(window, GWL_STYLE) & LVS_NOCOLUMNHEADER) == 0; }

  std::string Heading(int col) const {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    return TextBy(LVM_GETCOLUMNW, col, column);
  }
  int Width(int col) const { return static_cast<int>(SendMessageW(window, LVM_GETCOLUMNWIDTH, col, 0)); }
  std::string Cell(int row, int col) const {
    LVITEMW item{};
    item.iSubItem = col;
    return TextBy(LVM_GETITEMTEXTW, row, item);
  }

  std::vector<std::string> Row(int row) const {
    return EachColumn([&](int c) { return Cell(row, c); });
  }
  std::vector<std::string> Headings() const {
    return EachColumn([&](int c) { return Heading(c); });
  }
  std::vector<int> Widths() const {
    return EachColumn([&](int c) { return Width(c); });
  }

 private:
  // The text that message asks for into item, a column's or a cell's.
  template <class Item>
  std::string TextBy(UINT message, int index, Item item) const {
    wchar_t text[1024] = {};
    item.pszText = text;
    item.cchTextMax = 1024;
    SendMessageW(window, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return Utf8(text);
  }
  template <class Of>
  std::vector<std::invoke_result_t<Of, int>> EachColumn(Of of) const {
    std::vector<std::invoke_result_t<Of, int>> values;
    for (int c = 0; c < Columns(); ++c) values.push_back(of(c));
    return values;
  }
};

// Types text into an edit box, as a user replaces what it holds.
inline void Type(HWND edit, const std::string& text) { SetWindowTextW(edit, Wide(text).c_str()); }

// Clicks a button, as the mouse does.
inline void Click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

// Clicks a window's close box.
inline void CloseBox(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

// A plain window of the host's own, shown for the life of the object.
class HostWindow {
 public:
  HostWindow() {
    window_ = CreateWindowExW(0, L"STATIC", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  }
  ~HostWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

}  // namespace native
