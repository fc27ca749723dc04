// The debug self-tests as a host sees them in the debug copies: the five
// scratch tables, made before the catalogue, with their sample rows, under
// any locale, and what a failing scratch insert leaves behind.
#include <filesystem>
#include <regex>

#include "CommaLocale.h"
#include "HostFixture.h"
#include "SqliteHelpers.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// SQLite's own date-time form, as datetime('now', 'localtime') gives it.
const std::regex kSqliteDateTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
// The library's date-time form.
const std::regex kDbDateTime(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})");

// The identifiers of a table's rows, joined by ","; "(absent)" when there is
// no such table.
std::string Ids(const std::string& file, const std::string& table) {
  if (QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name = '" + table + "'") != "1") return "(absent)";
  std::string ids;
  for (const auto& row : QueryFile(file, "SELECT ID FROM " + table + " ORDER BY ID")) {
    ids += (ids.empty() ? "" : ",") + row[0];
  }
  return ids;
}

// The rows the self-tests write into a fresh in-memory database.
void ExpectSampleRows(const std::string& file) {
  EXPECT_EQ(QueryFile(file,
                      "SELECT ID, OtherID, Name, Number, typeof(notes), notes, REAL_1, DOUBLE_1, decimal_1,"
                      " decimal_18_8, decimal_18_8_Str, MONEY_1, typeof(BIGINT_1), BIGINT_1 FROM testTable1"
                      " ORDER BY ID"),
            (Rows{
                {"1", "4", "bb Some Name(测试abc1230)", "587.6594", "text", "Here are some notes", "0.11", "0.99",
                 "0.99", "0.99", "_", "0.99", "integer", "0"},
                {"2", "12", "dd Other Name(中文测试abc Привет)", "4758.3265", "text", "More notes", "0.11", "0.99",
                 "0.99", "0.99", "_", "0.99", "integer", "0"},
                {"3", "4", "cc Some Name", "91234567890.6594", "text", "Here are some notes", "9871234567890.68",
                 "9871234567890.68", "9871234567890.68", "9871234567890.68", "9871234567890.68", "9871234567890.68",
                 "integer", "98712345678906789"},
            }));
  // The date-times: SQLite's defaults in the first two rows, the library's
  // text of the insert's moment in the third.
  const Rows times = QueryFile(file, "SELECT TIMESTAMP_1, DATETIME_1 FROM testTable1 ORDER BY ID");
  ASSERT_EQ(times.size(), 3u);
  for (size_t i = 0; i < times.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(std::regex_match(times[i][0], kSqliteDateTime)) << times[i][0];
    EXPECT_TRUE(std::regex_match(times[i][1], i < 2 ? kSqliteDateTime : kDbDateTime)) << times[i][1];
  }
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM testTable2"), "0");
  EXPECT_EQ(QueryFile(file, "SELECT ID, MONEY_1, typeof(MONEY_1) FROM testTable_MONEY_1"),
            (Rows{{"1", "9871234567890.68", "real"}}));
  EXPECT_EQ(QueryFile(file, "SELECT ID, VARCHAR_1, typeof(VARCHAR_1) FROM testTable_VARCHAR_1"),
            (Rows{{"1", "", "text"}}));
  const Rows dateTimes = QueryFile(file, "SELECT ID, DATETIME_1 FROM testTable_DATETIME_1 ORDER BY ID");
  ASSERT_EQ(dateTimes.size(), 3u);
  EXPECT_EQ(dateTimes[0][0], "1");
  EXPECT_TRUE(std::regex_match(dateTimes[0][1], kDbDateTime)) << dateTimes[0][1];
  EXPECT_EQ(dateTimes[1], (std::vector<std::string>{"101", "2019-08-07 08:00:01.111"}));
  EXPECT_EQ(dateTimes[2], (std::vector<std::string>{"102", "2019-08-07 08:00:01.789"}));
}

}  // namespace

class SelfTestHostTest : public HostTest {
 protected:
  TempFolder folder;

  // Starts with the debug switch on (the copies land in folder), makes the
  // library ready and shuts it down.
  void BuildWithDebugOn() {
    StartWithLog(folder.File("host.log"));
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
    TOLVANE_FN(lib, CmdsUnInit)();
  }
  std::string PlainCopy() const { return folder.File("PrtMm"); }
  std::string DatedCopy() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (std::regex_match(name, std::regex(R"(PrtMm\d{8}_\d{6}_\d{3}\.db)"))) return entry.path().string();
    }
    ADD_FAILURE() << "no dated copy in " << folder.Path();
    return {};
  }
};

TEST_F(SelfTestHostTest, TheScratchTablesAreMadeSingleLineBeforeTheCatalogueTables) {
  BuildWithDebugOn();
  const Rows expected{
      {"testTable1",
       "CREATE TABLE testTable1 ([ID] INTEGER PRIMARY KEY,[OtherID] INTEGER NOT NULL DEFAULT 0"
       ",[Name] VARCHAR (255) NOT NULL DEFAULT \"_\",[Number] FLOAT NOT NULL DEFAULT 0.9876"
       ",[REAL_1] REAL NOT NULL DEFAULT 0.11,[DOUBLE_1] DOUBLE NOT NULL DEFAULT 0.99"
       ",[decimal_1] decimal NOT NULL DEFAULT 0.99,[decimal_18_8] decimal(18, 8) NOT NULL DEFAULT 0.99"
       ",[decimal_18_8_Str] VARCHAR (255) NOT NULL DEFAULT \"_\",[MONEY_1] MONEY NOT NULL DEFAULT 0.99"
       ",[TIMESTAMP_1] TIMESTAMP NOT NULL default (datetime('now', 'localtime'))"
       ",[DATETIME_1] DATETIME NOT NULL default (datetime('now', 'localtime'))"
       ",[BIGINT_1] BIGINT NOT NULL DEFAULT 0,[notes] BLOB,[picture] BLOB COLLATE NOCASE)"},
      {"testTable2",
       "CREATE TABLE testTable2 ([ID] INTEGER PRIMARY KEY,[OtherID] INTEGER NULL,[Name] VARCHAR (255)"
       ",[Number] FLOAT, [notes] BLOB, [picture] BLOB COLLATE NOCASE)"},
      {"testTable_MONEY_1",
       "CREATE TABLE testTable_MONEY_1 ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"
       ",[MONEY_1] MONEY NOT NULL DEFAULT 0.99)"},
      {"sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
      {"testTable_VARCHAR_1",
       "CREATE TABLE testTable_VARCHAR_1 ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"
       ",[VARCHAR_1] VARCHAR (18001) NOT NULL DEFAULT '')"},
      {"testTable_DATETIME_1",
       "CREATE TABLE testTable_DATETIME_1 ([ID] INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL"
       ",[DATETIME_1] DATETIME NOT NULL)"},
  };
  for (const std::string& file : {PlainCopy(), DatedCopy()}) {
    SCOPED_TRACE(file);
    Rows tables = QueryFile(file, "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    ASSERT_EQ(tables.size(), expected.size() + 3);
    EXPECT_EQ(Rows(tables.begin(), tables.begin() + 6), expected);
    EXPECT_EQ(tables[6][0], "Prt_Printer");
    EXPECT_EQ(tables[7][0], "Prt_Permission");
    EXPECT_EQ(tables[8][0], "Prt_Functn");
  }
}

TEST_F(SelfTestHostTest, TheCopiesHoldTheSampleRowsAndTheWholeCatalogue) {
  BuildWithDebugOn();
  for (const std::string& file : {PlainCopy(), DatedCopy()}) {
    SCOPED_TRACE(file);
    ExpectSampleRows(file);
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Printer"), "55");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Permission"), "60");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Functn"), "89");
  }
}

TEST_F(SelfTestHostTest, UnderALocaleWithADecimalCommaTheSameRowsAreBuilt) {
  ScopedCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << ScopedCommaLocale::kMissing;
  BuildWithDebugOn();
  ExpectSampleRows(PlainCopy());
  EXPECT_EQ(QueryValue(PlainCopy(), "SELECT COUNT(*) FROM Prt_Printer"), "55");
}

// A scratch insert that SQLite refuses, and the identifiers each scratch
// table then holds.
struct RefusedScratchInsert {
  const char* table;
  int allowedInserts;
  const char* table1;
  const char* money;
  const char* varchar;
  const char* dateTime;
};

void PrintTo(const RefusedScratchInsert& c, std::ostream* os) {
  *os << c.table << " after " << c.allowedInserts << " inserts";
}

class RefusedScratchInsertHostTest : public SelfTestHostTest,
                                     public ::testing::WithParamInterface<RefusedScratchInsert> {};

TEST_P(RefusedScratchInsertHostTest, IsSwallowedAndNoSelfTestTransactionReachesTheCatalogue) {
  const RefusedScratchInsert& c = GetParam();
  {
    RefusedInserts refused(lib, c.table, c.allowedInserts);
    BuildWithDebugOn();
    EXPECT_EQ(refused.Refused(), 1);
  }
  const std::string file = PlainCopy();
  EXPECT_EQ(Ids(file, "testTable1"), c.table1);
  EXPECT_EQ(Ids(file, "testTable_MONEY_1"), c.money);
  EXPECT_EQ(Ids(file, "testTable_VARCHAR_1"), c.varchar);
  EXPECT_EQ(Ids(file, "testTable_DATETIME_1"), c.dateTime);
  // The printer rows share a transaction of their own, which could not begin
  // while a self-test's was still open.
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Printer"), "55");
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Functn"), "89");
}

// A transaction left open makes every later begin fail until a handler that
// rolls back closes it, taking with it the rows of the open transaction and
// the scratch tables created while it was open.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedScratchInsertHostTest,
    ::testing::Values(
        //                   refused table    allowed  testTable1  MONEY  VARCHAR     DATETIME
        RefusedScratchInsert{"testTable1",           1, "",        "1",   "1",        "1,101,102"},
        RefusedScratchInsert{"testTable1",           2, "1,2",     "1",   "1",        "1,101,102"},
        RefusedScratchInsert{"testTable_MONEY_1",    0, "1,2,3",   "",    "(absent)", "(absent)"},
        RefusedScratchInsert{"testTable_VARCHAR_1",  0, "1,2,3",   "1",   "",         "(absent)"},
        RefusedScratchInsert{"testTable_DATETIME_1", 2, "1,2,3",   "1",   "1",        ""}),
    [](const ::testing::TestParamInfo<RefusedScratchInsert>& info) {
      return std::string(info.param.table) + "_after_" + std::to_string(info.param.allowedInserts);
    });
