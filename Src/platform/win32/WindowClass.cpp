#include "platform/win32/WindowClass.h"

#include "platform/Exceptions.h"
#include "platform/win32/MakeWindow.h"
#include "platform/win32/ProcessExit.h"

namespace platform::win32 {

namespace {

// Still the window that was made: a destroyed window's handle may have been
// given to a window of another class since.
bool IsOurs(HWND window, const wchar_t* name) {
  if (!IsWindow(window)) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[64] = {};
  return process == GetCurrentProcessId() && GetClassNameW(window, className, 64) > 0 &&
         lstrcmpiW(className, name) == 0;
}

}  // namespace

WindowClass::WindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background) : name_(name) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.style = style;
  cls.lpfnWndProc = &DefWindowProcW;
  cls.hInstance = ThisModule();
  cls.hCursor = cursor;
  cls.hbrBackground = background;
  cls.lpszClassName = name;
  if (RegisterClassExW(&cls) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw Exception(u"Cannot register the window class: " + SystemErrorText(GetLastError()));
  }
}

WindowClass::~WindowClass() {
  if (ProcessIsEnding()) return;
  {
    std::lock_guard<std::mutex> lock(lock_);
    for (HWND window : windows_) {
      if (IsOurs(window, name_)) SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    }
  }
  // Fails while windows of the class are left; the next load takes the class.
  UnregisterClassW(name_, ThisModule());
}

HWND WindowClass::Make(WNDPROC procedure, DWORD exStyle, const wchar_t* text, DWORD style, int x, int y,
                       int width, int height, HWND parent) {
  HWND window = MakeWindow(exStyle, name_, text, style, x, y, width, height, parent);
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
  std::lock_guard<std::mutex> lock(lock_);
  std::erase_if(windows_, [this](HWND made) { return !IsOurs(made, name_); });
  windows_.push_back(window);
  return window;
}

}  // namespace platform::win32
