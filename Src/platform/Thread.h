// A thread in the manner of the platform's thread class.
//
// Created suspended, started once, asked to terminate (the body polls
// Terminated()), waited for, and never freeing itself: its owner frees it
// after waiting for it.  Its waitable handle is signalled when the body ends.
//
// On Windows the system thread holds a reference on the library from the
// making of the object to its own end, so that a host's unload never takes
// the code from under a running thread; waits are for the body's end only,
// and return at once while the process ends, whose other threads the system
// has killed.
#pragma once

#include <atomic>
#include <memory>

#include "platform/Waits.h"

namespace platform {

class Thread {
 public:
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Owners wait for the body (WaitFor) before freeing the thread: the members
  // of a derived class are gone by the time this runs.  A body that still
  // runs is asked to terminate and waited for here all the same, so that no
  // system thread outlives its object.
  virtual ~Thread();

  // Runs Execute on the system thread; later calls do nothing.  Raises
  // std::system_error when the system makes no thread.  (On Windows the
  // system thread is made suspended with the object and started here; on
  // POSIX it is made here.)
  void Start();

  // Sets the terminated flag; the body decides when to look at it.
  void Terminate();
  bool Terminated() const { return terminated_.load(); }

  // Blocks until the body has ended (returns at once for a thread that was
  // never started).  Must not be called from the thread's own body.
  void WaitFor();

  // True once the body has ended.
  bool Finished() const { return handle_->IsSignalled(); }

  // Signalled when the body ends.  Copies stay valid after the thread is freed.
  const WaitHandle& Handle() const { return handle_; }

  // True while some thread of the library runs: from its Start until its
  // body's end has been signalled, however the body left.  What the threads
  // share is freed at finalisation only when none runs (a host may end its
  // process without CmdsUnInit, its threads still running).
  static bool AnyRunning();

 protected:
  Thread();

  // The body.  A failure that leaves it ends the thread and is dropped, as
  // the platform's thread class keeps it from ending the process.  A thread
  // that the system ends inside it (pthread_exit or a cancellation, inside a
  // host callback) ends as well, its end signalled as after any body.
  virtual void Execute() = 0;

 private:
  struct Native;  // the system thread and what guards its start
  friend struct Native;
  // Execute, with its failure dropped, then the handle signalled and the
  // thread no longer counted as running.  Start counts it (Count) before the
  // system thread is made, and uncounts it again when that fails; Run's end
  // uncounts it otherwise.
  void Run();
  static void Count();
  static void Uncount();

  std::atomic<bool> terminated_{false};
  WaitHandle handle_;
  std::unique_ptr<Native> native_;
};

}  // namespace platform
