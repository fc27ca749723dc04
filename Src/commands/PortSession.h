// The port steps around a printer operation of the command exports.
#pragma once

#include <cstdint>

#include "commands/PortLayer.h"
#include "platform/ForcedUnwind.h"

// Asks whether the port is open; when openClose, opens it and asks again;
// runs body; then, whatever happened, also when a step raised, closes the
// port and asks once more when openClose.  The answers are not used: the
// steps only bring the port into the state the operation needs.  A failure
// passes on after the closing step; one raised by the closing step itself
// takes its place.  A thread that the system ends inside a step (a host
// callback) ends there, and calls the host no more.
template <class Body>
void RunInPortSession(bool openClose, Body&& body) {
  int32_t state = 0;
  const auto close = [&] {
    if (!openClose) return;
    DoCmds_ClosePort(state);
    DoCmds_IsPortOpen();
  };
  try {
    DoCmds_IsPortOpen();
    if (openClose) {
      DoCmds_OpenPort(state);
      DoCmds_IsPortOpen();
    }
    body();
  } catch (...) {
    platform::LetForcedUnwindPass();
    close();
    throw;
  }
  close();
}
