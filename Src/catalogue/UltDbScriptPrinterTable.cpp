// Prt_Printer: its definition, the insert of one row and the two printer
// queries of the catalogue object.
#include <array>

#include "catalogue/SqlForms.h"
#include "catalogue/UltDbScript.h"
#include "platform/ForcedUnwind.h"
#include "runtime/CmnException.h"
#include "runtime/Logs.h"

namespace {

// Keeps the table's definition, its row insert and its two look-ups together, driven by two static
// arrays. kColumns supplies both the column definitions and the value writers, so the CREATE TABLE
// and INSERT statements share one order. kSelectable drives the general query twice, first to
// build the SELECT and then to copy fields into records. Both look-ups report a failed query
// through their bool result instead of raising, while table creation and insert let failures reach
// the caller.
constexpr char16_t kTable[] = u"Prt_Printer";
// Attached to PrtKind alone in kColumns. Its entry [2] is the kind that
// Prt_Printer_FindPrtBasName_ByPrtDefName filters on.
constexpr char16_t kKindList[] =
    u"[0]=Unknown,[1]=Bas Printer,[2]=Derivative Printer,[3]=...,[4]=...,...";
// SQLite gives such a column text affinity and does not enforce the length, so a longer text is
// stored whole.
constexpr char16_t kV64[] = u"VARCHAR(64) NOT NULL";
constexpr char16_t kInt[] = u"INTEGER NOT NULL";

// A column of the table and the literal of its value in a record.
struct PrtColumn {
  SqlColumn column;
  // A plain function pointer, so the lambdas in kColumns must stay without captures. Each one
  // appends exactly one literal; appending none or two would shift the values after it against the
  // column list.
  void (*value)(const TObjPrt& p, InsertRow& row);
};

// In table order: "unique" and "comment" as the table's definition marks them.
const PrtColumn kColumns[] = {
    {{u"PrtNo", u"VARCHAR(64) PRIMARY KEY NOT NULL", false, true}, [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtNo); }},
    {{u"PrtDefName", kV64, true, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtDefName); }},
    {{u"PrtBasName", kV64, false, true},                           [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtBasName); }},
    {{u"PrtKind", kInt, false, true, kKindList},                   [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtKind); }},
    {{u"PrtType", kInt, false, true},                              [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtType); }},
    {{u"PrtProtCount", kInt, false, true},                         [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtProtCount); }},
    {{u"PrtProt01", kInt, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtProt01); }},
    {{u"PrtProt02", kInt, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtProt02); }},
    {{u"PrtProt03", kInt, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtProt03); }},
    {{u"PrtToolCount", kInt, false, true},                         [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtToolCount); }},
    {{u"PrtTool01", kV64, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTool01); }},
    {{u"PrtTool02", kV64, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTool02); }},
    {{u"PrtTool03", kV64, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTool03); }},
    {{u"PrtTool04", kV64, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTool04); }},
    {{u"PrtTool05", kV64, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTool05); }},
    {{u"PrtTool06", kV64, false, true},                            [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTool06); }},
    {{u"PrtOemCoNo", kV64, false, true},                           [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtOemCoNo); }},
    {{u"PrtOemCoName", kV64, false, true},                         [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtOemCoName); }},
    {{u"PrtTitle", u"VARCHAR(256) NOT NULL"},                      [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtTitle); }},
    {{u"PrtDesc", u"VARCHAR(4000) NOT NULL"},                      [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtDesc); }},
    {{u"PrtRemarkId", u"BIGINT NOT NULL", true},                   [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.PrtRemarkId); }},
    {{u"PrtRemarkS01", u"VARCHAR(4000) NOT NULL"},                 [](const TObjPrt& p, InsertRow& r) { r.AddText(p.PrtRemarkS01); }},
    {{u"SysAddDateY", kInt},                                       [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.SysAddDateY); }},
    {{u"SysAddDateM", kInt},                                       [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.SysAddDateM); }},
    {{u"SysAddDateD", kInt},                                       [](const TObjPrt& p, InsertRow& r) { r.AddInt(p.SysAddDateD); }},
    {{u"SysAddDTime", u"DATETIME NOT NULL"},                       [](const TObjPrt& p, InsertRow& r) { r.AddDateTime(p.SysAddDTime); }},
    {{u"Xx_S_0064_01", kV64, true, true},                          [](const TObjPrt& p, InsertRow& r) { r.AddText(p.Xx_S_0064_01); }},
    {{u"Xx_S_0064_02", kV64, true, true},                          [](const TObjPrt& p, InsertRow& r) { r.AddText(p.Xx_S_0064_02); }},
    {{u"Xx_S_0064_03", kV64, true, true},                          [](const TObjPrt& p, InsertRow& r) { r.AddText(p.Xx_S_0064_03); }},
    {{u"Xx_S_0064_04", kV64, false, true},                         [](const TObjPrt& p, InsertRow& r) { r.AddText(p.Xx_S_0064_04); }},
    {{u"Xx_S_0064_05", kV64, false, true},                         [](const TObjPrt& p, InsertRow& r) { r.AddText(p.Xx_S_0064_05); }},
};
constexpr size_t kColumnCount = std::size(kColumns);

// A column that a query may select besides PrtNo, in the order of the
// SELECT, with the record field it fills.
struct SelectableColumn {
  bool TObjFlgPrt::*flag;
  const char16_t* name;
  // Exactly one of text and integer is set in each entry; the reading loop tests only text and
  // dereferences integer otherwise.
  Text TObjPrt::*text;      // null for an integer column
  int32_t TObjPrt::*integer;
};

// The index of an entry also picks its bit in the query's shape, so the 64-bit shape has room for
// 63 entries beside the condition bit. A table column without an entry, such as PrtTitle, is
// neither selected nor filled.
const SelectableColumn kSelectable[] = {
    {&TObjFlgPrt::PrtDefName,   u"PrtDefName",   &TObjPrt::PrtDefName,   nullptr},
    {&TObjFlgPrt::PrtBasName,   u"PrtBasName",   &TObjPrt::PrtBasName,   nullptr},
    {&TObjFlgPrt::PrtKind,      u"PrtKind",      nullptr,                &TObjPrt::PrtKind},
    {&TObjFlgPrt::PrtType,      u"PrtType",      nullptr,                &TObjPrt::PrtType},
    {&TObjFlgPrt::PrtProtCount, u"PrtProtCount", nullptr,                &TObjPrt::PrtProtCount},
    {&TObjFlgPrt::PrtProt01,    u"PrtProt01",    nullptr,                &TObjPrt::PrtProt01},
    {&TObjFlgPrt::PrtProt02,    u"PrtProt02",    nullptr,                &TObjPrt::PrtProt02},
    {&TObjFlgPrt::PrtToolCount, u"PrtToolCount", nullptr,                &TObjPrt::PrtToolCount},
    {&TObjFlgPrt::PrtTool01,    u"PrtTool01",    &TObjPrt::PrtTool01,    nullptr},
    {&TObjFlgPrt::PrtTool02,    u"PrtTool02",    &TObjPrt::PrtTool02,    nullptr},
    {&TObjFlgPrt::PrtTool03,    u"PrtTool03",    &TObjPrt::PrtTool03,    nullptr},
    {&TObjFlgPrt::PrtTool04,    u"PrtTool04",    &TObjPrt::PrtTool04,    nullptr},
    {&TObjFlgPrt::PrtTool05,    u"PrtTool05",    &TObjPrt::PrtTool05,    nullptr},
    {&TObjFlgPrt::PrtTool06,    u"PrtTool06",    &TObjPrt::PrtTool06,    nullptr},
    {&TObjFlgPrt::PrtRemarkS01, u"PrtRemarkS01", &TObjPrt::PrtRemarkS01, nullptr},
};

// The table's definition, column by column.
std::array<SqlColumn, kColumnCount> TableColumns() {
  std::array<SqlColumn, kColumnCount> columns;
  for (size_t i = 0; i < kColumnCount; ++i) columns[i] = kColumns[i].column;
  return columns;
}

// The column part of every row's INSERT, made once.
const InsertForm& PrtInsertForm() {
  // Built on the first insert and then kept for the life of the process; a function-local static
  // is initialised once even when threads race to it.
  static const InsertForm form(kTable, TableColumns(), u"");
  return form;
}

// A null flag set counts as nothing flagged: a null where gives no condition, and a null cols
// selects PrtNo alone.
bool Flagged(const TObjFlgPrt* flags, bool TObjFlgPrt::*flag) {
  return flags != nullptr && flags->*flag;
}

}  // namespace

void TUltDbScript::CreatePrtPrinterTable() {
  // An existing table is left as it stands, so a change to kColumns reaches only databases that do
  // not have the table yet. The index, too, is created only together with a new table.
  if (FDb->TableExists(kTable)) return;
  FDb->ExecSQL(CreateTableSql(kTable, TableColumns()));
  // Gives "CREATE INDEX Index__Prt_Printer__PrtRemarkId on Prt_Printer (PrtRemarkId)". The Text
  // around kTable is needed because two character arrays cannot be joined with +.
  FDb->ExecSQL(u"CREATE INDEX Index__" + Text(kTable) + u"__" + u"PrtRemarkId" + u" on " + kTable +
               u" (" + u"PrtRemarkId" + u")");
}

// Writes the record exactly as given: PrtRemarkId and the SysAdd date fields are not assigned
// here, so the caller must fill them first.
void TUltDbScript::InsertPrtPrinter(const TObjPrt& prt) {
  Guarded(u"ERRNO:20200730_141301,Msg:", [&] {
    InsertRow row(PrtInsertForm());
    // Runs in the array order from which the form's column list was made; that shared order is
    // what pairs each value with its column.
    for (const PrtColumn& c : kColumns) c.value(prt, row);
    FDb->ExecSQLUtf8(row.Sql());
  });
}

bool TUltDbScript::SelectPrtPrinters(const TObjPrt* filter,
                                     std::vector<std::unique_ptr<TObjPrt>>* list,
                                     const TObjFlgPrt* where, const TObjFlgPrt* cols) {
  bool result = false;
  if (filter == nullptr) return result;
  try {
    // The look-up asks this query again and again: its text is made once
    // for each choice of columns and condition.
    static QueryTexts texts;
    std::array<std::u16string_view, 1 + std::size(kSelectable)> selected;
    size_t count = 0;
    uint64_t shape = Flagged(where, &TObjFlgPrt::PrtDefName) ? 1 : 0;
    selected[count++] = u"PrtNo";
    for (size_t i = 0; i < std::size(kSelectable); ++i) {
      if (!Flagged(cols, kSelectable[i].flag)) continue;
      selected[count++] = kSelectable[i].name;
      shape |= uint64_t{2} << i;
    }
    SqlQuery query(texts, shape, std::span(selected.data(), count), kTable);
    if (Flagged(where, &TObjFlgPrt::PrtDefName)) query.WhereText(u"PrtDefName", filter->PrtDefName);
    const auto rows = RunQuery(*FDb, query);
    if (rows->Count() < 1) return result;
    result = true;
    if (list == nullptr) return result;
    for (; !rows->Eof(); rows->Next()) {
      auto prt = std::make_unique<TObjPrt>();
      if (Flagged(cols, &TObjFlgPrt::PrtNo)) prt->PrtNo = rows->FieldAsString(u"PrtNo");
      for (const SelectableColumn& c : kSelectable) {
        if (!Flagged(cols, c.flag)) continue;
        if (c.text != nullptr) {
          (*prt).*c.text = rows->FieldAsString(c.name);
        } else {
          (*prt).*c.integer = static_cast<int32_t>(rows->FieldAsInteger(c.name));
        }
      }
      list->push_back(std::move(prt));
    }
  } catch (...) {
    platform::LetForcedUnwindPass();
    // Every failure counts as not found; no caller has a use for its reason.
  }
  return result;
}

bool TUltDbScript::Prt_Printer_FindPrtBasName_ByPrtDefName(const Text& defName, Text& basName) {
  WriteHostLog(u"TUltDbScript____x, Prt_Printer_FindPrtBasName_ByPrtDefName____x");
  bool result = false;
  basName.clear();
  try {
    SqlQuery query({u"PrtBasName"}, kTable, false);
    query.WhereText(u"PrtDefName", defName);
    query.WhereInt(u"PrtKind", 2);
    const auto rows = RunQuery(*FDb, query);
    WriteHostLog(u"TUltDbScript____x, Prt_Printer_FindPrtBasName_ByPrtDefName____x ,after GetTable: ,Count:" +
                 platform::IntToText(rows->Count()) + u" ,sql:" + Text(query.Sql()));
    if (rows->Count() >= 1) {
      result = true;
      basName = rows->FieldAsString(u"PrtBasName");
    }
  } catch (...) {
    platform::LetForcedUnwindPass();
    // As for the printer rows: a failure is reported as not found.
  }
  return result;
}
