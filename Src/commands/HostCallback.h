// The one way the library calls a host callback (port or event).
#pragma once

#include "platform/ForeignCall.h"

namespace host_callback {
// How many host callbacks the library is running on this thread, one inside another.
inline thread_local int t_depth = 0;
}  // namespace host_callback

// True while the calling thread is inside a host callback that the library
// called: what the host does there must not wait for the library's threads,
// which may be waiting for this callback to return.
inline bool InsideHostCallback() { return host_callback::t_depth > 0; }

// Calls the host through call() and returns its answer.  Whatever the
// callback raises, C++ or structured, leaves as an exception here: that is
// the callback's failure, handled by the caller as the callback's.
template <class F>
auto CallHost(F&& call) -> decltype(call()) {
  struct Inside {
    Inside() { ++host_callback::t_depth; }
    ~Inside() { --host_callback::t_depth; }
  } inside;
  return platform::CallForeign(call);
}
