// Dispatching one message of the calling thread the way the library's loops
// do: ProcessMessages, and the modal loop of a form.
#pragma once

#include "platform/win32/Win32.h"

namespace platform::win32 {

// Dispatches message: through the keyboard handling of dialog when it is a
// window's and the message is for it or its controls, and as usual
// otherwise.  A failure raised by a timer tick that it ran leaves this
// function as raised; the system's dispatch never sees it.
void DispatchThreadMessage(const MSG& message, HWND dialog = nullptr);

}  // namespace platform::win32
