#include "commands/StoppableThread.h"

void TThdStoppable::Stop() {
  StopFlag.store(true);
  Terminate();
}

bool TThdStoppable::IsStopping() const { return Terminated() || StopFlag.load(); }
