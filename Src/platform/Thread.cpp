// What every side's thread shares; each side makes and waits for the system
// thread in its own Thread.cpp.
#include "platform/Thread.h"

namespace platform {

void Thread::Terminate() { terminated_.store(true); }

void Thread::Run() {
  try {
    Execute();
  } catch (...) {
  }
  handle_->Signal();
}

}  // namespace platform
