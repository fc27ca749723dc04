// The printer operations that the library runs over the host's port itself:
// the configuration page by its text or by 1B 1B 00, and one value read by a
// numeric getkey command.
#include <utility>
#include <vector>

#include "catalogue/PermissionRules.h"
#include "commands/CommandSending.h"
#include "commands/KeywordTables.h"
#include "commands/PortLayer.h"
#include "commands/PortSession.h"
#include "commands/StartedSingleton.h"
#include "commands/UtilityData.h"
#include "runtime/CmnException.h"
#include "runtime/CmnFunc.h"
#include "runtime/CommonFunctions.h"
#include "runtime/ConstObjects.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"

namespace {

// The configuration-print method whose command is the configuration-page text.
constexpr int32_t kPrintConfigByText = 1;

const AnsiText kConfigPageText = "! UTILITIES\r\nR-SELFPRINT\r\nPRINT\r\n";

// The keys a numeric getkey command reads, each with its key number, both by
// their fields in the keyword tables.
struct GetKeyRow {
  int keyNameField;    // TConstKeyName
  int keyNumberField;  // TConstKeyI
};
constexpr GetKeyRow kGetKeyRows[] = {
    {TConstKeyName::kBtNeedPwd, TConstKeyI::kBtNeedPwd},
    {TConstKeyName::kBtSmallApp, TConstKeyI::kBtSmallApp},
};

// The key number of a key that the numeric getkey command serves.
bool FindKeyNumber(const Text& key, int16_t& keyNo) {
  for (const GetKeyRow& row : kGetKeyRows) {
    if (key == Started(G_ConstKeyName).Field(row.keyNameField)) {
      keyNo = Started(G_ConstKeyI).Field(row.keyNumberField);
      return true;
    }
  }
  return false;
}

// The command number that Cmds_PrtExecuteCmdByNo serves, the permission that
// decides whether the model takes it, and the value that does.
const Text kCmdNoPrintConfig = u"CMD9999030101";
const Text kPmsNoPrintConfig = u"0301000001";
constexpr int32_t kPrintConfigBySelfTestBytes = 3;
const Text kSelfTestBytesHex = u"1B 1B 00";

}  // namespace

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtExecuteCmd_PrintConfigInfo(TolvaneBool* Done) try {
  WriteBool(Done, false);
  return Guarded(u"ERRNO:20200724_112501,Msg:", [&]() -> TolvaneBool {
    bool done = false;
    if (Permission_PrintConfigInfo_Type == kPrintConfigByText) {
      RunInPortSession(true, [&] {
        WriteHexCommand(Started(G_ObjCmnFunc).AnsiToHexText(kConfigPageText));
        // The page cannot be confirmed: a write the host refused counts too.
        done = true;
      });
    }
    WriteHostLog(u"xxx Cmds_PrtExecuteCmd_PrintConfigInfo____x ,IsDone:" + BoolToText(done));
    WriteBool(Done, done);
    return done ? 1 : 0;
  });
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtExecuteCmd_GetVal(
    TolvaneBool* Done, TolvaneBool OpenClose, int32_t Kind, const TolvaneChar* Key,
    intptr_t /*Unused1*/, int32_t Area, intptr_t /*Unused2*/, int32_t MaxRetries, int32_t SleepMs,
    TolvaneChar* ValText, int32_t* ValLen) try {
  WriteBool(Done, false);
  return Guarded(u"ERRNO:20200729_102601,Msg:", [&]() -> TolvaneBool {
    bool done = false;
    Text value;
    RunInPortSession(OpenClose != 0, [&] {
      int16_t keyNo = 0;
      if (Kind != Started(G_ConstVar).CmdKind_GetKey || !FindKeyNumber(WideCharToText(Key), keyNo)) {
        return;
      }
      TUtilityData& utility = Started(G_UtilityData);
      WriteHexCommand(utility.BuildGetKeyCommandHex(keyNo, Area));
      ::SleepMs(Started(G_ConstVar).SleepMsAfterWrite);
      uint8_t answer = 0;
      int32_t got = 0;
      utility.ReadWithRetry(&answer, 1, got, MaxRetries, SleepMs);
      if (got >= 1) {
        value = platform::IntToText(answer);
        done = true;
      }
    });
    WriteBool(Done, done);
    CopyToWideBuffer(value, ValText);
    WriteInt32(ValLen, static_cast<int32_t>(value.size()));
    return done ? 1 : 0;
  });
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtExecuteCmdByNo(
    const TolvaneChar* CmdNo, TolvaneBool OpenClose, TolvaneBool* Done, int32_t* State,
    TolvaneChar* Text1, int32_t* Len1, TolvaneChar* Text2, int32_t* Len2, TolvaneChar* Text3,
    int32_t* Len3, TolvaneChar* Text4, int32_t* Len4, TolvaneChar* Text5, int32_t* Len5) try {
  WriteBool(Done, false);
  WriteInt32(State, -1);
  return Guarded(u"ERRNO:20200930_093801,Msg:", [&]() -> TolvaneBool {
    bool done = false;
    int32_t state = -1;
    Text text1;
    RunInPortSession(OpenClose != 0, [&] {
      if (WideCharToText(CmdNo) != kCmdNoPrintConfig) return;
      // The catalogue alone decides; the fixed permission rules do not apply.
      const PermissionAnswer way = LookupPermission(kPmsNoPrintConfig, G_PrinterBasName.Get());
      if (!way.found || way.value != kPrintConfigBySelfTestBytes) return;
      done = true;
      const std::vector<uint8_t> bytes = CommandBytesOfHex(kSelfTestBytesHex);
      state = 1;
      text1 = kSelfTestBytesHex;
      DoCmds_WriteData(bytes.data(), static_cast<int32_t>(bytes.size()));
    });
    WriteBool(Done, done);
    WriteInt32(State, state);
    CopyToWideBuffer(text1, Text1);
    WriteInt32(Len1, static_cast<int32_t>(text1.size()));
    // No command fills the other four texts yet.
    const std::pair<TolvaneChar*, int32_t*> unused[] = {
        {Text2, Len2}, {Text3, Len3}, {Text4, Len4}, {Text5, Len5}};
    for (const auto& [text, len] : unused) {
      CopyToWideBuffer(Text(), text);
      WriteInt32(len, 0);
    }
    return 0;
  });
} EXPORT_BOUNDARY
