// What the worker list holds: a stoppable thread that runs one job, named by
// its job id.  The font download worker derives from it.
#pragma once

#include "commands/StoppableThread.h"

class TThdJobWorker : public TThdStoppable {
 public:
  // The 32-digit job id; set by its starter before the thread runs, then
  // only read.
  Text JobId;

 protected:
  explicit TThdJobWorker(Text thdName) : TThdStoppable(std::move(thdName)) {}
};
