// The POSIX stand-in for the host's window-message loop.
#include "platform/Timer.h"
#include "runtime/Tolvane.h"

TOLVANE_API void TOLVANE_STDCALL TolvaneProcessMessages(void) { platform::ProcessMessages(); }
