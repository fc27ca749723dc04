// Opens the library's diagnostic window as a host does, for the sample host.
#pragma once

#include <ostream>

#include "HostLibrary.h"

// Shows the "UltPrinter" window (the catalogue's printers) through
// Cmds_ShowForm and returns once the user has closed it; then prints what
// the export answered, or the message of the exception it raised (no
// display, for one).  Blocks while the window is open: call it only when the
// user asked for the window.
void ShowDiagnosticWindow(const HostLibrary& lib, std::ostream& out);
