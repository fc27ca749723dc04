// Calling into code that is not the library's own: the host's callbacks.
//
// A host callback may fail in a way the library's C++ cannot see: a Delphi,
// .NET or MSVC host raises a structured exception on Windows.  Every call of
// a host callback goes through CallForeign, so such a failure becomes a
// platform::Exception at the call, and the library's own clean-up and
// handlers run as for any failure of its own.
#pragma once

#include <type_traits>
#include <utility>

namespace platform {

// Runs call(context) inside a frame of the library's own.  On Windows a
// structured exception raised inside it (and not handled inside it) ends the
// call: the frames of the callee are unwound, and CallForeign throws
// platform::Exception whose message names the exception (the text carried
// by the library's own structured exception, else "External exception "
// and its code in eight hexadecimal digits).  A C++ exception passes as it
// is.  Elsewhere it only calls.
void CallForeign(void (*call)(void* context), void* context);

// The same for any callable; returns its result.
template <class F>
auto CallForeign(F&& f) -> decltype(f()) {
  using R = decltype(f());
  if constexpr (std::is_void_v<R>) {
    CallForeign([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &f);
  } else {
    struct Slot {
      std::remove_reference_t<F>* f;
      R result;
    } slot{&f, R()};
    CallForeign([](void* p) {
      auto* s = static_cast<Slot*>(p);
      s->result = (*s->f)();
    }, &slot);
    return slot.result;
  }
}

}  // namespace platform
