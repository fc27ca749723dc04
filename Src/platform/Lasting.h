// A global that the library's threads may still use while the process ends.
//
// A host may end its process (exit, a return from main) without CmdsUnInit,
// its library threads still running, also inside one of its callbacks.  The
// process's finalisation then runs beside those threads: a global that it
// destroyed would be used after its end (a text read after it was freed, the
// shared memory of a named mutex unmapped while a thread owns the mutex, so
// that the system can no longer mark it abandoned when that thread dies).
//
// A Lasting global is destroyed by finalisation only when no thread of the
// library runs (Thread::AnyRunning) and this is the process that loaded the
// library; otherwise it stays as it is, and the process's end reclaims its
// memory.  In a child that fork made, the parent's threads are gone but their
// marks are not (a waiter counted in a condition variable, a handle on a
// machine-wide object shared with the parent), so nothing is destroyed there.
// An unload of the library finalises it too, but the library stays loaded
// while it is started, so its threads have ended by then and what it holds
// is released.
#pragma once

#include <utility>

#include "platform/LibraryLife.h"
#include "platform/Thread.h"

namespace platform {

template <class T>
class Lasting {
 public:
  template <class... Args>
  explicit Lasting(Args&&... args) : value_(std::forward<Args>(args)...) {}
  ~Lasting() {
    if (IsLoadingProcess() && !Thread::AnyRunning()) value_.~T();
  }
  Lasting(const Lasting&) = delete;
  Lasting& operator=(const Lasting&) = delete;

  // Constant expressions, so that a reference bound to the value at
  // namespace scope is bound before any code runs.
  constexpr T& operator*() { return value_; }
  constexpr const T& operator*() const { return value_; }
  constexpr T* operator->() { return &value_; }
  constexpr const T* operator->() const { return &value_; }

 private:
  // A union member is never destroyed on its own: only the destructor above
  // decides.
  union {
    T value_;
  };
};

}  // namespace platform
