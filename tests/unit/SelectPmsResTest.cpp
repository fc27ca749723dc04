// The value query of the capability table on a small fixture: conditions,
// the records it makes, the loaded marker and its host-log line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "catalogue/DbCmn.h"
#include "catalogue/UltDbSrtFtn.h"
#include "runtime/Globals.h"
#include "runtime/Singletons.h"

namespace {

// Checks SelectPmsRes on four rows of an in-memory database: which rows the flags pick, what
// reaches the list and the loaded flags, and the line written to the host log. SetUp makes the
// shared DbCmn, the table and the rows, and turns logging on last, so that the log holds what the
// queries write. The expected log lines are put together from this head, the statement with its
// conditions and the values found. The later tests cover a missing list, a missing filter and
// queries that cannot run.
constexpr char kLogHead[] = "(xxxxTemp)(20200719_155201)xxxx temp sql:";
constexpr char kSelect[] = "SELECT Ftn_PmsRes FROM Prt_Functn WHERE  1=1";
constexpr char kAllThree[] =
    "SELECT Ftn_PmsRes FROM Prt_Functn WHERE  1=1 AND FtnIsLock = 1 AND Ftn_PmsNo = :Ftn_PmsNo AND "
    "Ftn_PrtNo = :Ftn_PrtNo";

// Says which of the three conditions a case turns on; empty braces, as in the case without a
// where, leave all three false.
struct Flags {
  bool isLock, pmsNo, prtNo;
};

class SelectPmsRes : public ::testing::Test {
 protected:
  TempFolder folder;
  // Declared before script, which is handed its address, so that it is destroyed after script.
  TSQLiteDatabase db{u":memory:"};
  TUltDbSrtFtn script;

  void SetUp() override {
    // The next line goes through G_DbCmn.Get(), so the shared object has to exist first.
    CreateDbCmn();
    G_DbCmn.Get()->Attach(&db);
    script.Attach(&db);
    script.SetReady();
    script.CreateTable();
    // Two values of one number for P1, the second locked away; two values
    // in force at once for P2.
    Add(u"A", 1, u"0304000001", u"P1", 1);
    Add(u"B", 3, u"0304000001", u"P1", 2);
    Add(u"C", 1, u"0121000002", u"P2", 1);
    Add(u"D", 1, u"0121000002", u"P2", 2);
    G_LogFile.Set(platform::Utf8ToText(folder.File("host.log")));
    G_IsDebug = true;
  }
  void TearDown() override {
    G_IsDebug = false;
    // Runs while db still exists, since members are destroyed after TearDown; the shared object
    // was given the address of db in SetUp.
    FreeDbCmn();
  }

  // Sets the three columns the conditions test, the value the query returns, and a number that
  // differs from row to row.
  void Add(const Text& ftnNo, int32_t isLock, const Text& pmsNo, const Text& prtNo, int32_t value) {
    TObjFunctn ftn;
    ftn.FtnInUse = 1;
    ftn.FtnNo = ftnNo;
    ftn.FtnIsLock = isLock;
    ftn.Ftn_PmsNo = pmsNo;
    ftn.Ftn_PrtNo = prtNo;
    ftn.Ftn_PmsRes = value;
    script.InsertOne(ftn);
  }

  // The host-log messages after their time stamp and tags.
  std::vector<std::string> LogMessages() {
    // The single group catches what follows the two tags. A line of another shape fails the test
    // and adds an empty message, so the later comparison of the lists shows its place.
    static const std::regex kLine(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}:\(UtilityFlag\)\(Tolvane\):(.*)$)");
    std::vector<std::string> messages;
    for (const std::string& line : CrLfLines(ReadFile(folder.File("host.log")))) {
      std::smatch m;
      EXPECT_TRUE(std::regex_match(line, m, kLine)) << line;
      messages.push_back(m[1]);
    }
    return messages;
  }
};

}  // namespace

TEST_F(SelectPmsRes, ConditionsPickTheRowsAndBindTheirTexts) {
  struct Case {
    const char* name;
    // When false, the call gets a null pointer instead of flags; the result must equal that of
    // flags with no condition set.
    bool withWhere;
    Flags flags;
    int32_t isLock;
    const char16_t* pmsNo;
    const char16_t* prtNo;
    // Expected Ftn_PmsRes in list order. The statement has no ORDER BY, and the order expected is
    // that of the inserts: 1, 2, 1, 2 for all four rows.
    std::vector<int32_t> values;
    std::string log;  // after the head
  };
  // With all three flags, number 0304000001 and printer P1 match rows A and B, but B has lock 3,
  // so a filter with lock 1 leaves value 1 alone. The two cases with quotes expect the same
  // statement text as the others and no rows, because the text is bound to its name and does not
  // become part of the SQL.
  const Case cases[] = {
      {"the locked second value stays out", true, {true, true, true}, 1, u"0304000001", u"P1", {1},
       std::string(kAllThree) + " ,Count:1 ,Ftn_PmsRes:1"},
      {"two rows in force give two records", true, {true, true, true}, 1, u"0121000002", u"P2", {1, 2},
       std::string(kAllThree) + " ,Count:2 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2"},
      {"no match", true, {true, true, true}, 1, u"0121000051", u"P1", {}, std::string(kAllThree) + " ,Count:0"},
      {"a quote in the number is a value", true, {true, true, true}, 1, u"0304000001' OR '1'='1", u"P1", {},
       std::string(kAllThree) + " ,Count:0"},
      {"SQL in the printer number is a value", true, {true, true, true}, 1, u"0304000001",
       u"P1' OR 1=1; DROP TABLE Prt_Functn; --", {}, std::string(kAllThree) + " ,Count:0"},
      {"the lock alone, in force", true, {true, false, false}, 1, u"", u"", {1, 1, 2},
       std::string(kSelect) + " AND FtnIsLock = 1 ,Count:3 ,Ftn_PmsRes:1 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2"},
      {"the lock alone", true, {true, false, false}, 3, u"", u"", {2},
       std::string(kSelect) + " AND FtnIsLock = 3 ,Count:1 ,Ftn_PmsRes:2"},
      {"the number alone returns the locked row too", true, {false, true, false}, 1, u"0304000001", u"", {1, 2},
       std::string(kSelect) + " AND Ftn_PmsNo = :Ftn_PmsNo ,Count:2 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2"},
      {"the printer alone", true, {false, false, true}, 1, u"", u"P2", {1, 2},
       std::string(kSelect) + " AND Ftn_PrtNo = :Ftn_PrtNo ,Count:2 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2"},
      {"no condition flag set", true, {false, false, false}, 1, u"0304000001", u"P1", {1, 2, 1, 2},
       std::string(kSelect) + " ,Count:4 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2"},
      {"no where", false, {}, 1, u"0304000001", u"P1", {1, 2, 1, 2},
       std::string(kSelect) + " ,Count:4 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2 ,Ftn_PmsRes:1 ,Ftn_PmsRes:2"},
  };
  std::vector<std::string> expectedLog;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TObjFunctn filter;
    filter.FtnIsLock = c.isLock;
    filter.Ftn_PmsNo = c.pmsNo;
    filter.Ftn_PrtNo = c.prtNo;
    TObjFlgFunctn where;
    where.FtnIsLock = c.flags.isLock;
    where.Ftn_PmsNo = c.flags.pmsNo;
    where.Ftn_PrtNo = c.flags.prtNo;
    // Flags that are no conditions change nothing.
    where.FtnNo = where.Ftn_PmsRes = where.Ftn_Redundant_PmsTitle = true;
    std::vector<std::unique_ptr<TObjFunctn>> list;
    // Made anew for each case, so a mark found afterwards comes from this call.
    TObjFlgFunctn loaded;
    const bool found = script.SelectPmsRes(&filter, &list, c.withWhere ? &where : nullptr, &loaded);
    EXPECT_EQ(found, !c.values.empty());
    std::vector<int32_t> values;
    for (const auto& ftn : list) values.push_back(ftn->Ftn_PmsRes);
    EXPECT_EQ(values, c.values);
    // The mark follows the records made: set with one or more, clear when nothing matched. The
    // other four flags checked must stay clear even when they served as conditions.
    EXPECT_EQ(loaded.Ftn_PmsRes, !c.values.empty());
    EXPECT_FALSE(loaded.FtnNo || loaded.FtnIsLock || loaded.Ftn_PmsNo || loaded.Ftn_PrtNo);
    expectedLog.push_back(kLogHead + c.log);
  }
  // Compared once after the loop, so each case has to write exactly one line, in the order of the
  // cases, and a query without a match still writes its Count:0.
  EXPECT_EQ(LogMessages(), expectedLog);
  // All four rows are still there after the case whose printer number carries a DROP TABLE.
  EXPECT_EQ(db.GetTable(u"SELECT COUNT(*) FROM Prt_Functn")->FieldAsInteger(0), 4);
}

TEST_F(SelectPmsRes, WithoutAListItCountsAndMakesNoRecords) {
  TObjFunctn filter;
  filter.Ftn_PmsNo = u"0121000002";
  TObjFlgFunctn where;
  where.Ftn_PmsNo = true;
  TObjFlgFunctn loaded;
  EXPECT_TRUE(script.SelectPmsRes(&filter, nullptr, &where, &loaded));
  // Being found and being loaded are separate: two rows match, so the call answers true, but
  // without a list there is no record to mark. The log line likewise ends at the count and names
  // no values.
  EXPECT_FALSE(loaded.Ftn_PmsRes) << "nothing was loaded";
  EXPECT_TRUE(script.SelectPmsRes(&filter, nullptr, &where, nullptr));
  const std::string line = std::string(kLogHead) + kSelect + " AND Ftn_PmsNo = :Ftn_PmsNo ,Count:2";
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{line, line}));
}

TEST_F(SelectPmsRes, WithoutAFilterNothingIsAskedOrLogged) {
  std::vector<std::unique_ptr<TObjFunctn>> list;
  TObjFlgFunctn where;
  TObjFlgFunctn loaded;
  EXPECT_FALSE(script.SelectPmsRes(nullptr, &list, &where, &loaded));
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(loaded.Ftn_PmsRes);
  EXPECT_FALSE(Exists(folder.File("host.log")));
}

TEST_F(SelectPmsRes, AFailingQueryIsNoRowsAndNoLogLine) {
  TObjFunctn filter;
  std::vector<std::unique_ptr<TObjFunctn>> list;
  TObjFlgFunctn loaded;

  // This database has no Prt_Functn, so the query fails inside the call, and the caller sees false
  // instead of an exception.
  TSQLiteDatabase withoutTable(u":memory:");
  TUltDbSrtFtn elsewhere;
  elsewhere.Attach(&withoutTable);
  elsewhere.SetReady();
  EXPECT_FALSE(elsewhere.SelectPmsRes(&filter, &list, nullptr, &loaded));

  // Neither attached nor made ready, so there is no connection to ask.
  TUltDbSrtFtn unattached;
  EXPECT_FALSE(unattached.SelectPmsRes(&filter, &list, nullptr, &loaded));

  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(loaded.Ftn_PmsRes);
  // Logging is on here, so the missing file shows that a failed query is told apart from an empty
  // result, which would have logged Count:0.
  EXPECT_FALSE(Exists(folder.File("host.log")));
}
