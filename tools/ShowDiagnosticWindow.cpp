#include "ShowDiagnosticWindow.h"

#include <exception>
#include <string>

void ShowDiagnosticWindow(const HostLibrary& lib, std::ostream& out) {
  const HostText name = HOST_TEXT("UltPrinter");
  // Everything so far is shown before the window blocks until it is closed.
  out << "Diagnostic window (Cmds_ShowForm \"UltPrinter\"): " << std::flush;
  try {
    const TolvaneBool shown = TOLVANE_FN(lib, Cmds_ShowForm)(name.c_str());
    out << (shown ? "shown and closed" : "no such window") << "\n";
  } catch (const std::exception& e) {
    out << "failed: " << e.what() << "\n";
  }
}
