// The library's threads: a platform thread with a stop flag and a name.
// The supervisor and the download workers are such threads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/Text.h"
#include "platform/Thread.h"
#include "platform/Waits.h"

class TThdStoppable : public platform::Thread {
 public:
  // Sets the stop flag, then asks the thread to terminate; a Pause of the
  // thread ends at once.  Does not wait: the owner waits with WaitFor.
  void Stop();
  // True once the thread was asked to terminate or its stop flag is set.
  bool IsStopping() const;

  // Only ever goes from false to true; set by one thread, read by another.
  std::atomic<bool> StopFlag{false};
  // Fixed at creation; shown in the supervisor's log line.
  const Text ThdName;

 protected:
  explicit TThdStoppable(Text thdName = Text()) : ThdName(std::move(thdName)) {}

  // Pauses milliseconds (a negative count: until Stop), or less when Stop
  // comes meanwhile or came before: a thread that pauses between its passes
  // ends on a stop without sleeping the pause out.
  void Pause(int32_t milliseconds);

 private:
  const platform::WaitHandle stopped_ = std::make_shared<platform::Waitable>();
};
