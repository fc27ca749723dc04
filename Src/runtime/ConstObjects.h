// The numeric constants of the command exports (TConstVar) and the result
// codes of the host's open-port and close-port callbacks (TConstUtility).
// One instance each, made by CmdsInit and freed by CmdsUnInit.
#pragma once

#include <cstdint>

#include "platform/Text.h"
#include "runtime/Singleton.h"

class TConstVar {
 public:
  TConstVar();
  virtual ~TConstVar() = default;

  int32_t CmdKind_0;
  int32_t CmdKind_GetKey;     // 1: numeric getkey command
  int32_t CmdKind_GetVal;     // 2: getval command
  int32_t FlagNo;
  int32_t FlagYes;            // the area switch value that asks for the getkey command
  int32_t Const50;
  int32_t Const100;
  int32_t Const200;
  int32_t SleepMsAfterWrite;  // pause between sending a query and reading its answer

 private:
  void Init();
};

class TConstUtility {
 public:
  TConstUtility();
  virtual ~TConstUtility() = default;

  // "00_Unknown", "01_Succ", "02_Fail", "03_OriginalIsOk" for 0 to 3; empty otherwise.
  Text PortOpenStateText(int32_t code) const;
  Text ClosePortStateText(int32_t code) const;

  int32_t PortOpenState00;
  int32_t PortOpenState01;
  int32_t PortOpenState02;
  int32_t PortOpenState03;
  int32_t ClosePortState00;
  int32_t ClosePortState01;
  int32_t ClosePortState02;
  int32_t ClosePortState03;

 private:
  void Init();
};

extern GlobalSingleton<TConstVar> G_ConstVar;
extern GlobalSingleton<TConstUtility> G_ConstUtility;

void CreateConstVar();
void FreeConstVar();
void CreateConstUtility();
void FreeConstUtility();
