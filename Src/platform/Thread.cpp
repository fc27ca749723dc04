// What every side's thread shares; each side makes and waits for the system
// thread in its own Thread.cpp.
#include "platform/Thread.h"

#include "platform/ForcedUnwind.h"

namespace platform {

namespace {

// Threads of the library that were started and whose end is not yet
// signalled.  Plain data of static storage: nothing at the process's end
// destroys it under a thread that still runs.
std::atomic<int> g_running{0};

}  // namespace

bool Thread::AnyRunning() { return g_running.load() > 0; }

void Thread::Count() { g_running.fetch_add(1); }

void Thread::Uncount() { g_running.fetch_sub(1); }

void Thread::Terminate() { terminated_.store(true); }

void Thread::Run() {
  // The last steps that touch the library, however the body leaves: a waiter
  // may free the object as soon as the end is signalled, so the event is kept
  // alive by a copy of its own.
  struct End {
    const WaitHandle ended;
    ~End() {
      ended->Signal();
      Uncount();
    }
  } end{handle_};
  try {
    Execute();
  } catch (...) {
    LetForcedUnwindPass();
  }
}

}  // namespace platform
