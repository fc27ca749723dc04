/*
 * Numbers new rows by asking the borrowed connection for a column's current maximum. The free
 * functions make, free and test the one shared instance.
 */
#include "catalogue/DbCmn.h"

#include "catalogue/SqlForms.h"
#include "platform/ForcedUnwind.h"
#include "runtime/CmnException.h"
#include "runtime/Singletons.h"

GlobalSingleton<TObjDbCmn> G_DbCmn("TObjDbCmn");

void CreateDbCmn() { G_DbCmn.Create(); }
void FreeDbCmn() { G_DbCmn.Free(); }
bool DbCmnCreated() { return G_DbCmn.Created(); }
bool DbCmnIsReady() { return G_DbCmn.Get() != nullptr && G_DbCmn.Get()->IsReady(); }

void TObjDbCmn::SetReady() {
  if (FDb != nullptr) FReady = true;
}

void TObjDbCmn::Detach(TSQLiteDatabase* db) {
  if (FDb == db) {
    FDb = nullptr;
    FReady = false;
  }
}

int64_t TObjDbCmn::NextId(const Text& table, const Text& column) {
  if (!IsReady()) return 0;
  try {
    const SqlQuery query({u"MAX(" + column + u") AS TheMax"}, table);
    const auto result = RunQuery(*FDb, query);
    if (result->Count() < 1) return 1;
    // An aggregate query gives one row even over an empty table, with NULL as TheMax, so the 1 for
    // an empty table depends on NULL being read as 0. A maximum of 41 gives 42.
    return result->FieldAsInteger(u"TheMax") + 1;
  } catch (...) {
    platform::LetForcedUnwindPass();
    throw CmnException(u"(ERRNO:20200807_090701)");
  }
}
