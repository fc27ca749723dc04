// The making and freeing of the service object.
#include "commands/UtilityData.h"

#include "commands/EventMutex.h"
#include "commands/KeyRows.h"
#include "commands/ThdMg.h"
#include "commands/UtilityVar.h"
#include "runtime/Singletons.h"

// Makes and frees the one service object together with the lists and lock it keeps in TUtilityVar
// and the supervisor in G_ThdMg. TUtilityVar must therefore exist through both. TakeDown serves
// the destructor and a failed constructor alike, so it tests what is there before freeing it.
GlobalSingleton<TUtilityData> G_UtilityData("TUtilityData");

void CreateUtilityData() { G_UtilityData.Create(); }
void FreeUtilityData() { G_UtilityData.Free(); }
bool UtilityDataCreated() { return G_UtilityData.Created(); }

TUtilityData::TUtilityData() {
  // The singleton stays absent when the making fails, so no destructor would
  // run: leave no thread, timer, list or mutex handle behind for a later
  // attempt, however the making ends.
  struct TakeDownUnlessMade {
    TUtilityData& data;
    bool made = false;
    ~TakeDownUnlessMade() {
      if (!made) data.TakeDown();
    }
  } guard{*this};
  WebReadTimeoutMs = 5000;
  OpenOrCreateEventMutex();
  TUtilityVar& var = *G_UtilityVar.Get();
  var.WorkerListLock = std::make_unique<platform::CriticalSection>();
  var.WorkerList = std::make_unique<TWorkerList>();
  var.ISRowList = std::make_unique<TKeyNameISList>();
  LoadKeyNameIS();
  var.DoRowList = std::make_unique<TKeyNameDoList>();
  FillKeyNameDo();
  FTmA = std::make_unique<platform::Timer>();
  FTmA->SetInterval(1000);
  FTmA->SetOnTimer([this] { FTmA_Timer(); });
  FTmA->SetEnabled(true);
  auto supervisor = std::make_unique<TThdMg>();
  supervisor->Start();
  G_ThdMg = supervisor.release();
  guard.made = true;
}

TUtilityData::~TUtilityData() { TakeDown(); }

void TUtilityData::LoadKeyNameIS() { FillKeyNameIS(); }

void TUtilityData::TakeDown() {
  if (FTmA) {
    FTmA->SetEnabled(false);
    FTmA.reset();
  }
  if (G_ThdMg != nullptr) {
    G_ThdMg->Stop();
    // The supervisor also frees workers, so it must have ended before the list goes.
    G_ThdMg->WaitFor();
    TThdMg* supervisor = G_ThdMg;
    G_ThdMg = nullptr;
    delete supervisor;
  }
  TUtilityVar& var = *G_UtilityVar.Get();
  // The workers are stopped while the lock still exists, because StopAllFontDownloads takes it.
  if (var.WorkerList) StopAllFontDownloads();
  var.WorkerList.reset();
  var.WorkerListLock.reset();
  if (var.ISRowList) {
    ClearKeyNameIS();
    var.ISRowList.reset();
  }
  if (var.DoRowList) {
    ClearKeyNameDo();
    var.DoRowList.reset();
  }
  CloseEventMutex();
}
