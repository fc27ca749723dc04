/*
 * Defines the scratch tables as arrays of column declarations and builds their SQL by plain
 * concatenation. A ScratchTable only points at its name and declarations, which live as long as
 * the program. Creation goes through ScratchCreateTableSql; ScratchInsertSql writes rows and
 * expects text values to be quoted already, for instance by DoubleQuoted.
 */
#include "catalogue/ScratchTables.h"

#include "catalogue/SqlForms.h"

namespace {

// SQLite requires the parentheses around a default that is an expression, as in the two datetime
// columns.
constexpr const char16_t* kTestTable1Declarations[] = {
    u"[ID] INTEGER PRIMARY KEY",
    u",[OtherID] INTEGER NOT NULL DEFAULT 0",
    u",[Name] VARCHAR (255) NOT NULL DEFAULT \"_\"",
    u",[Number] FLOAT NOT NULL DEFAULT 0.9876",
    u",[REAL_1] REAL NOT NULL DEFAULT 0.11",
    u",[DOUBLE_1] DOUBLE NOT NULL DEFAULT 0.99",
    u",[decimal_1] decimal NOT NULL DEFAULT 0.99",
    u",[decimal_18_8] decimal(18, 8) NOT NULL DEFAULT 0.99",
    u",[decimal_18_8_Str] VARCHAR (255) NOT NULL DEFAULT \"_\"",
    u",[MONEY_1] MONEY NOT NULL DEFAULT 0.99",
    u",[TIMESTAMP_1] TIMESTAMP NOT NULL default (datetime('now', 'localtime'))",
    u",[DATETIME_1] DATETIME NOT NULL default (datetime('now', 'localtime'))",
    u",[BIGINT_1] BIGINT NOT NULL DEFAULT 0",
    u",[notes] BLOB",
    u",[picture] BLOB COLLATE NOCASE",
};

constexpr const char16_t* kTestTable2Declarations[] = {
    u"[ID] INTEGER PRIMARY KEY",
    u",[OtherID] INTEGER NULL",
    u",[Name] VARCHAR (255)",
    u",[Number] FLOAT",
    u", [notes] BLOB",
    u", [picture] BLOB COLLATE NOCASE",
};

constexpr const char16_t* kTestTableMoney1Declarations[] = {
    u"[ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL",
    u",[MONEY_1] MONEY NOT NULL DEFAULT 0.99",
};

// SQLite does not enforce the length of a VARCHAR, so longer texts are stored whole.
constexpr const char16_t* kTestTableVarchar1Declarations[] = {
    u"[ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL",
    u",[VARCHAR_1] VARCHAR (18001) NOT NULL DEFAULT ''",
};

// The date column has no default, so an insert must supply it; ID may be left out and SQLite
// assigns it.
constexpr const char16_t* kTestTableDateTime1Declarations[] = {
    u"[ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL",
    u",[DATETIME_1] DATETIME NOT NULL",
};

}  // namespace

const ScratchTable kTestTable1{u"testTable1", kTestTable1Declarations};
const ScratchTable kTestTable2{u"testTable2", kTestTable2Declarations};
const ScratchTable kTestTableMoney1{u"testTable_MONEY_1", kTestTableMoney1Declarations};
const ScratchTable kTestTableVarchar1{u"testTable_VARCHAR_1", kTestTableVarchar1Declarations};
const ScratchTable kTestTableDateTime1{u"testTable_DATETIME_1", kTestTableDateTime1Declarations};

Text ScratchCreateTableSql(const ScratchTable& table) {
  Text sql = u"CREATE TABLE " + Text(table.name) + u" (";
  for (const char16_t* declaration : table.declarations) sql += declaration;
  return sql + u");";
}

void CreateScratchTable(TSQLiteDatabase& db, const ScratchTable& table) {
  // A table that already exists is left as it is, so a changed declaration takes effect only after
  // the old table is dropped.
  if (!db.TableExists(table.name)) db.ExecSQL(ScratchCreateTableSql(table));
}

// Values go in unescaped and must follow the order of columns. Table t with columns "[A],[B]" and
// values 1 and 2 gives INSERT INTO t([A],[B]) VALUES (1,2);
Text ScratchInsertSql(const Text& table, const Text& columns, std::initializer_list<Text> values) {
  Text sql = u"INSERT INTO " + table + u"(" + columns + u") " + u"VALUES (";
  bool first = true;
  for (const Text& value : values) {
    if (!first) sql += u",";
    sql += value;
    first = false;
  }
  return sql + u");";
}

// The text a"b becomes "a""b", so an inner quote does not end the literal.
Text DoubleQuoted(const Text& value) { return QuotedLiteral(value, u'"'); }
