// What the library does when the system loads and unloads it, and when a
// thread of the process ends (the library's DllMain).
#pragma once

namespace platform::win32 {

// The export boundary's terminate handler and message slot: made at load,
// undone at unload (not at the process's exit, when other threads may have
// been killed holding anything).
void StartExportBoundary();
void EndExportBoundary(bool processExits);
// Frees the ending thread's failure message.
void EndThreadOfExportBoundary();

}  // namespace platform::win32
