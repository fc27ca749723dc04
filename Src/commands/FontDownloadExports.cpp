// The font-download exports: start a download, stop one by its job id.
#include <cstring>

#include "commands/UtilityData.h"
#include "platform/Exceptions.h"
#include "runtime/AnsiText.h"
#include "runtime/CmnException.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"

namespace {

// Turns a missing service object into a platform::Exception, so that a call outside the library's
// life cycle fails through Guarded instead of dereferencing null.
TUtilityData& Service() {
  TUtilityData* service = G_UtilityData.Get();
  if (service == nullptr) {
    throw platform::Exception(u"The service object does not exist: the library is not started");
  }
  return *service;
}

void WriteInt(int32_t* target, int32_t value) {
  if (target != nullptr) *target = value;
}

}  // namespace

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_PrtDown_FontLib_font_download(
    const TolvaneChar* FileName, TolvaneChar* MsgBuf, int32_t* MsgLen, uint8_t* IdBuf,
    int32_t* IdLen) try {
  return Guarded(u"ERRNO:20200714_152001,Msg:", [&]() -> TolvaneBool {
    Text msg, jobId;
    int32_t msgLen = 0;
    if (G_AppIsReady) Service().StartFontDownload(WideCharToText(FileName), msg, msgLen, jobId);
    CopyToWideBuffer(msg, MsgBuf);
    WriteInt(MsgLen, static_cast<int32_t>(msg.size()));
    const AnsiText id = UnicodeToAnsi(jobId);
    if (IdBuf != nullptr && !id.empty()) std::memcpy(IdBuf, id.data(), id.size());
    WriteInt(IdLen, static_cast<int32_t>(id.size()));
    return 0;
  });
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL
Cmds_PrtDown_FontLib_font_download__Stop(const TolvaneChar* JobId) try {
  return Guarded(u"ERRNO:20200718_180001,Msg:", [&]() -> TolvaneBool {
    return Service().StopFontDownload(WideCharToText(JobId)) ? 1 : 0;
  });
} EXPORT_BOUNDARY
