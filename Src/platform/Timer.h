// Timers and the per-thread message queue that runs their ticks.
//
// A timer belongs to the thread that made it.  Its ticks are messages of that
// thread: they run on it, one timer after the other, only while the thread
// dispatches its messages (ProcessMessages), the way a window timer ticks
// inside the owning thread's message loop.  An interval that elapses several
// times between two dispatches gives one tick.
//
// On Windows a timer is a window timer of its thread: it ticks in any loop
// that dispatches the thread's messages, the host's own too, and a change
// made on another thread takes effect when the owning thread next
// dispatches.  A failure raised by a tick there reaches ProcessMessages, and
// is dropped in a loop of the host's.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Timer {
 public:
  // Belongs to the calling thread from now on.  Like the platform's timer
  // component it starts enabled with an interval of 1000 ms, and does nothing
  // until it is given a handler.
  Timer();
  // Once this returns on the owning thread, no tick of the timer runs any
  // more, also when it is freed inside its own tick.  Freed on another
  // thread, a tick that already runs on the owning thread is not waited for.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Milliseconds between ticks; 0 stops the ticks.  Restarts the interval.
  void SetInterval(uint32_t milliseconds);
  uint32_t Interval() const;
  // What a tick runs.
  void SetOnTimer(std::function<void()> handler);
  // Enabling starts the interval anew from now; disabling drops a tick that
  // was due and not yet run.
  void SetEnabled(bool enabled);
  bool Enabled() const;

 private:
  uint64_t id_;
};

// Dispatches the messages waiting for the calling thread: runs the tick of
// every timer that belongs to it, is enabled and whose interval has elapsed,
// in the order in which the timers were made, and then returns.  The next
// tick of a timer falls one interval after its tick started.  A failure
// raised by a tick leaves this function as raised; timers not yet run in
// that dispatch stay due for the next one.  On Windows it dispatches every
// message waiting for the thread, whatever its window, and leaves WM_QUIT in
// the queue for the host's loop; the system puts the due ticks in order.
void ProcessMessages();

}  // namespace platform
