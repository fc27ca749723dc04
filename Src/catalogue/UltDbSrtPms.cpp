#include "catalogue/UltDbSrtPms.h"

#include <vector>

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

}  // namespace

void TUltDbSrtPms::CreateTable() {
  if (!IsReady() || FDb->TableExists(kTable)) return;
  FDb->ExecSQL(CreateTableSql(kTable, kColumns));
}

void TUltDbSrtPms::InsertOne(TObjPermission& pms) {
  if (!IsReady()) return;
  Guarded(u"ERRNO:20200731_102001,Msg:", [&] {
    pms.PrepareInsert();
    std::vector<Text> names;
    for (const SqlColumn& column : kColumns) names.push_back(column.name);
    const Text values[] = {SqlText(pms.PmsNo),       SqlText(pms.PmsTitle),
                           SqlInt(pms.SysAddDateY),  SqlInt(pms.SysAddDateM),
                           SqlInt(pms.SysAddDateD),  SqlDateTime(pms.SysAddDTime),
                           SqlInt(pms.SysTheId)};
    FDb->ExecSQL(InsertSql(kTable, names, values, u"    "));
  });
}
