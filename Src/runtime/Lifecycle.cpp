// The four life-cycle exports.  None is guarded: a failure reaches the host
// as raised, and the object that failed stays absent.
#include "platform/DateTime.h"
#include "platform/LibraryLife.h"
#include "runtime/CommonFunctions.h"
#include "runtime/ExportFrame.h"
#include "runtime/FormClasses.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"
#include "runtime/Singletons.h"

namespace {

using Procedure = void (*)();
using CreatedFlag = bool (*)();

// Singletons 1 to 13, in the order CmdsInit makes them.  TUtilityData comes
// after TUtilityVar and the keyword tables: its constructor fills the row
// lists held in TUtilityVar from the tables.
const Procedure kMadeByInit[] = {
    CreateConstVar,      CreateConstKeyS,    CreateConstKeyDo,   CreateConstKeyOther,
    CreateConstKeyI,     CreateConstKeyName, CreateConstKeyDoName, CreateConstUtility,
    CreateObjCmnFunc,    CreateGlobalData,   CreateUtilityVar,   CreateUtilityData,
    CreateDevData,
};

// The seventeen created flags that readiness tests first, in its order.
const CreatedFlag kRequiredForReadiness[] = {
    OemVariantCreated,   DbPrtsCreated,       DbSwModulesCreated, DbPermissionsCreated,
    DevDataCreated,      UtilityDataCreated,  UtilityVarCreated,  GlobalDataCreated,
    ConstVarCreated,     ConstKeySCreated,    ConstKeyDoCreated,  ConstKeyOtherCreated,
    ConstKeyICreated,    ConstKeyNameCreated, ConstKeyDoNameCreated, ConstUtilityCreated,
    ObjCmnFuncCreated,
};

// All nineteen, in the order CmdsUnInit frees them.  TUtilityData stops the
// timer, the supervising thread and every download before the objects they
// use are freed after it.
const Procedure kFreedByUnInit[] = {
    FreeUltDbScript,   FreeDbCmn,          FreeOemVariant,   FreeDbPrts,      FreeDbSwModules,
    FreeDbPermissions, FreeDevData,        FreeUtilityData,  FreeUtilityVar,  FreeGlobalData,
    FreeObjCmnFunc,    FreeConstUtility,   FreeConstKeyName, FreeConstKeyDoName, FreeConstKeyI,
    FreeConstKeyOther, FreeConstKeyDo,     FreeConstKeyS,    FreeConstVar,
};

void SetProcessFormats() {
  platform::FormatSettings& formats = platform::ProcessFormats();
  formats.UpdateFormatSettings = false;
  formats.ShortDateFormat = u"yyyy-MM-dd";
  formats.LongDateFormat = u"yyyy-MM-dd";
  formats.ShortTimeFormat = u"hh:nn:ss";
  formats.LongTimeFormat = u"hh:nn:ss";
  formats.DateSeparator = u'-';
  formats.TimeSeparator = u':';
}

void TrySetToReady_DbCmn1() {
  CreateDbCmn();
  CreateUltDbScript();
  WriteHostLog(u"(xxxxTemp)(20200719_155201)xxxx temp ,after TrySetToReady_DbCmn1____x:" +
               BoolToText(DbCmnIsReady()));
}

}  // namespace

TOLVANE_API void TOLVANE_STDCALL CmdsInit(void) try {
  // Before any thread starts: a host may unload the library while they run.
  platform::HoldLibraryLoaded();
  SetProcessFormats();
  OpenOrCreateLogMutex();
  for (Procedure create : kMadeByInit) create();
  RegisterFrmUltPrinter();
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_TrySetAppToReady(void) try {
  bool ok = true;
  CreateDbPrts();
  CreateDbSwModules();
  CreateDbPermissions();
  SelectOemVariant();
  if (G_AppIsReady) return;
  for (CreatedFlag created : kRequiredForReadiness) {
    if (!created()) ok = false;
  }
  TrySetToReady_DbCmn1();
  if (!DbCmnCreated() || !UltDbScriptCreated()) ok = false;
  G_AppIsReady = ok;
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_GetAppIsReady(void) try {
  return G_AppIsReady ? 1 : 0;
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL CmdsUnInit(void) try {
  for (Procedure free : kFreedByUnInit) free();
  CloseLogMutex();
  UnRegisterFrmUltPrinter();
  // Every thread of the library has ended: the host's unload may now unload.
  platform::ReleaseLibraryHold();
} EXPORT_BOUNDARY
