/*
 * Sets up the two process-wide constant objects and turns port-state codes into texts. Each
 * constructor runs Init, so the numbers are in place as soon as an object exists. Both text
 * methods pass their object's current fields to one shared helper, which pairs them with the texts
 * by position.
 */
#include "runtime/ConstObjects.h"

GlobalSingleton<TConstVar> G_ConstVar("TConstVar");
GlobalSingleton<TConstUtility> G_ConstUtility("TConstUtility");

void CreateConstVar() { G_ConstVar.Create(); }
void FreeConstVar() { G_ConstVar.Free(); }
void CreateConstUtility() { G_ConstUtility.Create(); }
void FreeConstUtility() { G_ConstUtility.Free(); }

TConstVar::TConstVar() { Init(); }

void TConstVar::Init() {
  CmdKind_0 = 0;
  CmdKind_GetKey = 1;
  CmdKind_GetVal = 2;
  FlagNo = 0;
  FlagYes = 1;
  Const50 = 50;
  Const100 = 100;
  Const200 = 200;
  SleepMsAfterWrite = 10;
}

TConstUtility::TConstUtility() { Init(); }

void TConstUtility::Init() {
  PortOpenState00 = 0;
  PortOpenState01 = 1;
  PortOpenState02 = 2;
  PortOpenState03 = 3;
  ClosePortState00 = 0;
  ClosePortState01 = 1;
  ClosePortState02 = 2;
  ClosePortState03 = 3;
}

namespace {

// The order of states picks the text: a match at entry i yields kTexts[i], and the first match
// wins if two entries are equal. With the values from Init, code 2 stops at i = 2 and gives
// "02_Fail".
Text StateText(int32_t code, const int32_t (&states)[4]) {
  static const char16_t* const kTexts[] = {u"00_Unknown", u"01_Succ", u"02_Fail",
                                           u"03_OriginalIsOk"};
  for (int i = 0; i < 4; ++i) {
    if (code == states[i]) return kTexts[i];
  }
  return Text();
}

}  // namespace

Text TConstUtility::PortOpenStateText(int32_t code) const {
  return StateText(code, {PortOpenState00, PortOpenState01, PortOpenState02, PortOpenState03});
}

Text TConstUtility::ClosePortStateText(int32_t code) const {
  return StateText(code,
                   {ClosePortState00, ClosePortState01, ClosePortState02, ClosePortState03});
}

bool ConstVarCreated() { return G_ConstVar.Created(); }
bool ConstUtilityCreated() { return G_ConstUtility.Created(); }
