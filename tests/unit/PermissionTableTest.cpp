// Prt_Permission: its definition, the 60 rows as the build stores them and
// the script's failures.
#include <string>

#include "RaisedMessage.h"
#include "BuiltCatalogue.h"
#include "catalogue/UltDbSrtPms.h"
#include "catalogue/data/PermissionRows.h"
#include "runtime/Tolvane.h"

namespace {

// The text is compared whole, so its SQL comments, spaces and line ends count too. A "--" comment
// runs to the end of its line: without the CR LF after it, the next column would be swallowed by
// the comment.
const Text kPermissionTableSql =
    u"CREATE TABLE Prt_Permission( --Prt_Permission:\r\n"
    u"    [PmsNo] VARCHAR(64) PRIMARY KEY NOT NULL --PmsNo:\r\n"
    u"    ,[PmsTitle] VARCHAR(256) NOT NULL\r\n"
    u"    ,[SysAddDateY] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDateM] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDateD] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDTime] DATETIME NOT NULL\r\n"
    u"    ,[SysTheId] BIGINT NOT NULL UNIQUE\r\n"
    u")";

}  // namespace

TEST_F(BuiltCatalogue, PermissionTableIsDefinedByteForByte) {
  EXPECT_EQ(SchemaSql(u"Prt_Permission"), kPermissionTableSql);
}

// Walks the stored rows and kPermissionRows in step. The text primary key leaves the table its
// implicit rowid, so ordering by rowid gives the order of insertion.
TEST_F(BuiltCatalogue, PermissionRowsReadBackAsInsertedInAscendingOrder) {
  // SQLite does not hold a column to its declared type, so typeof shows how the number was really
  // stored.
  auto rows = Db().GetTable(u"SELECT *, typeof(SysTheId) AS IdType FROM Prt_Permission ORDER BY rowid");
  ASSERT_EQ(rows->Count(), 60);
  for (const PermissionRowData& row : kPermissionRows) {
    SCOPED_TRACE(U8(row.pmsNo));
    const Text time = row.addTime;
    EXPECT_EQ(rows->FieldAsString(u"PmsNo"), row.pmsNo);
    EXPECT_EQ(rows->FieldAsString(u"PmsTitle"), row.title);
    EXPECT_EQ(rows->FieldAsString(u"SysAddDTime"), time);
    // The date columns must agree with the time text: "2020-08-28 11:33:01.001" is cut at 0, 5 and
    // 8 into 2020, "08" and "28", and stoi drops the leading zero.
    EXPECT_EQ(rows->FieldAsInteger(u"SysAddDateY"), std::stoi(U8(time.substr(0, 4))));
    EXPECT_EQ(rows->FieldAsInteger(u"SysAddDateM"), std::stoi(U8(time.substr(5, 2))));
    EXPECT_EQ(rows->FieldAsInteger(u"SysAddDateD"), std::stoi(U8(time.substr(8, 2))));
    // SysTheId is PmsNo read as a decimal number, so "0102030001" gives 102030001. Numbers such as
    // 9999020101 do not fit 32 bits, hence stoll.
    EXPECT_EQ(rows->FieldAsInteger(u"SysTheId"), std::stoll(U8(row.pmsNo)));
    EXPECT_EQ(rows->FieldAsString(u"IdType"), u"integer");
    rows->Next();
  }
}

TEST_F(BuiltCatalogue, NamedPermissionRows) {
  struct Case {
    const char16_t* pmsNo;
    int64_t theId;
    const char16_t* time;
    int64_t y, m, d;
    const char16_t* title;
  };
  // These values are written out here and not taken from kPermissionRows, so a slip in that table
  // shows as well. The "{0}" and the trailing spaces belong to the stored titles.
  const Case cases[] = {
      {u"0102030001", 102030001, u"2020-08-28 11:33:01.001", 2020, 8, 28,
       u"0102030001 设置 - 蓝牙 - 简单配对 - 01(是否支持 类型)"},
      {u"0121000005", 121000005, u"2020-09-11 14:17:00.000", 2020, 9, 11, u"设置 - 纸张类型 - 05(指令 类型 - 设置指令类型)"},
      {u"0122000003", 122000003, u"2020-09-11 11:37:00.000", 2020, 9, 11, u"设置 - 打印浓度 - 03(指令 类型)"},
      {u"0302000001", 302000001, u"2020-08-06 18:45:27.001", 2020, 8, 6,
       u"0302000001 ...等 - 前侦测学习 - 请确保打印机处于无纸状态，再进行前侦测学习操作！{0}继续吗？"},
      {u"9999020101", 9999020101, u"2020-08-25 10:59:01.001", 2020, 8, 25,
       u"9999020101 其他 - 其他 - 某些总的开关(不是细化的开关) - 切刀 - 是否带切刀 "},
      {u"9999030101", 9999030101, u"2020-09-15 10:40:00.000", 2020, 9, 15,
       u"9999030101 其他 - 其他 - 某些总的开关(不是细化的开关)(指令) - 参数设置指令方式 - 参数设置指令方式 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.pmsNo));
    // Bound afresh for each case, before the query that uses it.
    Db().AddParamText(u":no", c.pmsNo);
    auto row = Db().GetTable(u"SELECT * FROM Prt_Permission WHERE PmsNo = :no");
    ASSERT_EQ(row->Count(), 1);
    EXPECT_EQ(row->FieldAsInteger(u"SysTheId"), c.theId);
    EXPECT_EQ(row->FieldAsString(u"SysAddDTime"), c.time);
    EXPECT_EQ(row->FieldAsInteger(u"SysAddDateY"), c.y);
    EXPECT_EQ(row->FieldAsInteger(u"SysAddDateM"), c.m);
    EXPECT_EQ(row->FieldAsInteger(u"SysAddDateD"), c.d);
    EXPECT_EQ(row->FieldAsString(u"PmsTitle"), c.title);
  }
}

// Each half leaves out one of the two conditions: first the connection, then the SetReady call.
// Either way the script must do nothing and raise nothing.
TEST(PermissionScript, WithoutAConnectionItIsNotReadyAndDoesNothing) {
  TUltDbSrtPms script;
  script.SetReady();
  EXPECT_FALSE(script.IsReady());
  EXPECT_NO_THROW(script.CreateTable());
  EXPECT_NO_THROW(script.InsertAll());

  TSQLiteDatabase db(u":memory:");
  TUltDbSrtPms unready;
  unready.Attach(&db);
  EXPECT_FALSE(unready.IsReady());
  unready.CreateTable();
  unready.InsertAll();
  EXPECT_FALSE(db.TableExists(u"Prt_Permission"));
}

TEST(PermissionScript, ASecondRunKeepsTheTableAndFailsOnItsFirstRow) {
  TSQLiteDatabase db(u":memory:");
  TUltDbSrtPms script;
  script.Attach(&db);
  script.SetReady();
  script.CreateTable();
  script.InsertAll();
  script.CreateTable();
  // The second CreateTable passes quietly; the insert then meets the keys of the first run. The
  // message carries two identifiers, the outer one for the row and the inner one wrapped inside
  // its text.
  const Text message = CmnMessageOf([&] { script.InsertAll(); });
  const Text prefix = u"CmnException:(ERRNO:20200828_113301),Msg:CmnException:ERRNO:20200731_102001,Msg:";
  EXPECT_EQ(message.substr(0, prefix.size()), prefix) << platform::TextToUtf8(message);
  // The match stops before the column name, because the repeated row collides on both PmsNo and
  // SysTheId and either may be named.
  EXPECT_NE(message.find(u"UNIQUE constraint failed: Prt_Permission."), Text::npos) << platform::TextToUtf8(message);
  EXPECT_NE(message.find(u"INSERT INTO Prt_Permission(\r\n    PmsNo\r\n    ,PmsTitle\r\n"), Text::npos);
  EXPECT_EQ(db.GetTable(u"SELECT COUNT(*) AS N FROM Prt_Permission")->FieldAsInteger(u"N"), 60);
}

// A row whose failure text has no ",Msg:" raises that text alone; the rows
// before it stay and none after it is inserted.
TEST(PermissionScript, AStandAloneFailureTextCarriesNoMessage) {
  TSQLiteDatabase db(u":memory:");
  TUltDbSrtPms script;
  script.Attach(&db);
  script.SetReady();
  script.CreateTable();
  // Takes the SysTheId of "0121000001", the sixth row.
  db.ExecSQL(u"INSERT INTO Prt_Permission VALUES ('X', 'x', 2020, 1, 1, '2020-01-01 00:00:00.000', 121000001)");
  // Five rows go in before the sixth meets the planted id, so the table ends with 1 + 5 = 6 rows.
  EXPECT_EQ(CmnMessageOf([&] { script.InsertAll(); }), u"CmnException:(ERRNO:20200810_165601)");
  auto rows = db.GetTable(u"SELECT PmsNo FROM Prt_Permission ORDER BY rowid");
  ASSERT_EQ(rows->Count(), 6);
  // Steps over the planted row, which has the lowest rowid, to the script's own first row.
  rows->Next();
  EXPECT_EQ(rows->FieldAsString(u"PmsNo"), u"0102030001");
}
