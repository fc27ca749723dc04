// The three permission exports.  None tests readiness and none is guarded.
#include "catalogue/PermissionRules.h"
#include "runtime/CommonFunctions.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"

TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetPermissionByNo(const TolvaneChar* No,
                                                           TolvaneBool* Found, TolvaneChar* Tip) try {
  // Cleared first, so a failure leaves "not found" behind.
  WriteBool(Found, false);
  CopyToWideBuffer(Text(), Tip);
  const Text number = WideCharToText(No);
  const Text baseName = G_PrinterBasName.Get();
  PermissionAnswer answer;
  // The fixed rules go first, so a catalogue row with one of their numbers is never consulted.
  // Only they set a tip; an answer from the catalogue leaves Tip empty.
  if (!AnswerFixedRule(number, baseName, answer)) answer = LookupPermission(number, baseName);
  WriteBool(Found, answer.found);
  CopyToWideBuffer(answer.tip, Tip);
  // A permission that was found may itself be 0, so a caller needs Found to tell that value from
  // no answer.
  return answer.found ? answer.value : 0;
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_DoAfterInitPara_SetPermission(void) try {
  const Text baseName = G_PrinterBasName.Get();
  WriteHostLog(u"SetPermission ,PrinterBasName:" + baseName +
               u" ,FTN_Ethernet_GetType01IsY:" + FTN_Ethernet_GetType01IsY);
  if (IsNameInList(baseName, FTN_Ethernet_GetType01IsY)) {
    Permission_Ethernet_GetType = 1;
    WriteHostLog(u"Permission_Ethernet_GetType set to [...Type_01]");
  } else {
    Permission_Ethernet_GetType = 0;
    WriteHostLog(u"Permission_Ethernet_GetType set to [...GetType_00_Unknown]");
  }
  // The first matching list decides. FTN_0301000001_03IsY is not tested here: a name found only
  // there gives 0, while Cmds_GetPermissionByNo answers 3 for it under "0301000001".
  if (IsNameInList(baseName, FTN_0301000001_01IsY)) {
    Permission_PrintConfigInfo_Type = 1;
  } else if (IsNameInList(baseName, FTN_0301000001_02IsY)) {
    Permission_PrintConfigInfo_Type = 2;
  } else {
    Permission_PrintConfigInfo_Type = 0;
  }
} EXPORT_BOUNDARY

TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetPermission_Ethernet_GetType(void) try {
  // Stays 0 until Cmds_DoAfterInitPara_SetPermission has run, and does not follow a later change
  // of the base name.
  return Permission_Ethernet_GetType;
} EXPORT_BOUNDARY
