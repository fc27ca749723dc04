/*
 * Sets both stop marks before signalling, so a thread woken from Pause finds IsStopping true.
 */
#include "commands/StoppableThread.h"

void TThdStoppable::Stop() {
  StopFlag.store(true);
  Terminate();
  stopped_->Signal();
}

bool TThdStoppable::IsStopping() const { return Terminated() || StopFlag.load(); }

void TThdStoppable::Pause(int32_t milliseconds) { platform::WaitForOne(*stopped_, milliseconds); }
