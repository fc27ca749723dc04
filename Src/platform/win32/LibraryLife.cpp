#include "platform/LibraryLife.h"

namespace platform {

// Each thread of the library holds its own reference on the DLL while it
// runs (win32/Thread.cpp), which is what the hold is for elsewhere: a hold of
// the library's own would be dropped inside CmdsUnInit, and if the host had
// unloaded the DLL before, the code that CmdsUnInit returns to would go with
// it.
void HoldLibraryLoaded() {}
void ReleaseLibraryHold() {}

// Windows makes no process by forking.
bool IsLoadingProcess() { return true; }

}  // namespace platform
