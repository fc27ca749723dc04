// A window class of the library's, made so that nothing of the system's
// windowing points into the library once the library is unloaded.
//
// The system keeps a class that a library registered after the library is
// gone, and a window until its thread destroys it.  So the class itself has
// the system's default procedure, and each window is given the library's
// procedure only once it is made; when the library is unloaded, every window
// of the class still there is handed back to the default procedure, and the
// class is unregistered.  A host's loop that dispatches to such a window
// then never calls into the unloaded image.
#pragma once

#include <mutex>
#include <vector>

#include "platform/win32/Win32.h"

namespace platform::win32 {

class WindowClass {
 public:
  // Registers the class under the library's module, or takes the one that a
  // former load of the library left; raises Exception "Cannot register the
  // window class" with the system's reason when the system refuses it.
  WindowClass(const wchar_t* name, UINT style = 0, HCURSOR cursor = nullptr, HBRUSH background = nullptr);
  // At an unload: hands back the windows, then unregisters the class.  Does
  // nothing while the process ends: its windows go with it, and a thread
  // that the system killed may hold the lock.
  ~WindowClass();
  WindowClass(const WindowClass&) = delete;
  WindowClass& operator=(const WindowClass&) = delete;

  // MakeWindow of this class, whose messages then go to procedure, all but
  // those that the making itself sends.  Raises as MakeWindow does.
  HWND Make(WNDPROC procedure, DWORD exStyle, const wchar_t* text, DWORD style, int x, int y, int width,
            int height, HWND parent);

 private:
  const wchar_t* name_;
  std::mutex lock_;  // guards windows_
  std::vector<HWND> windows_;  // made and perhaps not yet destroyed
};

}  // namespace platform::win32
