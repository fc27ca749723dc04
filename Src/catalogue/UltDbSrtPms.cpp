/*
 * Creates the Prt_Permission table and writes single rows to it, both only when IsReady holds.
 * kColumns supplies the table definition and the shared column part of the INSERT, so the Add
 * calls in InsertOne must follow its order.
 */
#include "catalogue/UltDbSrtPms.h"

#include "catalogue/SqlForms.h"
#include "runtime/CmnException.h"

namespace {

constexpr char16_t kTable[] = u"Prt_Permission";

const SqlColumn kColumns[] = {
    {u"PmsNo", u"VARCHAR(64) PRIMARY KEY NOT NULL", false, true},
    {u"PmsTitle", u"VARCHAR(256) NOT NULL"},
    {u"SysAddDateY", u"INTEGER NOT NULL"},
    {u"SysAddDateM", u"INTEGER NOT NULL"},
    {u"SysAddDateD", u"INTEGER NOT NULL"},
    {u"SysAddDTime", u"DATETIME NOT NULL"},
    {u"SysTheId", u"BIGINT NOT NULL", true},
};

// The column part of every row's INSERT, made once.
const InsertForm& PmsInsertForm() {
  static const InsertForm form(kTable, kColumns, u"    ");
  return form;
}

}  // namespace

void TUltDbSrtPms::CreateTable() {
  if (!IsReady() || FDb->TableExists(kTable)) return;
  FDb->ExecSQL(CreateTableSql(kTable, kColumns));
}

void TUltDbSrtPms::InsertOne(TObjPermission& pms) {
  if (!IsReady()) return;
  Guarded(u"ERRNO:20200731_102001,Msg:", [&] {
    // Runs inside the guard, so its failure gets the same prefix as a failed INSERT, and before
    // the Add calls, which read the date columns it sets.
    pms.PrepareInsert();
    InsertRow row(PmsInsertForm());
    row.AddText(pms.PmsNo);
    row.AddText(pms.PmsTitle);
    row.AddInt(pms.SysAddDateY);
    row.AddInt(pms.SysAddDateM);
    row.AddInt(pms.SysAddDateD);
    row.AddDateTime(pms.SysAddDTime);
    row.AddInt(pms.SysTheId);
    FDb->ExecSQLUtf8(row.Sql());
  });
}
