// TGlobalData holds the object copy of the debug switch, which the service
// object's timer reads; TDevData only exists, as one of the objects whose
// presence readiness requires.  One instance each, from CmdsInit to
// CmdsUnInit.
#pragma once

#include <atomic>

#include "runtime/Singleton.h"

class TGlobalData {
 public:
  TGlobalData() = default;
  virtual ~TGlobalData() = default;
  bool GetIsDebug() const { return IsDebug; }
  void SetIsDebug(bool value) { IsDebug = value; }

  // The timer reads it on the thread that started the library; the host may
  // set it from another.
  std::atomic<bool> IsDebug{false};
};

class TDevData {
 public:
  TDevData() = default;
  virtual ~TDevData() = default;
};

extern GlobalSingleton<TGlobalData> G_GlobalData;
extern GlobalSingleton<TDevData> G_DevData;

void CreateGlobalData();
void FreeGlobalData();
void CreateDevData();
void FreeDevData();
