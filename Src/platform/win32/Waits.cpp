/*
 * Waits on system events, one at a time or several together. The events are manual-reset and
 * nothing here resets them, so once Signal has run, later waits on that event succeed at once.
 */
#include "platform/Waits.h"

#include <system_error>

#include "platform/win32/Win32.h"

namespace platform {

struct Waitable::Native {
  HANDLE event;
};

namespace {

// Any negative timeout means no limit; 0 tests the state and returns immediately.
DWORD TimeoutOf(int32_t timeoutMs) { return timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs); }

}  // namespace

Waitable::Waitable() {
  const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset, not signalled
  if (event == nullptr) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateEventW");
  }
  // Reached only with a valid event, so the destructor has a real handle to close.
  native_ = std::make_unique<Native>(Native{event});
}

Waitable::~Waitable() { CloseHandle(native_->event); }

void Waitable::Signal() { SetEvent(native_->event); }

bool Waitable::IsSignalled() const { return WaitForSingleObject(native_->event, 0) == WAIT_OBJECT_0; }

WaitResult WaitForAny(std::span<const WaitHandle> handles, int32_t timeoutMs) {
  // The upper bound also keeps the loop below inside the events array.
  if (handles.empty() || handles.size() > kMaximumWaitObjects) return {WaitResult::Failed, 0};
  HANDLE events[kMaximumWaitObjects];
  for (size_t i = 0; i < handles.size(); ++i) {
    // One null entry fails the whole call before any waiting starts.
    if (!handles[i]) return {WaitResult::Failed, 0};
    events[i] = handles[i]->native_->event;
  }
  // The system gives the lowest index of the signalled objects.
  const DWORD result =
      WaitForMultipleObjects(static_cast<DWORD>(handles.size()), events, FALSE, TimeoutOf(timeoutMs));
  if (result == WAIT_TIMEOUT) return {WaitResult::TimedOut, 0};
  // If the second of three events is signalled, the result is WAIT_OBJECT_0 + 1 and index 1 is
  // returned.
  if (result < WAIT_OBJECT_0 + handles.size()) return {WaitResult::Signalled, result - WAIT_OBJECT_0};
  return {WaitResult::Failed, 0};
}

bool WaitForOne(const Waitable& waitable, int32_t timeoutMs) {
  return WaitForSingleObject(waitable.native_->event, TimeoutOf(timeoutMs)) == WAIT_OBJECT_0;
}

}  // namespace platform
