// The command texts that the host sends itself: the library builds them and
// hands them over as hexadecimal text.  Also the export that does nothing.
#include "commands/KeywordTables.h"
#include "commands/StartedSingleton.h"
#include "commands/UtilityData.h"
#include "runtime/CmnFunc.h"
#include "runtime/ConstObjects.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"

namespace {

// The getval command for the quoted "manu_id", when Kind and Key ask for it.
bool BuildManuIdGetVal(int32_t kind, const Text& key, Text& hex) {
  if (kind != Started(G_ConstVar).CmdKind_GetVal) return false;
  if (key != Started(G_ConstKeyName).Field(TConstKeyName::kManuId)) return false;
  int32_t unusedWaitMs = 0;
  const AnsiText command = Started(G_UtilityData).BuildGetValCommand(
      Started(G_ConstKeyS).Field(TConstKeyS::kManuId), unusedWaitMs);
  hex = Started(G_ObjCmnFunc).AnsiToHexText(command);
  return true;
}

// The numeric getkey command for "KN__bt_need_pwd" in area, when Kind, Key
// and the area switch ask for it.
bool BuildNeedPwdGetKey(int32_t kind, const Text& key, int32_t area, int32_t areaSwitch,
                        Text& hex) {
  const TConstVar& constants = Started(G_ConstVar);
  if (kind != constants.CmdKind_GetKey || areaSwitch != constants.FlagYes) return false;
  if (key != Started(G_ConstKeyName).Field(TConstKeyName::kBtNeedPwd)) return false;
  hex = Started(G_UtilityData)
            .BuildGetKeyCommandHex(Started(G_ConstKeyI).Field(TConstKeyI::kBtNeedPwd), area);
  return true;
}

// The outputs of the two command-text exports: the text (empty when nothing
// was built) and its length.
int32_t HandOver(bool built, const Text& hex, TolvaneChar* hexOut, int32_t* lenOut) {
  CopyToWideBuffer(hex, hexOut);
  WriteInt32(lenOut, static_cast<int32_t>(hex.size()));
  return built ? 1 : 0;
}

}  // namespace

TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetCommandHexStr_ByKey(int32_t Kind, const TolvaneChar* Key,
                                                                TolvaneChar* HexOut, int32_t* LenOut) try {
  if (!G_AppIsReady || Key == nullptr) return 0;
  Text hex;
  const bool built = BuildManuIdGetVal(Kind, WideCharToText(Key), hex);
  return HandOver(built, hex, HexOut, LenOut);
} EXPORT_BOUNDARY

TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetCommandHexStr_ByKey_WithArea(
    int32_t Kind, const TolvaneChar* Key, intptr_t /*Unused*/, int32_t Area, int32_t Switch,
    TolvaneChar* HexOut, int32_t* LenOut) try {
  if (!G_AppIsReady || Key == nullptr) return 0;
  const Text key = WideCharToText(Key);
  Text hex;
  const bool built = Kind == Started(G_ConstVar).CmdKind_GetVal
                         ? BuildManuIdGetVal(Kind, key, hex)
                         : BuildNeedPwdGetKey(Kind, key, Area, Switch, hex);
  return HandOver(built, hex, HexOut, LenOut);
} EXPORT_BOUNDARY

TOLVANE_API int32_t TOLVANE_STDCALL Cmds_GetCommandHexStr_Ethernet_Get(TolvaneChar* HexOut,
                                                                       intptr_t /*Unused1*/,
                                                                       intptr_t /*Unused2*/,
                                                                       int32_t* LenOut) try {
  if (HexOut == nullptr) return 0;
  const Text query = u"12 43 45 52";
  CopyToWideBuffer(query, HexOut);
  WriteInt32(LenOut, static_cast<int32_t>(query.size()));
  return static_cast<int32_t>(query.size());
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_DoTest(void) try {
} EXPORT_BOUNDARY
