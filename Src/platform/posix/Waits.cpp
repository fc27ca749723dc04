#include "platform/Waits.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "platform/Lasting.h"

namespace platform {

namespace {

// One lock and one notice for all waitables: a wait for several objects then
// needs no registration on each of them, and signals are rare.  The notice
// is never destroyed under a thread of the library: destroying a condition
// variable waits for its waiters, which in a forked child are the parent's
// and never come, and at an exit without CmdsUnInit still wait.
std::mutex g_lock;
Lasting<std::condition_variable> g_signalled;

using Clock = std::chrono::steady_clock;

std::optional<Clock::time_point> DeadlineOf(int32_t timeoutMs) {
  if (timeoutMs < 0) return std::nullopt;
  return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// Waits under lock until found() gives an answer or the deadline passes.
template <class Found>
bool WaitUntil(std::unique_lock<std::mutex>& lock, std::optional<Clock::time_point> deadline,
               Found found) {
  while (!found()) {
    if (!deadline) {
      g_signalled->wait(lock);
    } else if (g_signalled->wait_until(lock, *deadline) == std::cv_status::timeout) {
      return found();
    }
  }
  return true;
}

}  // namespace

struct Waitable::Native {
  bool signalled = false;  // guarded by g_lock
};

Waitable::Waitable() : native_(std::make_unique<Native>()) {}

Waitable::~Waitable() = default;

void Waitable::Signal() {
  {
    std::lock_guard<std::mutex> lock(g_lock);
    native_->signalled = true;
  }
  g_signalled->notify_all();
}

bool Waitable::IsSignalled() const {
  std::lock_guard<std::mutex> lock(g_lock);
  return native_->signalled;
}

WaitResult WaitForAny(std::span<const WaitHandle> handles, int32_t timeoutMs) {
  if (handles.empty() || handles.size() > kMaximumWaitObjects) return {WaitResult::Failed, 0};
  for (const WaitHandle& handle : handles) {
    if (!handle) return {WaitResult::Failed, 0};
  }
  const auto deadline = DeadlineOf(timeoutMs);
  std::unique_lock<std::mutex> lock(g_lock);
  size_t index = 0;
  const auto anySignalled = [&] {
    for (index = 0; index < handles.size(); ++index) {
      if (handles[index]->native_->signalled) return true;
    }
    return false;
  };
  if (!WaitUntil(lock, deadline, anySignalled)) return {WaitResult::TimedOut, 0};
  return {WaitResult::Signalled, index};
}

bool WaitForOne(const Waitable& waitable, int32_t timeoutMs) {
  const auto deadline = DeadlineOf(timeoutMs);
  std::unique_lock<std::mutex> lock(g_lock);
  return WaitUntil(lock, deadline, [&] { return waitable.native_->signalled; });
}

}  // namespace platform
