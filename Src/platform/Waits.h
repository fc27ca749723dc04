// Waitable objects and waiting for any of several of them.
//
// A Waitable is a manual-reset event: once signalled it stays signalled.
// Handles are shared pointers, so a waiter that copied a handle keeps the
// object alive while its owner frees it, as a duplicated handle does on the
// platform this stands in for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class Waitable;
struct WaitResult;
using WaitHandle = std::shared_ptr<Waitable>;
WaitResult WaitForAny(std::span<const WaitHandle> handles, int32_t timeoutMs);
bool WaitForOne(const Waitable& waitable, int32_t timeoutMs);

class Waitable {
 public:
  Waitable();
  ~Waitable();
  Waitable(const Waitable&) = delete;
  Waitable& operator=(const Waitable&) = delete;

  // Signals it for good: every present and later wait on it returns.
  void Signal();
  bool IsSignalled() const;

 private:
  friend WaitResult WaitForAny(std::span<const WaitHandle> handles, int32_t timeoutMs);
  friend bool WaitForOne(const Waitable& waitable, int32_t timeoutMs);

  // The system's object: on POSIX a flag under the lock that all waits
  // share, on Windows a manual-reset event.
  struct Native;
  std::unique_ptr<Native> native_;
};

// The most handles one wait accepts, as in the platform call it stands in for.
constexpr size_t kMaximumWaitObjects = 64;

struct WaitResult {
  enum Kind { Signalled, TimedOut, Failed };
  Kind kind;
  size_t index;  // for Signalled: the lowest index of a signalled handle
};

// Waits until any one of handles is signalled, at most timeoutMs
// milliseconds (a negative time-out waits without limit).  Fails at once,
// without waiting, for no handles, for more than kMaximumWaitObjects, or
// when a handle is nil.
WaitResult WaitForAny(std::span<const WaitHandle> handles, int32_t timeoutMs);

// Waits for one object: true once it is signalled, false after timeoutMs
// (a negative time-out waits without limit).
bool WaitForOne(const Waitable& waitable, int32_t timeoutMs);

}  // namespace platform
