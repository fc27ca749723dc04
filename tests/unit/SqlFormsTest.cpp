// The statement forms and the connection layer, on a private in-memory
// database.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/DbCmn.h"
#include "catalogue/SqlForms.h"
#include "platform/Text.h"
#include "runtime/Tolvane.h"

namespace {

const SqlColumn kColumns[] = {
    {u"Id", u"VARCHAR(64) PRIMARY KEY NOT NULL", false, true},
    {u"Kind", u"INTEGER NOT NULL", false, true, u"[0]=Unknown"},
    {u"Code", u"BIGINT NOT NULL", true},
    {u"Added", u"DATETIME NOT NULL"},
};

}  // namespace

TEST(SqlForms, CreateTableText) {
  EXPECT_EQ(CreateTableSql(u"T1", kColumns),
            u"CREATE TABLE T1( --T1:\r\n"
            u"    [Id] VARCHAR(64) PRIMARY KEY NOT NULL --Id:\r\n"
            u"    ,[Kind] INTEGER NOT NULL --Kind:[0]=Unknown\r\n"
            u"    ,[Code] BIGINT NOT NULL UNIQUE\r\n"
            u"    ,[Added] DATETIME NOT NULL\r\n"
            u");");
}

TEST(SqlForms, InsertAndQueryTexts) {
  const Text columns[] = {u"A", u"B"};
  const Text values[] = {SqlText(u"x'y"), SqlInt(-5)};
  EXPECT_EQ(InsertSql(u"T1", columns, values, u"    "),
            u"INSERT INTO T1(\r\n    A\r\n    ,B\r\n) \r\nVALUES (\r\n    'x''y'\r\n    ,-5);");
  EXPECT_EQ(InsertSql(u"T1", columns, values, u""),
            u"INSERT INTO T1(\r\nA\r\n,B\r\n) \r\nVALUES (\r\n'x''y'\r\n,-5);");

  SqlQuery q({u"A", u"B"}, u"T1");
  q.WhereInt(u"K", 1);
  q.WhereText(u"N", u"E9");
  EXPECT_EQ(q.Sql(), u"SELECT A,B FROM T1 WHERE  1=1 AND K = 1 AND N = :N");
  SqlQuery plain({u"A"}, u"T1", false);
  plain.WhereText(u"N", u"E9");
  plain.WhereInt(u"K", 2);
  EXPECT_EQ(plain.Sql(), u"SELECT A FROM T1 WHERE N = :N AND K = 2");
  EXPECT_EQ(SqlDateTime(platform::StrToDateTime(u"1900-01-01 00:00:00.000")),
            u"'1900-01-01 00:00:00.000'");
}

TEST(SQLiteDatabase, KeepsTheDefinitionTextAndReadsTypedFields) {
  TSQLiteDatabase db(u":memory:");
  EXPECT_FALSE(db.TableExists(u"T1"));
  db.ExecSQL(CreateTableSql(u"T1", kColumns));
  EXPECT_TRUE(db.TableExists(u"t1"));
  auto master = db.GetTable(u"SELECT sql FROM sqlite_master WHERE name = 'T1'");
  // SQLite keeps the text, comments and line breaks included, without the ";".
  Text definition = CreateTableSql(u"T1", kColumns);
  definition.pop_back();
  EXPECT_EQ(master->FieldAsString(u"SQL"), definition);

  db.ExecSQL(u"INSERT INTO T1 (Id, Kind, Code, Added) VALUES ('中文 Кириллица', 2, 9999030101, "
             u"'2020-08-17 13:41:01.001')");
  db.AddParamText(u":id", u"中文 Кириллица");
  auto rows = db.GetTable(u"SELECT Id, Kind, Code, Added, Kind * 2 AS Twice FROM T1 WHERE Id = :id");
  ASSERT_EQ(rows->Count(), 1);
  EXPECT_EQ(rows->FieldAsString(u"id"), u"中文 Кириллица");
  EXPECT_EQ(rows->FieldAsInteger(u"Kind"), 2);
  EXPECT_EQ(rows->FieldAsInteger(u"Code"), 9999030101);
  EXPECT_EQ(rows->FieldAsString(u"Added"), u"2020-08-17 13:41:01.001");
  EXPECT_EQ(rows->FieldAsInteger(u"Twice"), 4);
  EXPECT_THROW(rows->FieldIndex(u"Missing"), ESQLiteException);
  rows->Next();
  EXPECT_TRUE(rows->Eof());
  EXPECT_THROW(rows->FieldAsInteger(0), ESQLiteException);
}

TEST(SQLiteDatabase, FailuresCarryCodeTextAndStatement) {
  TSQLiteDatabase db(u":memory:");
  db.ExecSQL(CreateTableSql(u"T1", kColumns));
  const Text insert = u"INSERT INTO T1 (Id, Kind, Code, Added) VALUES ('a', 1, 1, 'x')";
  db.ExecSQL(insert);
  try {
    db.ExecSQL(insert);
    FAIL();
  } catch (const ESQLiteException& e) {
    EXPECT_EQ(e.ErrorCode, 19);
    EXPECT_NE(e.Message().find(u"[19]"), Text::npos);
    EXPECT_NE(e.Message().find(u"UNIQUE constraint failed"), Text::npos);
    EXPECT_NE(e.Message().find(insert), Text::npos);
  }
  EXPECT_THROW(db.ExecSQL(u"SELECT 1"), ESQLiteException) << "a statement that returns rows";
  db.BeginTransaction();
  EXPECT_THROW(db.BeginTransaction(), ESQLiteException);
  db.Rollback();
  EXPECT_FALSE(db.InTransaction());
}

TEST(SQLiteDatabase, ClosingRollsBackAndBackupCopiesEverything) {
  TempFolder folder;
  const Text file = platform::Utf8ToText(folder.File("copy.db"));
  {
    TSQLiteDatabase db(u":memory:");
    db.ExecSQL(CreateTableSql(u"T1", kColumns));
    db.ExecSQL(u"INSERT INTO T1 VALUES ('a', 1, 1, 'x')");
    TSQLiteDatabase copy(file);
    EXPECT_EQ(db.Backup(copy), 101);
    db.BeginTransaction();
    db.ExecSQL(u"INSERT INTO T1 VALUES ('b', 1, 2, 'x')");
  }
  TSQLiteDatabase copy(file);
  EXPECT_EQ(copy.GetTable(u"SELECT Id FROM T1")->Count(), 1);
}

TEST(DbCmn, NextIdanswersMaxPlusOne) {
  TSQLiteDatabase db(u":memory:");
  db.ExecSQL(u"CREATE TABLE F (SysTheId BIGINT NOT NULL)");
  TObjDbCmn next;
  EXPECT_EQ(next.NextId(u"F", u"SysTheId"), 0) << "no connection: no query";
  next.Attach(&db);
  next.SetReady();
  EXPECT_EQ(next.NextId(u"F", u"SysTheId"), 1);
  for (int i = 1; i <= 5; ++i) db.ExecSQL(u"INSERT INTO F VALUES (" + SqlInt(i) + u")");
  EXPECT_EQ(next.NextId(u"F", u"SysTheId"), 6);
  try {
    next.NextId(u"Missing", u"SysTheId");
    FAIL();
  } catch (const TObjCmnException& e) {
    EXPECT_EQ(e.Message(), u"CmnException:(ERRNO:20200807_090701)");
  }
  next.Detach(&db);
  EXPECT_FALSE(next.IsReady());
}
