// Another client of an X display: what it sees on the screen, and what a
// window manager does when the user closes a window.  It talks over a
// connection of its own, so it sees a window only as far as the window's
// owner has sent its requests to the server.
#pragma once

#include <string>
#include <vector>

// The names (WM_NAME, empty when unset) of the top-level windows that are
// mapped on display (":N") now, in stacking order from the bottom; a display
// that cannot be reached gives the one name "(no connection)".
std::vector<std::string> MappedWindowNames(const std::string& display);

// Asks every mapped top-level window named name to close, as a window
// manager does when the user clicks its close box (a WM_DELETE_WINDOW
// message); answers how many were asked.
int AskToClose(const std::string& display, const std::string& name);
