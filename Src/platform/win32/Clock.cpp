/*
 * Gives the system's millisecond tick count and a sleep that returns at once for zero or less.
 */
#include "platform/Clock.h"

#include "platform/win32/Win32.h"

namespace platform {

// Wraps to 0 after about 49.7 days; unsigned subtraction still gives the right difference across
// one wrap.
uint32_t TickCount() { return GetTickCount(); }

void Sleep(int32_t milliseconds) {
  // Without the check, -1 would become INFINITE in the cast.
  if (milliseconds > 0) ::Sleep(static_cast<DWORD>(milliseconds));
}

}  // namespace platform
