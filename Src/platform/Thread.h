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

 protected:
  Thread();

  // The body.  A failure that leaves it ends the thread and is dropped, as
  // the platform's thread class keeps it from ending the process.
  virtual void Execute() = 0;

 private:
  struct Native;  // the system thread and what guards its start
  friend struct Native;
  // Execute, with its failure dropped, then the handle signalled.
  void Run();

  std::atomic<bool> terminated_{false};
  WaitHandle handle_;
  std::unique_ptr<Native> native_;
};

}  // namespace platform
