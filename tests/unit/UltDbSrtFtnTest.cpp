// The capability table script on a private in-memory connection: the table
// definition, the build from the built-in sets, single inserts and their
// failures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "UnitText.h"
#include "RaisedMessage.h"
#include "catalogue/DbCmn.h"
#include "catalogue/UltDbSrtFtn.h"
#include "catalogue/data/CapabilitySets.h"
#include "catalogue/data/ModelNames.h"
#include "catalogue/data/PermissionRows.h"
#include "platform/DateTime.h"
#include "runtime/Singletons.h"
#include "runtime/Tolvane.h"

namespace {


// The definition as the table's columns give it, line by line.
const Text kCreateTableText =
    u"CREATE TABLE Prt_Functn( --Prt_Functn:\r\n"
    u"    [FtnNo] VARCHAR(128) PRIMARY KEY NOT NULL --FtnNo:\r\n"
    u"    ,[FtnIsLock] INTEGER NOT NULL\r\n"
    u"    ,[FtnLockDTime] DATETIME NOT NULL\r\n"
    u"    ,[Ftn_PmsNo] VARCHAR(64) NOT NULL --Ftn_PmsNo:\r\n"
    u"    ,[Ftn_PmsRes] INTEGER NOT NULL --Ftn_PmsRes:\r\n"
    u"    ,[Ftn_PrtNo] VARCHAR(64) NOT NULL --Ftn_PrtNo:\r\n"
    u"    ,[Ftn_Redundant_PmsTitle] VARCHAR(256) NOT NULL --Ftn_Redundant_PmsTitle:\r\n"
    u"    ,[Ftn_Redundant_PmsResTitle] VARCHAR(256) NOT NULL --Ftn_Redundant_PmsResTitle:\r\n"
    u"    ,[FtnRemarkS01] VARCHAR(1024) NOT NULL --FtnRemarkS01:\r\n"
    u"    ,[SysAddDateY] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDateM] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDateD] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDTime] DATETIME NOT NULL\r\n"
    u"    ,[SysTheId] BIGINT NOT NULL UNIQUE\r\n"
    u"    ,[Xx_S_0064_01] VARCHAR(64) NOT NULL --Xx_S_0064_01:\r\n"
    u"    ,[Xx_S_0064_02] VARCHAR(64) NOT NULL --Xx_S_0064_02:\r\n"
    u"    ,[Xx_S_0064_03] VARCHAR(64) NOT NULL --Xx_S_0064_03:\r\n"
    u"    ,[Xx_S_0064_04] VARCHAR(64) NOT NULL --Xx_S_0064_04:\r\n"
    u"    ,[Xx_S_0064_05] VARCHAR(64) NOT NULL --Xx_S_0064_05:\r\n"
    u");";

// Row() reads these columns by name, so each entry must be a column of Prt_Functn. The order
// follows the table definition.
const char16_t* const kAllColumns[] = {
    u"FtnNo",        u"FtnIsLock",    u"FtnLockDTime", u"Ftn_PmsNo",    u"Ftn_PmsRes",
    u"Ftn_PrtNo",    u"Ftn_Redundant_PmsTitle",        u"Ftn_Redundant_PmsResTitle",
    u"FtnRemarkS01", u"SysAddDateY",  u"SysAddDateM",  u"SysAddDateD",  u"SysAddDTime",
    u"SysTheId",     u"Xx_S_0064_01", u"Xx_S_0064_02", u"Xx_S_0064_03", u"Xx_S_0064_04",
    u"Xx_S_0064_05",
};

// A record in use with every text field set, as a test fills one.
TObjFunctn Record(const Text& ftnNo) {
  // Fields not set here keep their creation values. The insert statement expected further down
  // shows two of them: FtnIsLock 1 and FtnLockDTime 1900-01-01 00:00:00.000. SysTheId and the
  // SysAddDate parts stay 0 until InsertOne fills them.
  TObjFunctn ftn;
  ftn.FtnInUse = 1;
  ftn.FtnNo = ftnNo;
  ftn.Ftn_PmsNo = u"0121000001";
  ftn.Ftn_PmsRes = 5;
  ftn.Ftn_PrtNo = u"P1";
  ftn.Ftn_Redundant_PmsTitle = u"标题";
  ftn.Ftn_Redundant_PmsResTitle = u"[5]";
  ftn.SysAddDTime = platform::StrToDateTime(u"2020-08-11 00:00:00.001");
  ftn.Xx_S_0064_02 = u"x2";
  return ftn;
}

// The message SQLite gives for sql on db.
Text DbMessageOf(TSQLiteDatabase& db, const Text& sql) {
  // The statement really runs on db, so the expected wording comes from SQLite itself and is not
  // fixed in the tests. Pass only a statement that must fail: one that succeeds changes db, and
  // the test is then marked as failed.
  try {
    db.ExecSQL(sql);
  } catch (const ESQLiteException& e) {
    return e.Message();
  }
  ADD_FAILURE() << "the statement did not fail";
  return {};
}

class FtnTable : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the connection declared first outlives the script
  // attached to it.
  TSQLiteDatabase db{u":memory:"};
  TUltDbSrtFtn script;

  void SetUp() override {
    // InsertOne draws its SysTheId through the shared G_DbCmn object, so that object must exist
    // and be attached before any insert. It uses the same connection as the script, because the
    // next number depends on the rows already in Prt_Functn.
    CreateDbCmn();
    G_DbCmn.Get()->Attach(&db);
    G_DbCmn.Get()->SetReady();
    script.Attach(&db);
    script.SetReady();
  }
  // This runs before db is destroyed, so the shared object does not outlast the connection it is
  // attached to. One test has already freed it by then, so FreeDbCmn must bear a second call.
  void TearDown() override { FreeDbCmn(); }

  int64_t Scalar(const Text& sql) { return db.GetTable(sql)->FieldAsInteger(0); }

  // Every column of the row with that FtnNo, as text; empty when absent.
  std::map<std::string, std::string> Row(const Text& ftnNo) {
    // The key is bound as a parameter for the query that follows, so it needs no quoting inside
    // the SQL.
    db.AddParamText(u":n", ftnNo);
    auto rows = db.GetTable(u"SELECT * FROM Prt_Functn WHERE FtnNo = :n");
    std::map<std::string, std::string> row;
    // FtnNo is the primary key, so the count is 0 or 1. Callers tell a missing row by the empty
    // map.
    if (rows->Count() != 1) return row;
    for (const char16_t* column : kAllColumns) row[U8(column)] = U8(rows->FieldAsString(column));
    return row;
  }
};

}  // namespace

TEST_F(FtnTable, CreateTableWritesTheDefinitionOnceAndNoIndex) {
  script.CreateTable();
  // The second call must find the table and send nothing; a repeated CREATE TABLE would be refused
  // by SQLite and raise.
  script.CreateTable();
  auto master = db.GetTable(u"SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'Prt_Functn'");
  ASSERT_EQ(master->Count(), 1);
  Text stored = kCreateTableText;
  stored.pop_back();  // SQLite keeps the text without the final ";"
  EXPECT_EQ(U8(master->FieldAsString(u"sql")), U8(stored));
  // SQLite makes its own indexes for PRIMARY KEY and UNIQUE and lists them with a null sql. The
  // filter leaves those out, so only an index created by a statement would count.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"), 0);
}

TEST_F(FtnTable, CreateTableLeavesATableOfThatNameAlone) {
  // The name differs from Prt_Functn only in case. SQLite ignores case in table names, so an
  // existence test that minded it would send the definition and fail.
  db.ExecSQL(u"CREATE TABLE prt_functn (X INTEGER)");
  script.CreateTable();
  auto master = db.GetTable(u"SELECT sql FROM sqlite_master WHERE type = 'table'");
  ASSERT_EQ(master->Count(), 1);
  EXPECT_EQ(U8(master->FieldAsString(0)), "CREATE TABLE prt_functn (X INTEGER)");
}

TEST_F(FtnTable, CreateTableFailureCarriesTheHyphenatedIdentifier) {
  // A view is no table to the existence test, so the definition is sent and
  // refused.
  db.ExecSQL(u"CREATE VIEW Prt_Functn AS SELECT 1");
  // A second database with the same view yields the message SQLite gives for this definition,
  // which is then expected behind the script's own prefix.
  TSQLiteDatabase probe(u":memory:");
  probe.ExecSQL(u"CREATE VIEW Prt_Functn AS SELECT 1");
  const Text dbMessage = DbMessageOf(probe, kCreateTableText);
  EXPECT_EQ(U8(CmnMessageOf([&] { script.CreateTable(); })),
            U8(u"CmnException:ERRNO:20200815-182801,Msg:" + dbMessage));
}

TEST_F(FtnTable, InsertAllStoresEveryRecordInUseInSetAndSlotOrder) {
  script.CreateTable();
  script.InsertAll();
  auto rows = db.GetTable(
      u"SELECT SysTheId, FtnNo, Ftn_PmsNo, Ftn_PmsRes, Ftn_PrtNo, Ftn_Redundant_PmsTitle, "
      u"Ftn_Redundant_PmsResTitle FROM Prt_Functn ORDER BY rowid");
  ASSERT_EQ(rows->Count(), 89);
  // The shared permission rows are searched first, then the titles kept only for this table, and
  // the first match wins. The fallback text makes a record without a title show up as a mismatch.
  auto titleOf = [](const Text& pmsNo) -> Text {
    for (const auto& row : kPermissionRows) {
      if (row.pmsNo == pmsNo) return row.title;
    }
    for (const auto& own : kFtnOnlyPmsTitles) {
      if (own.pmsNo == pmsNo) return own.title;
    }
    return u"(no title)";
  };
  // A result title belongs to the pair of permission number and value; the number alone would
  // match several values.
  auto resTitleOf = [](const Text& pmsNo, int32_t value) -> Text {
    for (int i = 0; i < kPmsResTitleCount; ++i) {
      if (kPmsResTitles[i].pmsNo == pmsNo && kPmsResTitles[i].value == value) return kPmsResTitles[i].title;
    }
    return u"(no title)";
  };
  int64_t id = 0;
  for (const CapabilityRecordData& r : kCapabilityRecords) {
    // The skipped record uses up no identifier, so SysTheId runs from 1 to 89 without a gap. Sets
    // 1 and 2 together take 1 to 3, and set 3 begins at 4.
    if (r.set == 2 && r.slot == 1) continue;  // filled but not in use
    SCOPED_TRACE("set " + std::to_string(r.set) + " slot " + std::to_string(r.slot));
    ASSERT_FALSE(rows->Eof());
    // Sets are numbered from 1 while the array starts at 0: set 3 is kCapabilitySets[2].
    const CapabilitySetData& set = kCapabilitySets[r.set - 1];
    EXPECT_EQ(rows->FieldAsInteger(u"SysTheId"), ++id);
    EXPECT_EQ(U8(rows->FieldAsString(u"FtnNo")), U8(r.key + set.prtDefName()));
    EXPECT_EQ(U8(rows->FieldAsString(u"Ftn_PmsNo")), U8(r.pmsNo));
    EXPECT_EQ(rows->FieldAsInteger(u"Ftn_PmsRes"), r.pmsRes);
    EXPECT_EQ(U8(rows->FieldAsString(u"Ftn_PrtNo")), U8(set.prtNo()));
    EXPECT_EQ(U8(rows->FieldAsString(u"Ftn_Redundant_PmsTitle")), U8(titleOf(r.pmsNo)));
    EXPECT_EQ(U8(rows->FieldAsString(u"Ftn_Redundant_PmsResTitle")), U8(resTitleOf(r.pmsNo, r.pmsRes)));
    rows->Next();
  }
  // Together with the row count above, this shows that each stored row was matched by one record
  // and none was left over.
  EXPECT_EQ(id, 89);
  // Integers stay integers and date-times are texts.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn WHERE typeof(FtnIsLock) <> 'integer' OR "
                   u"typeof(Ftn_PmsRes) <> 'integer' OR typeof(SysTheId) <> 'integer' OR "
                   u"typeof(SysAddDateY) <> 'integer' OR typeof(SysAddDTime) <> 'text' OR "
                   u"typeof(FtnLockDTime) <> 'text'"),
            0);
}

TEST_F(FtnTable, StoredRowsCarryTheirTextsDatesAndExceptions) {
  script.CreateTable();
  script.InsertAll();
  using Fields = std::vector<std::pair<std::string, std::string>>;
  // Each case lists only the columns worth checking for that row. Where Xx_S_0064_01 is filled, it
  // holds the length of FtnNo as text: 0121000002__PaperType_Value_01_IsY__E9 has 38 characters,
  // hence "38". The SysAddDate parts repeat the date in SysAddDTime, so 2020-08-14 gives 2020, 8
  // and 14.
  const std::pair<const char16_t*, Fields> cases[] = {
      {u"0102080001__Bt_Ver_GetAndSet_04_RIsN_WIsN__VR-S740",
       {{"SysTheId", "1"}, {"FtnIsLock", "1"}, {"FtnLockDTime", "1900-01-01 00:00:00.000"},
        {"Ftn_PmsNo", "0102080001"}, {"Ftn_PmsRes", "4"}, {"Ftn_PrtNo", U8(PrtNo_1019())},
        {"Ftn_Redundant_PmsTitle", "0102080001 设置 - 蓝牙 - 获取蓝牙程序版本号 - 读取或设置类型 "},
        {"Ftn_Redundant_PmsResTitle", "[4]表示[蓝牙 - 获取蓝牙程序版本号 - 读取或设置类型 - 不能读取 不能设置]"},
        {"FtnRemarkS01", ""}, {"SysAddDateY", "2020"}, {"SysAddDateM", "8"}, {"SysAddDateD", "14"},
        {"SysAddDTime", "2020-08-14 00:00:00.001"}, {"Xx_S_0064_01", "50"}, {"Xx_S_0064_02", ""},
        {"Xx_S_0064_03", ""}, {"Xx_S_0064_04", ""}, {"Xx_S_0064_05", ""}}},
      {u"0125000001__RePrintSwitch_GetAndSet_01_IsY__S86Q",
       {{"SysAddDTime", "2020-08-18 09:10:00.000"}, {"SysAddDateD", "18"}, {"Xx_S_0064_01", "48"},
        {"Ftn_Redundant_PmsTitle", "0125000001 设置 - 重打功能开关 - 01(读取或设置类型,比如 可以读取 可以设置 或 ...)"},
        {"Ftn_Redundant_PmsResTitle", "[1]表示[重打功能开关 读取或设置类型,比如 可以读取 可以设置 或 ...]"}}},
      {u"0304000001__FactorySetting_CmdType_01_DO_factory_default_IsY__S86Q",
       {{"FtnIsLock", "1"}, {"FtnLockDTime", "1900-01-01 00:00:00.000"}, {"Ftn_PmsRes", "1"},
        {"FtnRemarkS01", "old:Hex1B2152____x ,ID:20200815_185101,in ToolLabel____x"}}},
      {u"0304000001__FactorySetting_CmdType_02_Hex1B2152_IsY__S86Q",
       {{"FtnIsLock", "3"}, {"FtnLockDTime", "2020-08-15 19:15:01.000"}, {"Ftn_PmsRes", "2"},
        {"FtnRemarkS01", "Hex1B2152____x ,ID:20200815_185101,in ToolLabel____x"},
        {"Ftn_Redundant_PmsTitle", "0304000001 ...等 - 还原出厂设置 - 指令 类型"},
        {"Ftn_Redundant_PmsResTitle", "[1]表示[还原出厂设置 - 指令 类型 - Hex1B2152]"},
        {"SysAddDTime", "2020-08-15 19:15:01.000"}, {"Xx_S_0064_01", "57"}}},
      {u"0121000002__PaperType_Value_01_IsY__E9",
       {{"Xx_S_0064_01", "38"}, {"Xx_S_0064_02", "xxxx20200816_115701"}, {"Ftn_PrtNo", U8(PrtNo_1015())},
        {"Ftn_Redundant_PmsTitle", "设置 - 纸张类型 - 02([取值情况或取值范围]类型,比如 [0=连续纸,1=标签纸])"}}},
      {u"0102090001__Bt_RestorePara_01_UTILITIES_RRestBt_IsY__VR_S740__Xx01",
       {{"SysTheId", "3"}, {"Ftn_PrtNo", "Xx_PrtNo_20200816_104601"}}},
      {u"9902010002__FormSetting_TabBVisible__01_IsY__Lumen2900",
       {{"SysTheId", "89"}, {"Ftn_PrtNo", U8(PrtNo_1041())}, {"SysAddDTime", "2020-10-09 14:24:00.000"},
        {"SysAddDateM", "10"}, {"Xx_S_0064_01", ""},
        {"Ftn_Redundant_PmsTitle", "9902010002 其他 - 界面 - [设置界面]的[扩展面板无需工厂模式是否要显示的面板] - 是否可见"}}},
  };
  for (const auto& [ftnNo, fields] : cases) {
    SCOPED_TRACE(U8(ftnNo));
    const auto row = Row(ftnNo);
    ASSERT_FALSE(row.empty()) << "row missing";
    for (const auto& [column, value] : fields) EXPECT_EQ(row.at(column), value) << column;
  }
  EXPECT_TRUE(Row(u"0102080001__Bt_Ver_GetAndSet_04_RIsN_WIsN__VR_S740__Xx01").empty())
      << "the record not in use reached the table";
  // Of the 25 records that keep their FtnNo length, 24 are in use.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn WHERE Xx_S_0064_01 <> ''"), 24);
  // The length is worked out again by SQLite and compared as text, so a key edited without its
  // stored length is caught here for every row, not just for the cases above.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn WHERE Xx_S_0064_01 <> '' AND "
                   u"Xx_S_0064_01 <> printf('%02d', length(FtnNo))"),
            0);
  // The one exception is the CmdType_02_Hex1B2152 row checked above, whose FtnIsLock is 3.
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn WHERE FtnIsLock <> 1"), 1);
}

TEST_F(FtnTable, InsertOneSkipsRecordsNotInUseWithoutDrawingAnIdentifier) {
  script.CreateTable();
  // Only the value 1 means in use; 2 and -1 are skipped just like 0. The zeros checked below show
  // that a skipped record is left without an identifier and without date parts.
  for (int32_t inUse : {0, 2, -1}) {
    TObjFunctn skipped = Record(u"K" + platform::IntToText(inUse));
    skipped.FtnInUse = inUse;
    script.InsertOne(skipped);
    EXPECT_EQ(skipped.SysTheId, 0) << inUse;
    EXPECT_EQ(skipped.SysAddDateY, 0) << inUse;
  }
  TObjFunctn fresh;  // FtnInUse 0 from creation
  script.InsertOne(fresh);
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn"), 0);

  TObjFunctn first = Record(u"K1");
  TObjFunctn second = Record(u"K2");
  script.InsertOne(first);
  script.InsertOne(second);
  // InsertOne writes the identifier and the date parts back into the caller's record. Numbering
  // starts at 1 although four records were skipped before, and 2020-08-11 is split into 2020, 8
  // and 11.
  EXPECT_EQ(first.SysTheId, 1);
  EXPECT_EQ(second.SysTheId, 2);
  EXPECT_EQ(first.SysAddDateY, 2020);
  EXPECT_EQ(first.SysAddDateM, 8);
  EXPECT_EQ(first.SysAddDateD, 11);
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn"), 2);
}

TEST_F(FtnTable, ARepeatedFtnNoFailsWithTheInsertStatementAndTheDatabaseMessage) {
  script.CreateTable();
  TObjFunctn first = Record(u"K1");
  script.InsertOne(first);
  TObjFunctn again = Record(u"K1");
  // This is the text InsertOne is expected to build for the second K1: numbers stand bare, while
  // texts and date-times are quoted. SysTheId is 2 because the first K1 took 1.
  const Text statement =
      u"INSERT INTO Prt_Functn(\r\n"
      u"    FtnNo\r\n    ,FtnIsLock\r\n    ,FtnLockDTime\r\n    ,Ftn_PmsNo\r\n    ,Ftn_PmsRes\r\n"
      u"    ,Ftn_PrtNo\r\n    ,Ftn_Redundant_PmsTitle\r\n    ,Ftn_Redundant_PmsResTitle\r\n"
      u"    ,FtnRemarkS01\r\n    ,SysAddDateY\r\n    ,SysAddDateM\r\n    ,SysAddDateD\r\n"
      u"    ,SysAddDTime\r\n    ,SysTheId\r\n    ,Xx_S_0064_01\r\n    ,Xx_S_0064_02\r\n"
      u"    ,Xx_S_0064_03\r\n    ,Xx_S_0064_04\r\n    ,Xx_S_0064_05\r\n"
      u") \r\n"
      u"VALUES (\r\n"
      u"    'K1'\r\n    ,1\r\n    ,'1900-01-01 00:00:00.000'\r\n    ,'0121000001'\r\n    ,5\r\n"
      u"    ,'P1'\r\n    ,'标题'\r\n    ,'[5]'\r\n    ,''\r\n    ,2020\r\n    ,8\r\n    ,11\r\n"
      u"    ,'2020-08-11 00:00:00.001'\r\n    ,2\r\n    ,''\r\n    ,'x2'\r\n    ,''\r\n    ,''\r\n"
      u"    ,'');";
  // The statement fails on the key and stores nothing, so the next identifier is still 2 when
  // InsertOne tries the same insert below.
  const Text dbMessage = DbMessageOf(db, statement);
  EXPECT_NE(dbMessage.find(u"UNIQUE constraint failed: Prt_Functn.FtnNo"), Text::npos);
  EXPECT_EQ(U8(CmnMessageOf([&] { script.InsertOne(again); })),
            U8(u"CmnException:ERRNO:20200731_113701,Msg:" + dbMessage));
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn"), 1);
}

TEST_F(FtnTable, ANumberingFailureArrivesWrappedInTheInsertText) {
  script.CreateTable();
  TSQLiteDatabase empty(u":memory:");
  // Only the numbering moves to the empty database, while the script keeps writing to db. The
  // identifier is drawn first, so the insert is never reached, and the numbering error appears as
  // the inner of two CmnException texts.
  G_DbCmn.Get()->Attach(&empty);  // its query finds no Prt_Functn
  TObjFunctn ftn = Record(u"K1");
  EXPECT_EQ(U8(CmnMessageOf([&] { script.InsertOne(ftn); })),
            "CmnException:ERRNO:20200731_113701,Msg:CmnException:(ERRNO:20200807_090701)");

  // Freeing the object here also ends its use of the local connection before that goes out of
  // scope.
  FreeDbCmn();
  // Only the prefix is compared, because the rest of the text comes from the failed access to the
  // freed object and is not fixed by this test.
  const Text message = CmnMessageOf([&] { script.InsertOne(ftn); });
  const Text prefix = u"CmnException:ERRNO:20200731_113701,Msg:";
  EXPECT_EQ(U8(message.substr(0, prefix.size())), U8(prefix)) << "no next-identifier object";
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn"), 0);
}

TEST_F(FtnTable, InsertAllStopsAtTheFirstFailureAndKeepsTheRowsBefore) {
  script.CreateTable();
  // This row takes identifier 1 and the three records of sets 1 and 2 take 2 to 4. The first
  // record of set 3 then meets the same key and stops the build. Nothing is rolled back, so four
  // rows remain and the highest identifier is 4.
  TObjFunctn taken = Record(u"0121000001__PaperType_GetAndSet_01_IsY__E9");  // set 3's first key
  script.InsertOne(taken);
  const Text message = CmnMessageOf([&] { script.InsertAll(); });
  EXPECT_NE(message.find(u"CmnException:ERRNO:20200731_113701,Msg:"), Text::npos);
  EXPECT_NE(message.find(u"UNIQUE constraint failed: Prt_Functn.FtnNo"), Text::npos);
  // The row taken before, then sets 1 and 2 (three records in use).
  EXPECT_EQ(Scalar(u"SELECT COUNT(*) FROM Prt_Functn"), 4);
  EXPECT_EQ(Scalar(u"SELECT MAX(SysTheId) FROM Prt_Functn"), 4);
}

TEST(FtnTableWithoutConnection, DoesNothingAndFindsNothing) {
  TUltDbSrtFtn script;
  // Being ready needs an attached connection, so this call has no effect, and the calls below must
  // return without raising.
  script.SetReady();
  EXPECT_FALSE(script.IsReady());
  EXPECT_FALSE(script.FReady);
  script.CreateTable();
  TObjFunctn ftn = Record(u"K1");
  script.InsertOne(ftn);
  EXPECT_EQ(ftn.SysTheId, 0) << "no identifier is drawn";
  TObjFunctn filter;
  EXPECT_FALSE(script.SelectPmsRes(&filter, nullptr, nullptr, nullptr));
}
