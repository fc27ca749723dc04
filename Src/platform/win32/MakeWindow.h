// Making a native window, with a failure the library can report.
#pragma once

#include "platform/win32/Win32.h"

namespace platform::win32 {

// CreateWindowExW with the library's module as the instance.  Raises
// Exception "Cannot create the window", followed by ": " and the system's
// reason when it gives one, when the system refuses it.
HWND MakeWindow(DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int x, int y,
                int width, int height, HWND parent, int id = 0, void* parameter = nullptr);

}  // namespace platform::win32
