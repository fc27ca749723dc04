// The one way the library calls a host callback (port or event).
#pragma once

#include "platform/ForeignCall.h"

// Calls the host through call() and returns its answer.  Whatever the
// callback raises, C++ or structured, leaves as an exception here: that is
// the callback's failure, handled by the caller as the callback's.
template <class F>
auto CallHost(F&& call) -> decltype(call()) {
  return platform::CallForeign(call);
}
