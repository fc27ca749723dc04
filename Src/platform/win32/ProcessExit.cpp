#include "platform/win32/ProcessExit.h"

#include "platform/win32/Win32.h"

namespace platform::win32 {

bool ProcessIsEnding() {
  // The system's loader knows, and tells through ntdll whoever asks, so the
  // library needs no notification of its own.  Looked up at each call: a
  // static made on first use has a guard that a killed thread could hold.
  using Query = BOOLEAN(NTAPI*)();
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return false;
  const auto query =
      reinterpret_cast<Query>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlDllShutdownInProgress")));
  return query != nullptr && query() != 0;
}

}  // namespace platform::win32
