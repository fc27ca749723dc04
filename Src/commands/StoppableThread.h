// The library's threads: a platform thread with a stop flag and a name.
// The supervisor and the download workers are such threads.
#pragma once

#include <atomic>

#include "platform/Text.h"
#include "platform/Thread.h"

class TThdStoppable : public platform::Thread {
 public:
  // Sets the stop flag, then asks the thread to terminate.  Does not wait:
  // the owner waits with WaitFor.
  void Stop();
  // True once the thread was asked to terminate or its stop flag is set.
  bool IsStopping() const;

  // Only ever goes from false to true; set by one thread, read by another.
  std::atomic<bool> StopFlag{false};
  // Fixed at creation; shown in the supervisor's log line.
  const Text ThdName;

 protected:
  explicit TThdStoppable(Text thdName = Text()) : ThdName(std::move(thdName)) {}
};
