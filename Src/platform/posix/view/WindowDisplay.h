// The connection to the display on which the library's windows appear.
#pragma once

namespace platform {

// Makes sure the window toolkit has a display connection: opens the display
// that DISPLAY names, once, and keeps it for the life of the process, as the
// view module itself stays (a toolkit that has closed its display cannot
// open one again).  A connection the toolkit already has (opened for an
// earlier window, also one of an earlier load of the library, or by a host
// that uses the toolkit too) serves as it is.  Raises
// Exception "Cannot open display \"<name>\"" (the name as DISPLAY gives it,
// empty when unset) when there is none; nothing is left open then.
void OpenWindowDisplay();

// Hands every request waiting in the connection to the display server and
// waits until the server has handled them, so that what the toolkit last
// did to a window (taking it off the screen, above all) shows now and not
// with the next window.  Does nothing without a connection.
void SyncWindowDisplay();

}  // namespace platform
