#include "catalogue/UltDbScript.h"

#include "catalogue/CatalogueLock.h"
#include "catalogue/DbCmn.h"
#include "catalogue/UltDbSrtFtn.h"
#include "catalogue/UltDbSrtPms.h"
#include "platform/DateTime.h"
#include "platform/ForcedUnwind.h"
#include "runtime/CommonFunctions.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"
#include "runtime/Singletons.h"

GlobalSingleton<TUltDbScript> G_UltDbScript("TUltDbScript");

// The build and the closing use the connection too, and a look-up must not
// find an object that is being made or freed.
void CreateUltDbScript() {
  platform::CriticalSectionGuard turn(CatalogueLock());
  G_UltDbScript.Create();
}
void FreeUltDbScript() {
  platform::CriticalSectionGuard turn(CatalogueLock());
  G_UltDbScript.Free();
}
bool UltDbScriptCreated() { return G_UltDbScript.Created(); }

namespace {
constexpr int32_t kStyleInMemory = 1;
constexpr int32_t kStyleDeveloperFile = 3;
}  // namespace

// Delegating to the empty constructor makes the object complete before the
// build starts, so a build that raises runs the destructor: the connection
// is closed and the destroy line written, and the next readiness step starts
// again from a new, empty database.
TUltDbScript::TUltDbScript() : TUltDbScript(Unbuilt{}) {
  WriteHostLog(u"TUltDbScript____x, Create____x");
  WriteDevLog(G_IsDebug ? u"TUltDbScript____x, beforeCreateDb____x,IsD"
                        : u"TUltDbScript____x, beforeCreateDb____x,IsNotD");
  const Text developerFile = GetDebugDbFileName();
  FDbSupportStyle = GetDbSupportStyle();
  WriteDevLog(u"TUltDbScript____x, beforeCreateDb____x,DbSupportStyle:" +
              platform::IntToText(FDbSupportStyle));
  if (FDbSupportStyle == kStyleDeveloperFile) {
    FDb = std::make_unique<TSQLiteDatabase>(developerFile);
    WriteDevLog(u"TUltDbScript____x, beforeCreateDb____x,F:" + developerFile);
  } else {
    FDb = std::make_unique<TSQLiteDatabase>(u":memory:");
    WriteDevLog(u"TUltDbScript____x, beforeCreateDb____x,F:mm____x");
  }
  FCopyBaseName = u"PrtMm";
  G_DbCmn.Get()->Attach(FDb.get());
  G_DbCmn.Get()->SetReady();
  Init1();
}

TUltDbScript::~TUltDbScript() {
  // The next-identifier object must not keep a connection that is closed here.
  if (TObjDbCmn* dbCmn = G_DbCmn.Get()) dbCmn->Detach(FDb.get());
  FDb.reset();
  // A log line that cannot be written must not end the process: this also
  // runs while the build's own exception is on its way out.  (The one
  // catch-all that cannot let the system's unwinding pass: nothing leaves a
  // destructor.)
  try {
    WriteHostLog(u"TUltDbScript____x, Destroy____x");
  } catch (...) {
  }
}

void TUltDbScript::Init1() {
  WriteHostLog(u"TUltDbScript____x, Init1____x");
  // The developer's own database file is used unchanged, so the scratch
  // tables go only into a catalogue built in memory.
  if (G_IsDebug && FDbSupportStyle == kStyleInMemory) {
    SelfTestTable1();
    SelfTestMoney1();
    SelfTestVarchar1();
    SelfTestDateTime1();
  }
  if (FDbSupportStyle == kStyleInMemory) {
    CreatePrtPrinterTable();
    InsertAllPrtPrinters();
    RunPermissionScript();
    RunFunctionScript();
  }
  if (G_IsDebug) WriteDebugCopies();
}

void TUltDbScript::InsertAllPrtPrinters() {
  try {
    FDb->BeginTransaction();
    AddPrtRow_1020();
    AddPrtRow_2007();
    AddPrtRow_1016();
    AddPrtRow_1006();
    AddPrtRow_2004();
    AddPrtRow_2005();
    AddPrtRow_1007();
    AddPrtRow_1008();
    AddPrtRow_2014();
    AddPrtRow_1009();
    AddPrtRow_1010();
    AddPrtRow_1011();
    AddPrtRow_1012();
    AddPrtRow_2006();
    AddPrtRow_1013();
    AddPrtRow_1014();
    AddPrtRow_1015();
    AddPrtRow_1035();
    AddPrtRow_1017();
    AddPrtRow_2008();
    AddPrtRow_1003();
    AddPrtRow_2009();
    AddPrtRow_1019();
    AddPrtRow_1001();
    AddPrtRow_2011();
    AddPrtRow_1021();
    AddPrtRow_1031();
    AddPrtRow_1022();
    AddPrtRow_2012();
    AddPrtRow_2019();
    AddPrtRow_2020();
    AddPrtRow_1023();
    AddPrtRow_2013();
    AddPrtRow_1024();
    AddPrtRow_1025();
    AddPrtRow_1026();
    AddPrtRow_1032();
    AddPrtRow_1033();
    AddPrtRow_2018();
    AddPrtRow_2021();
    AddPrtRow_1034();
    AddPrtRow_1038();
    AddPrtRow_1039();
    AddPrtRow_1040();
    AddPrtRow_2022();
    AddPrtRow_1041();
    AddPrtRow_1029();
    AddPrtRow_2016();
    AddPrtRow_2017();
    AddPrtRow_1030();
    AddPrtRow_2015();
    AddPrtRow_1036();
    AddPrtRow_1037();
    AddPrtRow_1042();
    AddPrtRow_2023();
    FDb->Commit();
  } catch (...) {
    platform::LetForcedUnwindPass();
    // All rows or none: a catalogue without printers still serves the rest.
    if (FDb->InTransaction()) FDb->Rollback();
  }
}

void TUltDbScript::RunPermissionScript() {
  TUltDbSrtPms script;
  script.Attach(FDb.get());
  script.SetReady();
  script.CreateTable();
  script.InsertAll();
}

void TUltDbScript::RunFunctionScript() {
  TUltDbSrtFtn script;
  script.Attach(FDb.get());
  script.SetReady();
  script.CreateTable();
  script.InsertAll();
}

void TUltDbScript::BackupToFile(TSQLiteDatabase& src, const Text& fileName) {
  TSQLiteDatabase copy(fileName);
  src.Backup(copy);
}

void TUltDbScript::WriteDebugCopies() {
  // The dated copy keeps each build; the plain one is always the latest.
  const Text debugFolder = G_BaseDbgPath.Get();
  const Text fileNames[] = {
      debugFolder + FCopyBaseName + platform::FormatDateTime(u"yyyymmdd_hhnnss_zzz", GetNow()) +
          u".db",
      debugFolder + FCopyBaseName,
  };
  for (const Text& fileName : fileNames) {
    WriteHostLog(u"TUltDbScript____x, tmpvFileFullName1:" + fileName);
    BackupToFile(*FDb, fileName);
  }
}
