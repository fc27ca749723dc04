// The eight port calls.  Each runs behind the ready gate inside two guards:
// the inner one around the host's callback swallows the callback's failure
// and leaves the result as it was, the outer one raises any other failure
// (a host-log line, a conversion) as TObjCmnException with the call's
// identifier.
#include <algorithm>
#include <span>

#include "commands/CallbackSlots.h"
#include "commands/HostCallback.h"
#include "platform/ForcedUnwind.h"
#include "runtime/CmnException.h"
#include "runtime/CommonFunctions.h"
#include "runtime/Globals.h"
#include "runtime/HexText.h"
#include "runtime/Logs.h"
#include "runtime/ExportFrame.h"

namespace {


// The lines said to have eight blanks.
Text Indent8() { return G_LogIndent + u"    "; }

// ",DataHex:" and the hexadecimal text of count bytes, for fewer than 100.
Text HexPart(const uint8_t* bytes, int32_t count) {
  if (count >= 100) return Text();
  const size_t size = bytes == nullptr || count <= 0 ? 0 : static_cast<size_t>(count);
  return u",DataHex:" + BytesToHexText(std::span<const uint8_t>(bytes, size));
}

int32_t ValueOf(const int32_t* variable) { return variable == nullptr ? 0 : *variable; }

// The callback in slot, called inside the inner guard; false for an empty
// slot and for a callback that failed.
template <class Slot, class... Args>
bool CallSlot(const Slot& slot, Args... args) {
  const auto callback = slot.load();
  if (callback == nullptr) return false;
  bool result = false;
  try {
    result = CallHost([&] { return callback(args...); }) != 0;
  } catch (...) {
    platform::LetForcedUnwindPass();
  }
  return result;
}

// The ready gate and the outer guard of the calls that write no log line.
template <class Slot, class... Args>
TolvaneBool ForwardPortCall(const char16_t* errnoPrefix, const Slot& slot, Args... args) {
  if (!G_AppIsReady) return 0;
  return Guarded(errnoPrefix, [&]() -> TolvaneBool { return CallSlot(slot, args...) ? 1 : 0; });
}

void SetStateToZero(int32_t* state) {
  if (state != nullptr) *state = 0;
}

}  // namespace

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_IsPortOpen(void) try {
  return ForwardPortCall(u"ERRNO:20200713_085001,Msg:", G_IoIsPortOpen);
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_OpenPort(int32_t* State) try {
  SetStateToZero(State);
  return ForwardPortCall(u"ERRNO:20200711_161901,Msg:", G_IoOpenPort, State);
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ClosePort(int32_t* State) try {
  SetStateToZero(State);
  return ForwardPortCall(u"ERRNO:20200711_170001,Msg:", G_IoClosePort, State);
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_WriteData(const uint8_t* Data, int32_t Len) try {
  if (!G_AppIsReady) return 0;
  bool result = false;
  try {
    WriteHostLog(G_LogIndent + u"Cmds_WriteData - BeforeWrite:" + u",tmpfPByteLen1:" + platform::IntToText(Len) +
                 HexPart(Data, Len));
    if (const TIoWriteData callback = G_IoWriteData.load()) {
      try {
        result = CallHost([&] { return callback(Data, Len); }) != 0;
        WriteHostLog(Indent8() + u"(LogId:20200719_085801)Cmds_WriteData____x" + u",Res:" +
                     BoolToText(result));
        if (result) WriteHostLog(Indent8() + u"WData(Succ):" + HexPart(Data, Len));
      } catch (...) {
        platform::LetForcedUnwindPass();
        WriteHostLog(Indent8() + u"Cmds_WriteData,...except" + u",when WriteData" + u",Msg:" +
                     CaughtMessage());
      }
    }
  } catch (...) {
    platform::LetForcedUnwindPass();
    const Text message = CaughtMessage();
    // The line is written before raising; when the log itself is what
    // failed, the raise must still carry the call's identifier.
    try {
      WriteHostLog(Indent8() + u"Cmds_WriteData,...except" + u",Msg:" + message);
    } catch (...) {
      platform::LetForcedUnwindPass();
    }
    throw CmnException(u"ERRNO:20200711_113501,Msg:" + message);
  }
  return result ? 1 : 0;
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadData(uint8_t* Buf, int32_t ExpectLen,
                                                      int32_t* ActualLen) try {
  if (!G_AppIsReady) return 0;
  return Guarded(u"ERRNO:20200712_131601,Msg:", [&]() -> TolvaneBool {
    bool result = false;
    WriteHostLog(G_LogIndent + u"Cmds_ReadData - BeforeRead:" + u",ActualLen:" +
                 platform::IntToText(ValueOf(ActualLen)) + u",ExpectLen:" + platform::IntToText(ExpectLen) +
                 HexPart(Buf, ExpectLen));
    if (const TIoReadData callback = G_IoReadData.load()) {
      try {
        result = CallHost([&] { return callback(Buf, ExpectLen, ActualLen); }) != 0;
        const int32_t actual = ValueOf(ActualLen);
        WriteHostLog(G_LogIndent + u"(LogId:20200719_085801)Cmds_ReadData____x" + u",Res:" +
                     BoolToText(result) + u" ,ActualLen:" + platform::IntToText(actual));
        if (result) {
          const int32_t shown = std::min(ExpectLen, actual);
          WriteHostLog(G_LogIndent + u"Cmds_ReadData - AfterRead,RData(Succ):" + u",ActualLen:" +
                       platform::IntToText(actual) + u",ExpectLen:" + platform::IntToText(ExpectLen) + u",AfterRead" +
                       u",tmpvLen1:" + platform::IntToText(shown) + HexPart(Buf, shown));
        } else {
          WriteHostLog(G_LogIndent + u"Cmds_ReadData - AfterRead,RData(Fail):");
        }
      } catch (...) {
        platform::LetForcedUnwindPass();
      }
    }
    return result ? 1 : 0;
  });
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadBuf(intptr_t V1, intptr_t V2, intptr_t V3,
                                                     intptr_t V4, intptr_t V5, intptr_t V6) try {
  return ForwardPortCall(u"ERRNO:20200712_131601,Msg:", G_IoReadBuf, V1, V2, V3, V4, V5, V6);
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadDataEOF(intptr_t V1, intptr_t V2, intptr_t V3,
                                                         intptr_t V4) try {
  return ForwardPortCall(u"ERRNO:20200712_153302,Msg:", G_IoReadDataEOF, V1, V2, V3, V4);
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_ReadBufEOF(intptr_t V1, intptr_t V2, intptr_t V3,
                                                        intptr_t V4, intptr_t V5, intptr_t V6,
                                                        intptr_t V7, intptr_t V8) try {
  return ForwardPortCall(u"ERRNO:20200712_153101,Msg:", G_IoReadBufEOF, V1, V2, V3, V4, V5, V6, V7,
                         V8);
} EXPORT_BOUNDARY
