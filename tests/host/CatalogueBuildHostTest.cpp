// The catalogue build of the readiness step as a host sees it: the debug
// copies and what they hold, the host-log and developer-log lines, failing
// inserts, and the developer database file.
#include <filesystem>
#include <regex>

#include "HostFixture.h"
#include "SqliteHelpers.h"

namespace {

constexpr char kReadyLine[] = "(xxxxTemp)(20200719_155201)xxxx temp ,after TrySetToReady_DbCmn1____x:true";
constexpr char kCreate[] = "TUltDbScript____x, Create____x";
constexpr char kInit1[] = "TUltDbScript____x, Init1____x";
constexpr char kDestroy[] = "TUltDbScript____x, Destroy____x";
// Only the start of the line: the full path of the copy follows it.
constexpr char kCopyLine[] = "TUltDbScript____x, tmpvFileFullName1:";

std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order. Sorting puts PrtMm ahead of any longer name that
  // begins with it, which lets the tests pick the two copies by index.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Gives each test a temporary folder for the host log and the debug copies. The folder is declared
// first because the two paths are built from it, and the copies path ends in a separator so that a
// file name can be appended directly.
class CatalogueHostTest : public HostTest {
 protected:
  TempFolder folder;
  std::string log = folder.File("host.log");
  std::string copies = folder.File("copies") + kSep;

  // Started with the debug switch on and the copies going to their own folder.
  void Start() {
    std::filesystem::create_directory(copies);
    StartWithLog(log);
    const HostText path = U(copies);
    TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(path.c_str());
  }
  void TrySetAppToReady() { TOLVANE_FN(lib, Cmds_TrySetAppToReady)(); }

  // The host-log lines of the catalogue object and of the readiness step.
  std::vector<std::string> CatalogueLines() {
    std::vector<std::string> lines;
    for (const std::string& m : HostLogMessages(log)) {
      // Keeps the log's own order, so a test can compare the whole sequence of steps without being
      // disturbed by other lines of the library.
      if (m.find("TUltDbScript____x") != std::string::npos || m.find("TrySetToReady_DbCmn1") != std::string::npos) {
        lines.push_back(m);
      }
    }
    return lines;
  }
};

TEST_F(CatalogueHostTest, WithDebugOnTwoCopiesHoldTheWholeCatalogue) {
  Start();
  TrySetAppToReady();
  TrySetAppToReady();
  // The shutdown comes before the checks because the expected log ends with the catalogue object's
  // destroy line.
  TOLVANE_FN(lib, CmdsUnInit)();

  const std::vector<std::string> names = FileNamesIn(copies);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0], "PrtMm");
  EXPECT_TRUE(std::regex_match(names[1], std::regex(R"(PrtMm\d{8}_\d{6}_\d{3}\.db)"))) << names[1];
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string file = copies + name;
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Printer"), "55");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Permission"), "60");
    EXPECT_EQ(QueryValue(file, "SELECT PrtDefName FROM Prt_Printer ORDER BY rowid LIMIT 1"), "KV20CM");
    // A title that mixes Chinese and ASCII shows that the text reaches the file unchanged, which
    // the row counts alone would not.
    EXPECT_EQ(QueryValue(file, "SELECT PrtTitle FROM Prt_Printer WHERE PrtRemarkId = 1016"),
              "RDQ20GW台式POS打印机-USB-黑色-英文-欧规线 中性");
    EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Index__Prt_Printer__PrtRemarkId'"),
              "1");
  }
  // The library is ready after the first call, so the second one makes and
  // logs nothing.
  EXPECT_EQ(CatalogueLines(), (std::vector<std::string>{kCreate, kInit1, kCopyLine + copies + names[1],
                                                        kCopyLine + copies + names[0], kReadyLine,
                                                        kDestroy}));
}

TEST_F(CatalogueHostTest, AFailingPrinterInsertLeavesTheTableEmptyAndTheBuildGoesOn) {
  // Rows count from 0, so 54 inserts succeed before this one is refused. It is set up ahead of the
  // readiness step, which does the inserting.
  RefusedInserts refused(lib, "Prt_Printer", 54);  // the last of the 55 rows
  Start();
  TrySetAppToReady();
  // Confirms that the failure was reached; with a count of 0 the checks below would say nothing
  // about a refused insert.
  EXPECT_EQ(refused.Refused(), 1);
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1) << "a catalogue without printers is still built";
  TOLVANE_FN(lib, CmdsUnInit)();

  const std::string file = copies + "PrtMm";
  // The count is 0 and not 54: one refused row costs the table the rows inserted before it as
  // well, while the permissions are complete.
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Printer"), "0");
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Permission"), "60");
  const std::vector<std::string> lines = CatalogueLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), kReadyLine), lines.end()) << "the catalogue object exists";
}

// Unlike a refused printer row, a refused permission row ends the readiness step with an
// exception. The library stays not ready, and a second call has to start over with a new catalogue
// object.
TEST_F(CatalogueHostTest, AFailingPermissionInsertRaisesTheRowsTextAndTheNextCallBuildsAgain) {
  const std::string statement =
      "INSERT INTO Prt_Permission(\r\n    PmsNo\r\n    ,PmsTitle\r\n    ,SysAddDateY\r\n    ,SysAddDateM\r\n"
      "    ,SysAddDateD\r\n    ,SysAddDTime\r\n    ,SysTheId\r\n) \r\nVALUES (\r\n    '0102030001'\r\n"
      "    ,'0102030001 设置 - 蓝牙 - 简单配对 - 01(是否支持 类型)'\r\n    ,2020\r\n    ,8\r\n    ,28\r\n"
      "    ,'2020-08-28 11:33:01.001'\r\n    ,102030001);";
  {
    // The refusal is still in force during the second build in this block; that build passes
    // because the last argument limits the refusal to one connection.
    RefusedInserts refused(lib, "Prt_Permission", 0, 1);  // only the first build's connection
    Start();
    const std::string message = CmnMessageOf([&] { TrySetAppToReady(); });
    // The message is nested, an outer exception's text around an inner one's. Only this fixed
    // beginning is compared exactly; the database's own words and the statement are searched for
    // in the rest.
    const std::string prefix = "CmnException:(ERRNO:20200828_113301),Msg:CmnException:ERRNO:20200731_102001,Msg:";
    EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
    // SQLite's standard text for a statement that an authorizer denies, so the error comes from
    // the refusal and not from bad SQL.
    EXPECT_NE(message.find("not authorized"), std::string::npos) << message;
    EXPECT_NE(message.find(statement), std::string::npos) << message;
    EXPECT_TRUE(FileNamesIn(copies).empty()) << "a failed build writes no copy";
    EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0);

    TrySetAppToReady();
    EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1) << "the repeated step builds and is ready";
  }
  TOLVANE_FN(lib, CmdsUnInit)();
  const std::string file = copies + "PrtMm";
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Printer"), "55");
  EXPECT_EQ(QueryValue(file, "SELECT COUNT(*) FROM Prt_Permission"), "60");

  const std::vector<std::string> lines = CatalogueLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
            (std::vector<std::string>{kCreate, kInit1, kDestroy, kCreate, kInit1}));
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.end()),
            (std::vector<std::string>{kReadyLine, kDestroy}));
}

// Adds a temporary folder that the environment variable presents to the library as its drive. The
// variable is a member, so it is set before a test starts the library.
class DeveloperFolderHostTest : public CatalogueHostTest {
 protected:
  TempFolder drive;
  ScopedEnv driveC{"TOLVANE_DRIVE_C", drive.Path()};
  std::string developer = drive.File("xx20190807083000") + kSep;
  std::string databaseFile = developer + "PrtMm_DbgF1";

  void SetUp() override {
    std::filesystem::create_directory(developer);
    // This empty file is present in both tests, and both find developer-log lines. The database
    // has a marker of its own, which only the first test writes.
    WriteFile(developer + "dfile20190807083000.txt", "");
    // A database of the developer's own, without any catalogue table.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(databaseFile.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Mine (x TEXT); INSERT INTO Mine VALUES ('kept');", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }

  // The developer-log lines after their time stamps.
  std::vector<std::string> DeveloperLines() {
    std::vector<std::string> lines;
    for (const std::string& name : FileNamesIn(developer)) {
      // Matches at position 0 only, which passes over the marker files and the database in the
      // same folder.
      if (name.rfind("logfile", 0) != 0) continue;
      for (const std::string& line : CrLfLines(ReadFile(developer + name))) {
        // The stamp takes 10 characters of date, a space, 8 of time, a point, 3 digits and a
        // colon, 24 in all, so the message starts at index 24.
        EXPECT_TRUE(std::regex_match(line.substr(0, 24), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}:)")))
            << line;
        lines.push_back(line.substr(24));
      }
    }
    return lines;
  }
};

TEST_F(DeveloperFolderHostTest, TheDeveloperDatabaseFileIsUsedUnchangedAndNothingIsBuilt) {
  // The marker's name ends in the database's file name. It has to exist before the readiness step,
  // which then opens that file instead of building a catalogue.
  WriteFile(developer + "dfile20190807083000-PrtMm_DbgF1.txt", "");
  const std::string before = ReadFile(databaseFile);
  Start();
  TrySetAppToReady();
  TOLVANE_FN(lib, CmdsUnInit)();

  // Compared byte for byte after the shutdown, so a table added at any point of the run, even
  // while closing, would show.
  EXPECT_EQ(ReadFile(databaseFile), before);
  EXPECT_EQ(DeveloperLines(), (std::vector<std::string>{
                                  "TUltDbScript____x, beforeCreateDb____x,IsD",
                                  "TUltDbScript____x, beforeCreateDb____x,DbSupportStyle:3",
                                  "TUltDbScript____x, beforeCreateDb____x,F:" + databaseFile,
                              }));
  // The copies are still written, and show the developer's database: no
  // catalogue table and, although debugging is on, no scratch table.
  const std::string copy = copies + "PrtMm";
  EXPECT_EQ(QueryValue(copy, "SELECT x FROM Mine"), "kept");
  EXPECT_EQ(QueryFile(copy, "SELECT name FROM sqlite_master"), (std::vector<std::vector<std::string>>{{"Mine"}}));
}

TEST_F(DeveloperFolderHostTest, WithoutTheDatabaseMarkerTheCatalogueIsBuiltInMemory) {
  const std::string before = ReadFile(databaseFile);
  // Started without the host log, the debug switch or a copies folder, so the developer log and
  // the untouched file are the evidence here.
  TOLVANE_FN(lib, CmdsInit)();
  TrySetAppToReady();
  TOLVANE_FN(lib, CmdsUnInit)();

  // The database lies in the folder as before, but without its marker it must not be written to.
  EXPECT_EQ(ReadFile(databaseFile), before);
  EXPECT_EQ(DeveloperLines(), (std::vector<std::string>{
                                  "TUltDbScript____x, beforeCreateDb____x,IsNotD",
                                  "TUltDbScript____x, beforeCreateDb____x,DbSupportStyle:1",
                                  "TUltDbScript____x, beforeCreateDb____x,F:mm____x",
                              }));
}
