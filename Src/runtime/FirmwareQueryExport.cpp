// The firmware query export.  It has no guard: the service object's query
// catches the request's failures itself.
#include "commands/UtilityData.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_GetPrtFirmwareLastOutputInfo(
    const TolvaneChar* BaseUrl, const TolvaneChar* Name, TolvaneChar* Ver, TolvaneChar* Addr,
    TolvaneChar* Err, TolvaneChar* Url, TolvaneChar* Reply) try {
  const Text baseUrl = WideCharToText(BaseUrl), name = WideCharToText(Name);
  WriteHostLog(u"Cmds_GetPrtFirmwareLastOutputInfo____x-begin(Tolvane.dll)");
  // The ready flag outlives CmdsUnInit, the service object does not.
  TUtilityData* service = G_UtilityData.Get();
  if (!G_AppIsReady || service == nullptr) return 0;
  WriteHostLog(u"Cmds_GetPrtFirmwareLastOutputInfo____x-mid-01(Tolvane.dll)");
  Text ver, addr, err, url, reply;
  const bool accepted = service->QueryFirmwareInfo(baseUrl, name, ver, addr, err, url, reply);
  CopyToWideBuffer(ver, Ver);
  CopyToWideBuffer(addr, Addr);
  CopyToWideBuffer(err, Err);
  CopyToWideBuffer(url, Url);
  CopyToWideBuffer(reply, Reply);
  return accepted ? 1 : 0;
} EXPORT_BOUNDARY
