// OEM variants: chosen once, from the tool type and OEM company, by the first
// Cmds_TrySetAppToReady.  The factory tool of the POS line owns a folder tree
// under LOCALAPPDATA and creates it when it is chosen; the others have no
// folders.
#pragma once

#include "platform/Text.h"
#include "runtime/Singleton.h"

class TConstOemVar {
 public:
  TConstOemVar();
  virtual ~TConstOemVar() = default;

  // The hook run after the variant has been chosen; empty here.
  virtual void Init_AfterOemSet() {}

  // Builds and, when missing, creates (one level each) base, user-data and
  // user-defined folders under LOCALAPPDATA.  Creation failures are ignored;
  // the paths are stored either way.
  void BuildOemFolders();

  Text PathDelim;
  Text OcFolderCode;
  Text OcBasePath;
  Text OcBaseUserDataPath;
  Text OcBaseUserDefined01Path;
};

class TConstOemPos_FactoryTool_Var : public TConstOemVar {
 public:
  void Init_AfterOemSet() override;
};

class TConstOemLabelQ70Var : public TConstOemVar {};

class TConstOemUnknownUnknownVar : public TConstOemVar {};

extern GlobalSingleton<TConstOemVar> G_OemVariant;

// Chooses and makes the variant once, from G_ToolType and G_OemCo as they
// stand; exact, case-sensitive comparisons.
void SelectOemVariant();
void FreeOemVariant();
