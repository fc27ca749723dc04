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
  // The last step that touches the object: a waiter may free it as soon as
  // the end is signalled, so the event is kept alive by a copy of its own.
  const WaitHandle ended = handle_;
  ended->Signal();
}

}  // namespace platform
