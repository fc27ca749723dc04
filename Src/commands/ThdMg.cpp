#include "commands/ThdMg.h"

#include <vector>

#include "commands/UtilityVar.h"
#include "platform/ForcedUnwind.h"
#include "platform/Waits.h"
#include "runtime/Logs.h"

TThdMg* G_ThdMg = nullptr;

namespace {

constexpr int32_t kPassWaitMs = 50;

}  // namespace

void TThdMg::Execute() {
  if (IsStopping()) return;
  // A stop ends the pauses at once, so shut-down never waits one out.
  Pause(1);
  SuperviseWorkers();
}

void TThdMg::SuperviseWorkers() {
  while (!IsStopping()) {
    try {
      SupervisePass();
    } catch (...) {
      platform::LetForcedUnwindPass();
    }
  }
}

void TThdMg::SupervisePass() {
  Pause(1);
  TUtilityVar& var = *G_UtilityVar.Get();
  // Copies keep the handles valid while a stop by job id frees their workers.
  std::vector<platform::WaitHandle> handles;
  {
    platform::CriticalSectionGuard guard(*var.WorkerListLock);
    for (const auto& worker : *var.WorkerList) handles.push_back(worker->Handle());
  }
  if (handles.empty()) return;
  const platform::WaitResult ended = platform::WaitForAny(handles, kPassWaitMs);
  if (ended.kind != platform::WaitResult::Signalled) return;

  platform::CriticalSectionGuard guard(*var.WorkerListLock);
  TWorkerList& list = *var.WorkerList;
  const size_t i = ended.index;
  // The list may have changed during the wait: only the worker that still
  // has the handle waited on is freed.
  if (i >= list.size() || list[i]->Handle() != handles[i]) return;
  // Taken out first, so that it is freed even when the log line fails.
  std::unique_ptr<TThdJobWorker> worker = std::move(list[i]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  worker->Stop();
  worker->WaitFor();
  WriteHostLog(ThdName + u"__________" + u"AThdIsFinished!,ThdName:" + worker->ThdName);
}
