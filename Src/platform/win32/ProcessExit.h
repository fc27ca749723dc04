// Whether the process is ending, for code that runs when the library is
// detached: at the process's end the system has already killed every other
// thread, wherever it was, so that an event it was to signal never comes and
// a lock it held is never released.
#pragma once

namespace platform::win32 {

// True once the process has begun to end and detaches its libraries; false
// before, and during a plain unload of the library.
bool ProcessIsEnding();

}  // namespace platform::win32
