// The system's DLLs that the library loads at run time rather than links
// (WinHTTP, the common controls), and the functions looked up in them.
#pragma once

#include "platform/win32/Win32.h"

namespace platform::win32 {

// Loads name, a plain file name such as L"winhttp.dll", from the system
// folder only: never from the program's folder, the current folder or the
// search path, where a DLL of the same name could have been put to be
// loaded in its place.  nullptr on failure, with the system's error code as
// the last error.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Sets fn to the function name of module, as its declared type; false, and
// fn nullptr, when the module has no such function.
template <class Fn>
bool FindFunction(HMODULE module, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return fn != nullptr;
}

}  // namespace platform::win32
