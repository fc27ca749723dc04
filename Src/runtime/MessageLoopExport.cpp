// The POSIX stand-in for the host's window-message loop.
#include "platform/Timer.h"
#include "runtime/Tolvane.h"
#include "runtime/ExportFrame.h"

TOLVANE_API void TOLVANE_STDCALL TolvaneProcessMessages(void) try {
  platform::ProcessMessages();
} EXPORT_BOUNDARY
