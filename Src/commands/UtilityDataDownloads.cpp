// The service object's control of the font-download workers.
#include "commands/ThdPrtDown_FontLib_font_download.h"
#include "commands/UtilityData.h"
#include "commands/UtilityVar.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "runtime/CommonFunctions.h"
#include "runtime/Logs.h"

namespace {

// The worker list and its lock; they exist from CmdsInit to CmdsUnInit.
TUtilityVar& WorkerListHolder() {
  TUtilityVar* var = G_UtilityVar.Get();
  // Checked here so that a call outside that span fails with a message instead of going through a
  // null pointer.
  if (var == nullptr || !var->WorkerList || !var->WorkerListLock) {
    throw platform::Exception(u"The worker list does not exist: the library is not started");
  }
  return *var;
}

}  // namespace

bool TUtilityData::StartFontDownload(const Text& fileName, Text& msg, int32_t& msgLen,
                                     Text& jobId) {
  msg.clear();
  if (!platform::FileExists(fileName)) {
    msg = u"File Not Exists";
    return false;
  }
  TUtilityVar& var = WorkerListHolder();
  {
    // Held until Start() returns, so StopFontDownload cannot find the worker before its file name
    // and job id are set.
    platform::CriticalSectionGuard guard(*var.WorkerListLock);
    auto worker = std::make_unique<TThdPrtDown_FontLib_font_download>(*this);
    // The object stays where it is when its pointer moves into the list, so this reference remains
    // good after worker is empty.
    TThdPrtDown_FontLib_font_download& started = *worker;
    var.WorkerList->push_back(std::move(worker));
    started.FileName = fileName;
    started.JobId = NewJobId();
    jobId = started.JobId;
    started.Start();
  }
  msgLen = static_cast<int32_t>(msg.size());
  return false;
}

bool TUtilityData::StopFontDownload(const Text& jobId) {
  TUtilityVar& var = WorkerListHolder();
  platform::CriticalSectionGuard guard(*var.WorkerListLock);
  TWorkerList& list = *var.WorkerList;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->JobId != jobId) continue;
    // Taken out first, so that it is freed even when the log line fails.
    std::unique_ptr<TThdJobWorker> worker = std::move(*it);
    list.erase(it);
    worker->Stop();
    // The list lock is still held while waiting, so a worker must be able to finish without taking
    // it.
    worker->WaitFor();
    worker.reset();
    WriteHostLog(u"... PrtDown_FontLib_font_download__Stop____x ,After,Succ ...");
    return true;
  }
  WriteHostLog(u"... PrtDown_FontLib_font_download__Stop____x ,After,NotFound ...");
  return false;
}

void TUtilityData::StopAllFontDownloads() {
  // Goes to the holder directly, without the checks of WorkerListHolder, so holder, list and lock
  // must all still exist here.
  TUtilityVar& var = *G_UtilityVar.Get();
  platform::CriticalSectionGuard guard(*var.WorkerListLock);
  TWorkerList& list = *var.WorkerList;
  while (!list.empty()) {
    // Takes the latest started worker first; it is freed at the end of each pass, after its wait.
    std::unique_ptr<TThdJobWorker> worker = std::move(list.back());
    list.pop_back();
    worker->Stop();
    worker->WaitFor();
  }
}
