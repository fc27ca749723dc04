// Prints what the firmware query answers a host.
#pragma once

#include <ostream>
#include <string>

#include "HostLibrary.h"

// Asks the web service at baseUrl for the latest firmware of model through
// Cmds_GetPrtFirmwareLastOutputInfo and prints the result and the five
// outputs.  With no address given it asks nothing and says so.  The library
// must be ready for the query to run.
void ShowFirmwareQuery(const HostLibrary& lib, const std::string& baseUrl, const std::string& model,
                       std::ostream& out);
