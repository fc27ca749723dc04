/*
 * Runs the object's work on a std::thread that Start makes once; WaitFor waits on the handle, then
 * joins, as does destruction if nobody has joined.
 */
#include "platform/Thread.h"

#include <mutex>
#include <thread>

namespace platform {

// POSIX has no suspended threads: the system thread is made when it starts.
struct Thread::Native {
  std::mutex control;  // guards started and thread
  bool started = false;
  std::thread thread;
};

Thread::Thread() : handle_(std::make_shared<Waitable>()), native_(std::make_unique<Native>()) {}

Thread::~Thread() {
  bool running;
  {
    std::lock_guard<std::mutex> lock(native_->control);
    running = native_->thread.joinable();
  }
  // Outside the lock, because WaitFor takes the same non-recursive mutex.
  if (running) {
    Terminate();
    WaitFor();
  }
}

void Thread::Start() {
  std::lock_guard<std::mutex> lock(native_->control);
  if (native_->started) return;
  Count();
  try {
    native_->thread = std::thread([this] { Run(); });
  } catch (...) {
    Uncount();
    throw;
  }
  // Still false after a failed creation, so Start can be retried.
  native_->started = true;
}

void Thread::WaitFor() {
  {
    std::lock_guard<std::mutex> lock(native_->control);
    if (!native_->started) return;
  }
  WaitForOne(*handle_, -1);
  std::lock_guard<std::mutex> lock(native_->control);
  // Of several waiters, the first joins; the others find nothing joinable.
  if (native_->thread.joinable()) native_->thread.join();
}

}  // namespace platform
