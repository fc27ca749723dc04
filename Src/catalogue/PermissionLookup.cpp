/*
 * Resolves a permission in two queries under one hold of the catalogue lock: display name to
 * printer number, then printer number and permission number to the value.
 */
#include "catalogue/CatalogueLock.h"
#include "catalogue/FunctnRecords.h"
#include "catalogue/PermissionRules.h"
#include "catalogue/PrtRecords.h"
#include "catalogue/UltDbScript.h"
#include "catalogue/UltDbSrtFtn.h"

namespace {

// The PrtNo of the single printer row whose display name is baseName; empty
// when there is none or several.  False when the query found no row.
bool FindPrinterNumber(TUltDbScript& catalogue, const Text& baseName, Text& prtNo) {
  TObjPrt filter;
  filter.PrtDefName = baseName;
  TObjFlgPrt where;
  where.PrtDefName = true;
  TObjFlgPrt cols;
  cols.PrtNo = true;
  std::vector<std::unique_ptr<TObjPrt>> rows;
  const bool found = catalogue.SelectPrtPrinters(&filter, &rows, &where, &cols);
  // With several rows the result is still true but prtNo stays empty, so the caller goes on to
  // query capabilities for an empty printer number.
  if (found && rows.size() == 1) prtNo = std::move(rows.front()->PrtNo);
  return found;
}

}  // namespace

PermissionAnswer LookupPermission(const Text& number, const Text& baseName) {
  PermissionAnswer answer;
  // Declared before script and rows, so these are destroyed while the lock is still held.
  const LockedCatalogue locked;
  TUltDbScript* catalogue = locked.Get();
  if (catalogue == nullptr) return answer;

  Text prtNo;
  if (!FindPrinterNumber(*catalogue, baseName, prtNo)) return answer;

  TUltDbSrtFtn script;
  script.Attach(&catalogue->Db());
  script.SetReady();
  TObjFunctn filter;
  filter.FtnIsLock = 1;
  filter.Ftn_PmsNo = number;
  filter.Ftn_PrtNo = std::move(prtNo);
  TObjFlgFunctn where;
  where.FtnIsLock = true;
  where.Ftn_PmsNo = true;
  where.Ftn_PrtNo = true;
  TObjFlgFunctn loaded;
  std::vector<std::unique_ptr<TObjFunctn>> rows;
  // Two matching rows count as not found; neither value is preferred.
  if (script.SelectPmsRes(&filter, &rows, &where, &loaded) && rows.size() == 1) {
    answer.value = rows.front()->Ftn_PmsRes;
    answer.found = true;
  }
  return answer;
}
