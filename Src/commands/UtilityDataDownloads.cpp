// The service object's control of the font-download workers.
#include "commands/UtilityData.h"
#include "commands/UtilityVar.h"

void TUtilityData::StopAllFontDownloads() {
  TUtilityVar& var = *G_UtilityVar.Get();
  platform::CriticalSectionGuard guard(*var.WorkerListLock);
  TWorkerList& list = *var.WorkerList;
  while (!list.empty()) {
    std::unique_ptr<TThdJobWorker> worker = std::move(list.back());
    list.pop_back();
    worker->Stop();
    worker->WaitFor();
  }
}
