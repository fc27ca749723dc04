// The debug self-tests inside the library: they run only with the debug
// switch on, and what they write reads back unchanged through the library's
// own connection.
#include <gtest/gtest.h>

#include "BuiltCatalogue.h"
#include "TestSupport.h"
#include "runtime/Globals.h"

namespace {

// Checks what building the catalogue leaves in its database, first with the debug switch off and
// then with it on. The tables are listed by their rowid in sqlite_master, which gives the order
// they were made in, and whole lists are compared. DebugCatalogue sets the path and the switch
// before the base SetUp, because the self-tests run during that build. The last test runs two of
// them again to see what a second run adds and what it rolls back.
std::vector<Text> TableNames(TSQLiteDatabase& db) {
  std::vector<Text> names;
  auto rows = db.GetTable(u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  for (; !rows->Eof(); rows->Next()) names.push_back(rows->FieldAsString(u"name"));
  return names;
}

}  // namespace

TEST_F(BuiltCatalogue, WithTheDebugSwitchOffNoScratchTableIsMade) {
  EXPECT_EQ(TableNames(Db()), (std::vector<Text>{u"Prt_Printer", u"Prt_Permission", u"Prt_Functn"}));
}

class DebugCatalogue : public BuiltCatalogue {
 protected:
  TempFolder folder;
  void SetUp() override {
    G_BaseDbgPath.Set(platform::Utf8ToText(folder.Prefix()));
    G_IsDebug = true;
    BuiltCatalogue::SetUp();
  }
  // The base is torn down while the switch is still on; the globals are put back afterwards so
  // that later tests do not inherit them.
  void TearDown() override {
    BuiltCatalogue::TearDown();
    G_IsDebug = false;
    G_BaseDbgPath.Set(Text());
  }
};

TEST_F(DebugCatalogue, TheScratchTablesComeFirstAndNoTransactionIsLeftOpen) {
  // SQLite makes sqlite_sequence by itself along with the first AUTOINCREMENT table, which is why
  // it stands right behind testTable_MONEY_1.
  EXPECT_EQ(TableNames(Db()),
            (std::vector<Text>{u"testTable1", u"testTable2", u"testTable_MONEY_1", u"sqlite_sequence",
                               u"testTable_VARCHAR_1", u"testTable_DATETIME_1", u"Prt_Printer", u"Prt_Permission",
                               u"Prt_Functn"}));
  EXPECT_FALSE(Db().InTransaction());
}

TEST_F(DebugCatalogue, NamesWithChineseAndCyrillicLettersReadBackUnchanged) {
  auto rows = Db().GetTable(u"SELECT Name, notes FROM testTable1 ORDER BY ID");
  std::vector<Text> names;
  std::vector<AnsiText> notes;
  for (; !rows->Eof(); rows->Next()) {
    names.push_back(rows->FieldAsString(u"Name"));
    notes.push_back(rows->FieldAsBlobText(u"notes"));
  }
  EXPECT_EQ(names, (std::vector<Text>{u"bb Some Name(测试abc1230)", u"dd Other Name(中文测试abc Привет)",
                                      u"cc Some Name"}));
  EXPECT_EQ(notes, (std::vector<AnsiText>{"Here are some notes", "More notes", "Here are some notes"}));
}

TEST_F(DebugCatalogue, RunAgainTheTablesAreKeptAndAFailedTransactionIsRolledBackWhole) {
  Catalogue().SelfTestTable1();
  Catalogue().SelfTestDateTime1();
  auto ids = [&](const Text& table) {
    std::vector<int64_t> found;
    auto rows = Db().GetTable(u"SELECT ID FROM " + table + u" ORDER BY ID");
    for (; !rows->Eof(); rows->Next()) found.push_back(rows->FieldAsInteger(u"ID"));
    return found;
  };
  // One run inserts three rows, so the second adds 4 to 6 and keeps the first three.
  EXPECT_EQ(ids(u"testTable1"), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
  // Identifier 101 is taken: the second run's rows, also the one before it,
  // are rolled back.
  EXPECT_EQ(ids(u"testTable_DATETIME_1"), (std::vector<int64_t>{1, 101, 102}));
  EXPECT_FALSE(Db().InTransaction());
}
