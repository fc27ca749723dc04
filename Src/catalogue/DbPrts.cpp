/*
 * Copies the built-in printer table into owned records when the singleton is created. The
 * constructor passes each row through AddPrt, which appends without looking for duplicates.
 */
#include "catalogue/DbPrts.h"

#include "catalogue/data/BuiltInLists.h"
#include "runtime/Singletons.h"

GlobalSingleton<TDbPrts> G_DbPrts("TDbPrts");

void CreateDbPrts() { G_DbPrts.Create(); }
void FreeDbPrts() { G_DbPrts.Free(); }
bool DbPrtsCreated() { return G_DbPrts.Created(); }

TDbPrts::TDbPrts() {
  for (const BuiltInPrtData& p : kBuiltInPrts) {
    // A row gives its printer number either through a function or, when that pointer is null, as
    // its own text, so one of the two must be filled in.
    AddPrt(p.prtNo != nullptr ? p.prtNo() : Text(p.ownPrtNo), p.defName(), p.basName(), p.title, u"",
           p.remarkId, u"", p.type);
  }
}

TDbPrts::~TDbPrts() {
  while (!Prts.empty()) Prts.pop_back();
}

bool TDbPrts::AddPrt(const Text& prtNo, const Text& prtDefName, const Text& prtBasName,
                     const Text& prtTitle, const Text& prtDesc, int32_t prtRemarkId,
                     const Text& prtRemarkS01, int32_t prtType) {
  auto prt = std::make_unique<TObjPrt>();
  prt->PrtNo = prtNo;
  prt->PrtDefName = prtDefName;
  prt->PrtBasName = prtBasName;
  prt->PrtTitle = prtTitle;
  prt->PrtDesc = prtDesc;
  prt->PrtRemarkId = prtRemarkId;
  prt->PrtRemarkS01 = prtRemarkS01;
  prt->PrtType = prtType;
  // Ownership moves into the list here; prt is null afterwards.
  Prts.push_back(std::move(prt));
  return true;
}
