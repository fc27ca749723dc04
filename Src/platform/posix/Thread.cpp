#include "platform/Thread.h"

namespace platform {

Thread::Thread() : handle_(std::make_shared<Waitable>()) {}

Thread::~Thread() {
  bool running;
  {
    std::lock_guard<std::mutex> lock(control_);
    running = thread_.joinable();
  }
  if (running) {
    Terminate();
    WaitFor();
  }
}

void Thread::Start() {
  std::lock_guard<std::mutex> lock(control_);
  if (started_) return;
  thread_ = std::thread([this] { Run(); });
  started_ = true;
}

void Thread::Terminate() { terminated_.store(true); }

void Thread::WaitFor() {
  {
    std::lock_guard<std::mutex> lock(control_);
    if (!started_) return;
  }
  WaitForOne(*handle_, -1);
  std::lock_guard<std::mutex> lock(control_);
  if (thread_.joinable()) thread_.join();
}

void Thread::Run() {
  try {
    Execute();
  } catch (...) {
  }
  handle_->Signal();
}

}  // namespace platform
