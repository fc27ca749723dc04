// TThdMg: the thread that frees font-download workers whose threads have
// ended.  One instance per loaded library, made suspended and started by the
// constructor of TUtilityData, stopped and freed by its destructor.
#pragma once

#include "commands/StoppableThread.h"

class TThdMg : public TThdStoppable {
 public:
  TThdMg() = default;

 protected:
  // Unless stopping: pauses 1 ms and runs SuperviseWorkers.
  void Execute() override;

 private:
  // Repeats passes until IsStopping at the start of one.  A pass waits at
  // most 50 ms for any listed worker's thread to end, without holding the
  // worker-list lock, and frees one ended worker under the lock.  With no
  // worker, or more than 64 (the wait then fails), a pass frees nothing.  A
  // failure inside a pass ends that pass only.
  void SuperviseWorkers();
  void SupervisePass();
};

// The one supervisor, while the service object lives; nil otherwise.
extern TThdMg* G_ThdMg;
