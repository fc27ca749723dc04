// TUtilityVar: the holder of the process-wide worker list, the lock that
// guards it, and the two keyword row lists.  Made empty by CmdsInit right
// before TUtilityData, whose constructor fills these fields and whose
// destructor empties them; freed right after it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "commands/JobWorker.h"
#include "commands/KeyRows.h"
#include "platform/CriticalSection.h"
#include "runtime/Singleton.h"

// The running and finished workers, in the order of their start.  The list
// owns them: a worker is freed only by the thread that removes it, after
// waiting for it.
using TWorkerList = std::vector<std::unique_ptr<TThdJobWorker>>;

class TUtilityVar {
 public:
  virtual ~TUtilityVar() = default;

  std::unique_ptr<TWorkerList> WorkerList;                    // guarded by WorkerListLock
  std::unique_ptr<platform::CriticalSection> WorkerListLock;  // guards WorkerList and WorkersBeingStopped
  // Workers that a stop by job id has taken out of the list and still waits
  // for; the shut-down waits until there are none.
  int32_t WorkersBeingStopped = 0;
  std::unique_ptr<TKeyNameISList> ISRowList;
  std::unique_ptr<TKeyNameDoList> DoRowList;
};

extern GlobalSingleton<TUtilityVar> G_UtilityVar;
