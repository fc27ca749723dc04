// Prints what the command exports and the name transforms answer a host.
#pragma once

#include <ostream>
#include <string>

#include "HostLibrary.h"

// For a started library whose port leads to a printer (the simulator): the
// command texts for the host to send, the name transforms of printer, and
// the printer operations the library runs itself (they talk to the printer,
// so call this after anything that counts the printer's calls).
void ShowCommandExports(const HostLibrary& lib, const std::string& printer, std::ostream& out);
