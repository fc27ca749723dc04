#include "runtime/OemVariants.h"

#include "platform/Files.h"
#include "runtime/CmnFunc.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"

GlobalSingleton<TConstOemVar> G_OemVariant("TConstOemVar");

TConstOemVar::TConstOemVar() : PathDelim(GetPathDelimiter()) {}

namespace {

Text EnsureFolder(const Text& path) {
  if (!platform::DirectoryExists(path)) platform::CreateDir(path);
  return path;
}

bool IsFactoryTool(const Text& toolType, const Text& oemCo) {
  return toolType == u"POS" && oemCo == u"Pos_FactoryTool";
}

}  // namespace

void TConstOemVar::BuildOemFolders() {
  // OcFolderCode must be set before this runs. With PO10001Fty and "/" the base ends in
  // "PO10001Fty/" and the user data in "PO10001Fty/OcUserData/".
  const Text base = TObjCmnFunc().GetLocalAppDataPath() + PathDelim + OcFolderCode + PathDelim;
  // The base comes first because the other two folders lie inside it and CreateDir makes one level
  // only.
  OcBasePath = EnsureFolder(base);
  OcBaseUserDataPath = EnsureFolder(base + u"OcUserData" + PathDelim);
  OcBaseUserDefined01Path = EnsureFolder(base + u"OcUserDefined01" + PathDelim);
  WriteHostLog(u"(xxxxTempID20201010_120001_CheckOcBaseUs_xerDataPath:)(...)(Tolvane.dll):" +
               Text(u",Oc_BasePath____x:") + OcBasePath + u",Oc_BaseUserDataPath____x:" +
               OcBaseUserDataPath);
}

void TConstOemPos_FactoryTool_Var::Init_AfterOemSet() {
  TConstOemVar::Init_AfterOemSet();
  OcFolderCode = u"PO10001Fty";
  BuildOemFolders();
  WriteHostLog(u"(xxxxTempID20201010_115901_Init_AfterOe_xmSet:)(...)(Tolvane.dll):");
}

void SelectOemVariant() {
  if (G_OemVariant.Created() || G_OemVariant.Get() != nullptr) return;
  // One copy of each setting serves all the tests below, even if another thread replaces it
  // meanwhile.
  const Text toolType = G_ToolType.Get();
  const Text oemCo = G_OemCo.Get();
  // Each variant is stored and flagged before its log line, so a failing log
  // leaves the choice made.
  if (toolType == u"Label" && oemCo == u"Label_Q70") {
    G_OemVariant.Create([] { return new TConstOemLabelQ70Var(); });
    WriteHostLog(u"(Oem_LabelQ70____x:)(...)(Tolvane.dll):");
    return;
  }
  if (toolType == u"Label" && (oemCo == u"Label_ElectricBusiness" || oemCo == u"Label_Channel")) {
    // These companies have no variant of their own yet: they get the default.
  } else if (IsFactoryTool(toolType, oemCo)) {
    G_OemVariant.Create([] { return new TConstOemPos_FactoryTool_Var(); });
    WriteHostLog(u"(Oem_Pos_FactoryTool____x:)(...)(Tolvane.dll):");
    G_OemVariant.Get()->Init_AfterOemSet();
    return;
  }
  // The empty branch above ends here too, as does an unmatched pair such as POS with another
  // company.
  G_OemVariant.Create([] { return new TConstOemUnknownUnknownVar(); });
  WriteHostLog(u"(Oem_UnknownUnknown____x:)(...)(Tolvane.dll):");
}

// Frees the object only: the folders stay on disk, and a later SelectOemVariant chooses afresh.
void FreeOemVariant() { G_OemVariant.Free(); }

namespace {

// The first two folder exports: only while the settings name the factory tool.
void AnswerFactoryFolder(TolvaneBool* Ok, TolvaneChar* Buf, const char16_t* logLine,
                         Text TConstOemVar::*folder) {
  // Both outputs get their negative answer first, so they are defined even when the log line below
  // raises.
  WriteBool(Ok, false);
  CopyToWideBuffer(Text(), Buf);
  bool found = false;
  Text path;
  // The settings are read again because a setter may have changed them since the variant was
  // chosen.
  if (IsFactoryTool(G_ToolType.Get(), G_OemCo.Get()) && G_OemVariant.Created()) {
    WriteHostLog(logLine);
    const Text& candidate = G_OemVariant.Get()->*folder;
    if (platform::DirectoryExists(candidate)) {
      path = candidate;
      found = true;
    }
  }
  WriteBool(Ok, found);
  CopyToWideBuffer(path, Buf);
}

}  // namespace

TOLVANE_API void TOLVANE_STDCALL Cmds_GetOcBasePath(TolvaneBool* Ok, TolvaneChar* Buf) try {
  AnswerFactoryFolder(Ok, Buf, u"(xxxxTempID20201010_102301__Cmds_GetOcBasePa_xth:)(...)(Tolvane.dll):",
                      &TConstOemVar::OcBasePath);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_GetOcBaseUserDataPath(TolvaneBool* Ok, TolvaneChar* Buf) try {
  AnswerFactoryFolder(Ok, Buf, u"(xxxx temp ID:20201010_101901:)(...)(Tolvane.dll):",
                      &TConstOemVar::OcBaseUserDataPath);
} EXPORT_BOUNDARY

TOLVANE_API void TOLVANE_STDCALL Cmds_GetOcBaseUserDefined01Path(TolvaneBool* Ok, TolvaneChar* Buf) try {
  WriteBool(Ok, false);
  CopyToWideBuffer(Text(), Buf);
  // The test is on the base folder; the answer is the user-defined folder.
  if (G_OemVariant.Created() && platform::DirectoryExists(G_OemVariant.Get()->OcBasePath)) {
    CopyToWideBuffer(G_OemVariant.Get()->OcBaseUserDefined01Path, Buf);
    WriteBool(Ok, true);
  }
} EXPORT_BOUNDARY

bool OemVariantCreated() { return G_OemVariant.Created(); }
