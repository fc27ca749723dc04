#include "catalogue/UltDbSrtFtn.h"

#include <iterator>
#include <optional>
#include <vector>

#include "catalogue/ConstFtnSets.h"
#include "catalogue/SqlForms.h"
#include "platform/Exceptions.h"
#include "platform/ForcedUnwind.h"
#include "runtime/CmnException.h"
#include "runtime/Logs.h"

namespace {

constexpr char16_t kTable[] = u"Prt_Functn";

// A column of Prt_Functn with the literal its INSERT gives it.
struct FtnColumn {
  SqlColumn column;
  void (*value)(const TObjFunctn&, InsertRow&);
};

// Columns in table order.  The row values are the library's own data; SqlText
// still doubles any quote, so a text can never end its literal early.
const FtnColumn kColumns[] = {
  {{u"FtnNo", u"VARCHAR(128) PRIMARY KEY NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.FtnNo); }},
  {{u"FtnIsLock", u"INTEGER NOT NULL"}, [](const TObjFunctn& f, InsertRow& r) { r.AddInt(f.FtnIsLock); }},
  {{u"FtnLockDTime", u"DATETIME NOT NULL"}, [](const TObjFunctn& f, InsertRow& r) { r.AddDateTime(f.FtnLockDTime); }},
  {{u"Ftn_PmsNo", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Ftn_PmsNo); }},
  {{u"Ftn_PmsRes", u"INTEGER NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddInt(f.Ftn_PmsRes); }},
  {{u"Ftn_PrtNo", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Ftn_PrtNo); }},
  {{u"Ftn_Redundant_PmsTitle", u"VARCHAR(256) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Ftn_Redundant_PmsTitle); }},
  {{u"Ftn_Redundant_PmsResTitle", u"VARCHAR(256) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Ftn_Redundant_PmsResTitle); }},
  {{u"FtnRemarkS01", u"VARCHAR(1024) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.FtnRemarkS01); }},
  {{u"SysAddDateY", u"INTEGER NOT NULL"}, [](const TObjFunctn& f, InsertRow& r) { r.AddInt(f.SysAddDateY); }},
  {{u"SysAddDateM", u"INTEGER NOT NULL"}, [](const TObjFunctn& f, InsertRow& r) { r.AddInt(f.SysAddDateM); }},
  {{u"SysAddDateD", u"INTEGER NOT NULL"}, [](const TObjFunctn& f, InsertRow& r) { r.AddInt(f.SysAddDateD); }},
  {{u"SysAddDTime", u"DATETIME NOT NULL"}, [](const TObjFunctn& f, InsertRow& r) { r.AddDateTime(f.SysAddDTime); }},
  {{u"SysTheId", u"BIGINT NOT NULL", true}, [](const TObjFunctn& f, InsertRow& r) { r.AddInt(f.SysTheId); }},
  {{u"Xx_S_0064_01", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Xx_S_0064_01); }},
  {{u"Xx_S_0064_02", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Xx_S_0064_02); }},
  {{u"Xx_S_0064_03", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Xx_S_0064_03); }},
  {{u"Xx_S_0064_04", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Xx_S_0064_04); }},
  {{u"Xx_S_0064_05", u"VARCHAR(64) NOT NULL", false, true}, [](const TObjFunctn& f, InsertRow& r) { r.AddText(f.Xx_S_0064_05); }},
};

// The table's definition, column by column.
std::vector<SqlColumn> TableColumns() {
  std::vector<SqlColumn> columns;
  for (const FtnColumn& c : kColumns) columns.push_back(c.column);
  return columns;
}

Text CreateFtnTableSql() { return CreateTableSql(kTable, TableColumns()); }

// The column part of every row's INSERT, made once.
const InsertForm& FtnInsertForm() {
  static const InsertForm form(kTable, TableColumns(), u"    ");
  return form;
}

using MakeSet = std::unique_ptr<TConstFtnVar> (*)();

template <class Set>
std::unique_ptr<TConstFtnVar> Make() {
  return std::make_unique<Set>();
}

// The order of insertion, and so of the row identifiers.
const MakeSet kSetsInInsertOrder[] = {
  Make<TConstFtn__VR_S740>,
  Make<TConstFtn__VR_S740__Xx01>,
  Make<TConstFtn__E9>,
  Make<TConstFtn__VR_G580_P44>,
  Make<TConstFtn__Q70>,
  Make<TConstFtn__Q70R>,
  Make<TConstFtn__Q90__KQ_Q90>,
  Make<TConstFtn__Q95>,
  Make<TConstFtn__H630>,
  Make<TConstFtn__Z6>,
  Make<TConstFtn__Q70BT>,
  Make<TConstFtn__Q70__F83>,
  Make<TConstFtn__Q70R_Pro>,
  Make<TConstFtn__VR_U460>,
  Make<TConstFtn__S86Q>,
  Make<TConstFtn__VR_B860>,
  Make<TConstFtn__VR_U470>,
  Make<TConstFtn__Q70__W2>,
  Make<TConstFtn__KV919>,
  Make<TConstFtn__KV919M>,
  Make<TConstFtn__VR_Y8>,
  Make<TConstFtn__GC6000>,
  Make<TConstFtn_Cp__WS400>,
  Make<TConstFtn__oU7C_AlikeFtn_oU7T>,
  Make<TConstFtn__PL500>,
  Make<TConstFtn__PL700>,
  Make<TConstFtn__Lumen2900>,
};
static_assert(std::size(kSetsInInsertOrder) == kCapabilitySetCount);

}  // namespace

void TUltDbSrtFtn::SetReady() {
  if (FDb != nullptr) FReady = true;
}

void TUltDbSrtFtn::CreateTable() {
  if (!IsReady()) return;
  Guarded(u"ERRNO:20200815-182801,Msg:", [&] {
    if (FDb->TableExists(kTable)) return;
    FDb->ExecSQL(CreateFtnTableSql());
  });
}

void TUltDbSrtFtn::InsertOne(TObjFunctn& ftn) {
  if (!IsReady()) return;
  if (ftn.FtnInUse != 1) return;
  Guarded(u"ERRNO:20200731_113701,Msg:", [&] {
    ftn.PrepareInsert();
    InsertRow row(FtnInsertForm());
    for (const FtnColumn& c : kColumns) c.value(ftn, row);
    FDb->ExecSQLUtf8(row.Sql());
  });
}

void TUltDbSrtFtn::InsertSet(TConstFtnVar& set) {
  for (const std::unique_ptr<TObjFunctn>& ftn : set.List()) InsertOne(*ftn);
}

void TUltDbSrtFtn::InsertAll() {
  std::vector<std::unique_ptr<TConstFtnVar>> sets;
  for (MakeSet make : kSetsInInsertOrder) sets.push_back(make());
  for (const std::unique_ptr<TConstFtnVar>& set : sets) InsertSet(*set);
}

namespace {

// "(xxxxTemp)(20200719_155201)xxxx temp sql:" + the statement + " ,Count:" +
// the row count, then " ,Ftn_PmsRes:" + each value.  Apart from the query,
// so that a look-up with the log off carries none of it.
[[gnu::noinline]] void WritePmsResLog(std::u16string_view sql, int count,
                                      const std::vector<std::unique_ptr<TObjFunctn>>* list, size_t first) {
  Text log = u"(xxxxTemp)(20200719_155201)xxxx temp sql:" + Text(sql) + u" ,Count:" + platform::IntToText(count);
  if (list != nullptr) {
    for (size_t i = first; i < list->size(); ++i) log += u" ,Ftn_PmsRes:" + platform::IntToText((*list)[i]->Ftn_PmsRes);
  }
  WriteHostLog(log);
}

}  // namespace

bool TUltDbSrtFtn::SelectPmsRes(const TObjFunctn* filter,
                                std::vector<std::unique_ptr<TObjFunctn>>* list,
                                const TObjFlgFunctn* where, TObjFlgFunctn* loaded) {
  bool result = false;
  if (filter == nullptr) return false;
  std::optional<SqlQuery> query;
  try {
    // The look-up asks this query again and again: its text is made once
    // for each set of conditions (and each lock value in them).
    static QueryTexts texts;
    const bool byLock = where != nullptr && where->FtnIsLock;
    const uint64_t shape = (byLock ? 1u : 0u) | (where != nullptr && where->Ftn_PmsNo ? 2u : 0u) |
                           (where != nullptr && where->Ftn_PrtNo ? 4u : 0u) |
                           (byLock ? static_cast<uint64_t>(static_cast<uint32_t>(filter->FtnIsLock)) << 32 : 0);
    constexpr std::u16string_view kSelected[] = {u"Ftn_PmsRes"};
    query.emplace(texts, shape, kSelected, kTable);
    if (where != nullptr) {
      if (where->FtnIsLock) query->WhereInt(u"FtnIsLock", filter->FtnIsLock);
      if (where->Ftn_PmsNo) query->WhereText(u"Ftn_PmsNo", filter->Ftn_PmsNo);
      if (where->Ftn_PrtNo) query->WhereText(u"Ftn_PrtNo", filter->Ftn_PrtNo);
    }
    if (!IsReady()) throw platform::Exception(u"No connection attached");
    const std::unique_ptr<TSQLiteTable> rows = RunQuery(*FDb, *query);
    const size_t first = list != nullptr ? list->size() : 0;
    if (rows->Count() > 0) {
      result = true;
      if (list != nullptr) {
        for (; !rows->Eof(); rows->Next()) {
          auto ftn = std::make_unique<TObjFunctn>();
          ftn->Ftn_PmsRes = static_cast<int32_t>(rows->FieldAsInteger(u"Ftn_PmsRes"));
          if (loaded != nullptr) loaded->Ftn_PmsRes = true;
          list->push_back(std::move(ftn));
        }
      }
    }
    // A host asks many of these, and the line is written only while
    // debugging: it is put together only then.
    if (HostLogOn()) WritePmsResLog(query->Sql(), rows->Count(), list, first);
  } catch (...) {
    platform::LetForcedUnwindPass();
    // The look-up takes a failing query for no rows; the text goes nowhere.
    DiscardMessage(query ? Text(query->Sql()) : Text());
  }
  return result;
}
