// The library's entry point.  Nothing of the library's own state is made
// here (CmdsInit makes it): only what lets a failure leave an export for
// every kind of host.
#include "platform/win32/LibraryModule.h"
#include "platform/win32/Win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      platform::win32::StartExportBoundary();
      break;
    case DLL_THREAD_DETACH:
      platform::win32::EndThreadOfExportBoundary();
      break;
    case DLL_PROCESS_DETACH:
      // reserved is not nil when the process exits.
      platform::win32::EndExportBoundary(reserved != nullptr);
      break;
    default:
      break;
  }
  return TRUE;
}
