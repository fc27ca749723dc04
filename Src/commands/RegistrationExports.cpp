// The nine registration exports.  Storing a pointer cannot fail; the guards
// are there so that any failure would reach the host with its identifier.
#include "commands/CallbackSlots.h"
#include "runtime/CmnException.h"
#include "runtime/ExportFrame.h"

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoIsPortOpen(TIoIsPortOpen Callback) try {
  G_IoIsPortOpen.store(Callback);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoOpenPort(TIoOpenPort Callback) try {
  G_IoOpenPort.store(Callback);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoClosePort(TIoClosePort Callback) try {
  G_IoClosePort.store(Callback);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoWriteData(TIoWriteData Callback) try {
  GuardedFixed(u"ERRNO:20200711_111801", [&] { G_IoWriteData.store(Callback); });
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadData(TIoReadData Callback) try {
  GuardedFixed(u"ERRNO:20200712_131401", [&] { G_IoReadData.store(Callback); });
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadBuf(TIoReadBuf Callback) try {
  GuardedFixed(u"ERRNO:20200712_131701", [&] { G_IoReadBuf.store(Callback); });
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadDataEOF(TIoReadDataEOF Callback) try {
  GuardedFixed(u"ERRNO:20200712_153301", [&] { G_IoReadDataEOF.store(Callback); });
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_RegIoReadBufEOF(TIoReadBufEOF Callback) try {
  GuardedFixed(u"ERRNO:20200712_153101", [&] { G_IoReadBufEOF.store(Callback); });
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_RegCommunicationED(TCommunicationED Callback) try {
  return Guarded(u"ERRNO:20200717_092801,Msg:", [&]() -> TolvaneBool {
    G_CommunicationED.store(Callback);
    return 1;
  });
} EXPORT_BOUNDARY
