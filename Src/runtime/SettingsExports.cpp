// The host's setters.  None is guarded: a host-log failure reaches the host
// after the new value has been stored.
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "runtime/CmnException.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"
#include "runtime/HostData.h"
#include "runtime/Logs.h"

namespace {

// A nil pointer keeps the old value.
void StoreIfGiven(SettingText& target, const TolvaneChar* value) {
  if (value != nullptr) target.Set(WideCharToText(value));
}

}  // namespace

TOLVANE_API void TOLVANE_STDCALL Cmds_SetToolType(const TolvaneChar* ToolType) try {
  StoreIfGiven(G_ToolType, ToolType);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_SetOemCo(const TolvaneChar* OemCo) try {
  StoreIfGiven(G_OemCo, OemCo);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_SetBaseDbgPath(const TolvaneChar* Path) try {
  StoreIfGiven(G_BaseDbgPath, Path);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_SetPrinterDefName(const TolvaneChar* Name) try {
  Text shown;
  if (Name != nullptr) {
    shown = WideCharToText(Name);
    G_PrinterDefName.Set(shown);
  }
  WriteHostLog(Text());
  WriteHostLog(u"(SetPrinterDefName:)(...)(Tolvane.dll):" + shown);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_SetPrinterBasName(const TolvaneChar* Name) try {
  Text shown;
  if (Name != nullptr) {
    shown = WideCharToText(Name);
    G_PrinterBasName.Set(shown);
  }
  WriteHostLog(u"(SetPrinterBasName:)(...)(Tolvane.dll):" + shown);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_SetLogFile(const TolvaneChar* Path) try {
  StoreIfGiven(G_LogFile, Path);
  // An existing log gets a start line; a new one is created by the next line.
  if (platform::FileExists(G_LogFile.Get())) {
    WriteHostLog(Text());
    WriteHostLog(u"(RUNTIME)(运行时间)(Tolvane.dll):" +
                 platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss-zzz", platform::Now()));
  }
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_SetIsDebug(TolvaneBool Value) try {
  const bool on = Value != 0;
  G_IsDebug = on;
  if (G_GlobalData.Created() && G_GlobalData.Get() != nullptr) {
    G_GlobalData.Get()->SetIsDebug(on);
  } else {
    throw CmnException(u"ERRNO:20200711_134901");
  }
} EXPORT_BOUNDARY
