#include "platform/win32/SystemLibrary.h"

#include <string>

namespace platform::win32 {

namespace {

// The search flags are known where AddDllDirectory is: from Windows 8, and on
// Windows 7 and Vista with their update for it (KB2533623).
bool KnowsSearchFlags() {
  static const bool known = [] {
    void (*addDllDirectory)() = nullptr;
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel != nullptr && FindFunction(kernel, "AddDllDirectory", addDllDirectory);
  }();
  return known;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* name) {
  if (KnowsSearchFlags()) return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Without the flags: the full path in the system folder, whose own
  // folder is then searched first for what the DLL itself loads.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace platform::win32
