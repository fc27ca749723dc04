// The service object's control of the font-download workers.
#include <algorithm>
#include <optional>

#include "commands/HostCallback.h"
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

// A worker that a stop by job id has taken out of the list, so that nobody
// else frees it; counted until it is freed, so that the shut-down still waits
// for it.  Made under the worker-list lock.
class TakenWorker {
 public:
  TakenWorker(TUtilityVar& var, std::unique_ptr<TThdJobWorker> worker)
      : var_(var), worker_(std::move(worker)) {
    ++var_.WorkersBeingStopped;
  }
  ~TakenWorker() {
    worker_.reset();
    platform::CriticalSectionGuard guard(*var_.WorkerListLock);
    --var_.WorkersBeingStopped;
  }
  TakenWorker(const TakenWorker&) = delete;
  TakenWorker& operator=(const TakenWorker&) = delete;

  TThdJobWorker& Worker() { return *worker_; }

 private:
  TUtilityVar& var_;
  std::unique_ptr<TThdJobWorker> worker_;
};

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
  const Text succ = u"... PrtDown_FontLib_font_download__Stop____x ,After,Succ ...";
  std::optional<TakenWorker> taken;
  {
    platform::CriticalSectionGuard guard(*var.WorkerListLock);
    TWorkerList& list = *var.WorkerList;
    // A job is stopped once: a worker stopped from inside a callback stays
    // listed until it has ended, but its id names no job to stop any more.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& listed) {
      return listed->JobId == jobId && !listed->IsStopping();
    });
    if (it == list.end()) {
      WriteHostLog(u"... PrtDown_FontLib_font_download__Stop____x ,After,NotFound ...");
      return false;
    }
    if (InsideHostCallback()) {
      // The worker may be the one running this callback, or wait for the
      // event mutex that the callback's worker holds: waiting here would never
      // end.  It stays listed, and ends after the callback has returned, to be
      // freed as any ended worker is.
      (*it)->Stop();
      WriteHostLog(succ);
      return true;
    }
    taken.emplace(var, std::move(*it));
    list.erase(it);
  }
  // Waited for without the lock: its closing events may wait for a callback
  // that starts or stops a download.
  taken->Worker().Stop();
  taken->Worker().WaitFor();
  WriteHostLog(succ);
  return true;
}

void TUtilityData::StopAllFontDownloads() {
  TUtilityVar& var = *G_UtilityVar.Get();
  for (;;) {
    std::unique_ptr<TThdJobWorker> worker;
    {
      platform::CriticalSectionGuard guard(*var.WorkerListLock);
      TWorkerList& list = *var.WorkerList;
      if (list.empty() && var.WorkersBeingStopped == 0) return;
      if (!list.empty()) {
        worker = std::move(list.back());
        list.pop_back();
      }
    }
    if (!worker) {
      // A stop by job id on another thread is still waiting for its worker.
      SleepMs(1);
      continue;
    }
    worker->Stop();
    worker->WaitFor();
  }
}
