#include "platform/win32/MakeWindow.h"

#include "platform/Exceptions.h"

namespace platform::win32 {

HWND MakeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                int width, int height, HWND parent, int id, void* parameter) {
  SetLastError(0);
  HWND window = CreateWindowExW(exStyle, className, text, style, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ThisModule(), parameter);
  if (window != nullptr) return window;
  // A system without a display, or a hook that refuses the window, gives no reason.
  const DWORD code = GetLastError();
  throw Exception(code == 0 ? Text(u"Cannot create the window")
                            : u"Cannot create the window: " + SystemErrorText(code));
}

}  // namespace platform::win32
