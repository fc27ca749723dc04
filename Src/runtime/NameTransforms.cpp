// The printer name transforms: the base model of a printer name, from a fixed
// alias table and then from the derivative models of the catalogue, and the
// one mapped model name.
#include "catalogue/CatalogueLock.h"
#include "catalogue/UltDbScript.h"
#include "catalogue/data/ModelNames.h"
#include "runtime/CommonFunctions.h"
#include "runtime/ExportFrame.h"
#include "runtime/Globals.h"
#include "runtime/Logs.h"

namespace {

// Printer names that are sold under another name than their base model's,
// searched in this order.
struct AliasRow {
  Text (*name)();
  Text (*baseName)();
};
const AliasRow kAliasRows[] = {
    {PrtDefName_2006,     PrtBasName_2006},
    {AliasName_F83BT,     AliasBasName_F83BT},
    {PrtDefName_2001,     PrtBasName_2001},
    {PrtDefName_2002,     PrtBasName_2002},
    {AliasName_VR7,       AliasBasName_VR7},
    {AliasName_VR6,       AliasBasName_VR6},
    {PrtDefName_2003,     PrtBasName_2003},
    {AliasName_RJ93,      AliasBasName_RJ93},
    {AliasName_ZLV779,    AliasBasName_ZLV779},
    {AliasName_KV13,      AliasBasName_KV13},
    {AliasName_eGLIDE_2,  AliasBasName_eGLIDE_2},
    {AliasName_U290,      AliasBasName_U290},
};

bool FindAliasBaseName(const Text& name, Text& baseName) {
  for (const AliasRow& row : kAliasRows) {
    if (name == row.name()) {
      baseName = row.baseName();
      return true;
    }
  }
  return false;
}

// The catalogue's base model of a derivative; false while there is no
// catalogue to ask.
bool FindDerivativeBaseName(const Text& name, Text& baseName) {
  const LockedCatalogue locked;
  TUltDbScript* catalogue = locked.Get();
  if (!G_AppIsReady || catalogue == nullptr) return false;
  return catalogue->Prt_Printer_FindPrtBasName_ByPrtDefName(name, baseName);
}

}  // namespace

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_TransformPrtName(const TolvaneChar* Name,
                                                              TolvaneChar* OutBuf) try {
  if (Name == nullptr) return 0;
  const Text name = WideCharToText(Name);
  Text output;
  bool found = FindAliasBaseName(name, output);
  if (!found) {
    WriteHostLog(u"xxxx_ID:20200727_171201,G_AppIsReady:" + BoolToText(G_AppIsReady));
    found = FindDerivativeBaseName(name, output);
  }
  CopyToWideBuffer(found ? output : name, OutBuf);
  return found ? 1 : 0;
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_TransformPrtMapModel(const TolvaneChar* Name,
                                                                  TolvaneChar* OutBuf) try {
  if (Name == nullptr) return 0;
  const Text name = WideCharToText(Name);
  const bool mapped = name == MapModelName_NTB9();
  CopyToWideBuffer(mapped ? Text(u"F57") : name, OutBuf);
  return mapped ? 1 : 0;
} EXPORT_BOUNDARY

TOLVANE_API TolvaneBool TOLVANE_STDCALL Cmds_Bytes_To_HexadecimalStr(intptr_t /*V1*/,
                                                                     intptr_t /*V2*/,
                                                                     intptr_t /*V3*/,
                                                                     intptr_t /*V4*/) try {
  return 0;
} EXPORT_BOUNDARY
