// Prt_Printer as the built catalogue holds it: its definition text, the
// insert of one row and the two printer queries.
#include <string>
#include <vector>

#include "BuiltCatalogue.h"
#include "TestSupport.h"
#include "platform/DateTime.h"
#include "runtime/Globals.h"
#include "runtime/Tolvane.h"

namespace {

using PrtList = std::vector<std::unique_ptr<TObjPrt>>;

// What SQLite keeps of the definition: the statement without its ";".
const Text kPrinterTableSql =
    u"CREATE TABLE Prt_Printer( --Prt_Printer:\r\n"
    u"    [PrtNo] VARCHAR(64) PRIMARY KEY NOT NULL --PrtNo:\r\n"
    u"    ,[PrtDefName] VARCHAR(64) NOT NULL UNIQUE --PrtDefName:\r\n"
    u"    ,[PrtBasName] VARCHAR(64) NOT NULL --PrtBasName:\r\n"
    u"    ,[PrtKind] INTEGER NOT NULL --PrtKind:[0]=Unknown,[1]=Bas Printer,[2]=Derivative Printer,[3]=...,[4]=...,...\r\n"
    u"    ,[PrtType] INTEGER NOT NULL --PrtType:\r\n"
    u"    ,[PrtProtCount] INTEGER NOT NULL --PrtProtCount:\r\n"
    u"    ,[PrtProt01] INTEGER NOT NULL --PrtProt01:\r\n"
    u"    ,[PrtProt02] INTEGER NOT NULL --PrtProt02:\r\n"
    u"    ,[PrtProt03] INTEGER NOT NULL --PrtProt03:\r\n"
    u"    ,[PrtToolCount] INTEGER NOT NULL --PrtToolCount:\r\n"
    u"    ,[PrtTool01] VARCHAR(64) NOT NULL --PrtTool01:\r\n"
    u"    ,[PrtTool02] VARCHAR(64) NOT NULL --PrtTool02:\r\n"
    u"    ,[PrtTool03] VARCHAR(64) NOT NULL --PrtTool03:\r\n"
    u"    ,[PrtTool04] VARCHAR(64) NOT NULL --PrtTool04:\r\n"
    u"    ,[PrtTool05] VARCHAR(64) NOT NULL --PrtTool05:\r\n"
    u"    ,[PrtTool06] VARCHAR(64) NOT NULL --PrtTool06:\r\n"
    u"    ,[PrtOemCoNo] VARCHAR(64) NOT NULL --PrtOemCoNo:\r\n"
    u"    ,[PrtOemCoName] VARCHAR(64) NOT NULL --PrtOemCoName:\r\n"
    u"    ,[PrtTitle] VARCHAR(256) NOT NULL\r\n"
    u"    ,[PrtDesc] VARCHAR(4000) NOT NULL\r\n"
    u"    ,[PrtRemarkId] BIGINT NOT NULL UNIQUE\r\n"
    u"    ,[PrtRemarkS01] VARCHAR(4000) NOT NULL\r\n"
    u"    ,[SysAddDateY] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDateM] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDateD] INTEGER NOT NULL\r\n"
    u"    ,[SysAddDTime] DATETIME NOT NULL\r\n"
    u"    ,[Xx_S_0064_01] VARCHAR(64) NOT NULL UNIQUE --Xx_S_0064_01:\r\n"
    u"    ,[Xx_S_0064_02] VARCHAR(64) NOT NULL UNIQUE --Xx_S_0064_02:\r\n"
    u"    ,[Xx_S_0064_03] VARCHAR(64) NOT NULL UNIQUE --Xx_S_0064_03:\r\n"
    u"    ,[Xx_S_0064_04] VARCHAR(64) NOT NULL --Xx_S_0064_04:\r\n"
    u"    ,[Xx_S_0064_05] VARCHAR(64) NOT NULL --Xx_S_0064_05:\r\n"
    u")";

// The columns of the diagnostic window: every selectable one but PrtNo.
TObjFlgPrt WindowColumns() {
  // Relies on a new flag record having all its flags off; the loop then turns on the wanted ones.
  TObjFlgPrt cols;
  // PrtProt03 is not in the list, and the window query test expects it to keep its default of 0.
  for (bool* flag : {&cols.PrtDefName, &cols.PrtBasName, &cols.PrtRemarkS01, &cols.PrtKind, &cols.PrtType,
                     &cols.PrtProtCount, &cols.PrtProt01, &cols.PrtProt02, &cols.PrtToolCount, &cols.PrtTool01,
                     &cols.PrtTool02, &cols.PrtTool03, &cols.PrtTool04, &cols.PrtTool05, &cols.PrtTool06}) {
    *flag = true;
  }
  return cols;
}

// Marks the display name as the condition. The flags say which fields of the filter count, while
// the value to match comes from the filter record, so this goes together with Named().
TObjFlgPrt ByDisplayName() {
  TObjFlgPrt where;
  where.PrtDefName = true;
  return where;
}

// The name alone does not restrict a query: without a condition flag for PrtDefName it is ignored.
TObjPrt Named(const Text& defName) {
  TObjPrt filter;
  filter.PrtDefName = defName;
  return filter;
}

// A record that repeats nothing of the catalogue.
TObjPrt FreshRecord() {
  // Fields not set below keep their defaults. In the expected INSERT text they appear as seven
  // empty strings, from PrtTool02 to PrtOemCoName.
  TObjPrt p;
  p.PrtNo = u"T__01 00000000000000000000000000000001";
  p.PrtDefName = u"T";
  p.PrtBasName = u"T";
  p.PrtTitle = u"标题";
  p.PrtDesc = u"d";
  // Lies outside the ids of the catalogue. PrtRemarkId and Xx_S_0064_01 are both unique columns,
  // so the number and its text further down must both be unused.
  p.PrtRemarkId = 9001;
  p.PrtRemarkS01 = u"r";
  p.PrtKind = 2;
  p.PrtType = 3;
  p.PrtProtCount = 1;
  p.PrtProt01 = 3;
  p.PrtProt02 = 99;
  p.PrtProt03 = 99;
  p.PrtToolCount = 1;
  p.PrtTool01 = u"Brelin";
  p.SysAddDateY = 2021;
  p.SysAddDateM = 1;
  p.SysAddDateD = 2;
  // Goes through the parser so that the insert has to format it again; the milliseconds must
  // survive both ways.
  p.SysAddDTime = platform::StrToDateTime(u"2021-01-02 03:04:05.006");
  p.Xx_S_0064_01 = u"9001";
  p.Xx_S_0064_02 = u"T__01";
  p.Xx_S_0064_03 = u"00000000000000000000000000000001";
  // Fits the values above: the key T__01 has 5 characters, the GUID 32, and 5 + 1 + 32 gives 38.
  p.Xx_S_0064_04 = u"05 32 38";
  p.Xx_S_0064_05 = u"CPCL";
  return p;
}

}  // namespace

// SQLite keeps the text of the definition, including comments and line ends, so a changed blank or
// a plain line feed in the statement is enough to fail this.
TEST_F(BuiltCatalogue, PrinterTableAndIndexAreDefinedByteForByte) {
  EXPECT_EQ(SchemaSql(u"Prt_Printer"), kPrinterTableSql);
  EXPECT_EQ(SchemaSql(u"Index__Prt_Printer__PrtRemarkId"),
            u"CREATE INDEX Index__Prt_Printer__PrtRemarkId on Prt_Printer (PrtRemarkId)");
}

// The fixture's catalogue already has the table, so this call is a second one. It must neither
// raise an error, nor empty the table, nor add another index.
TEST_F(BuiltCatalogue, AnExistingPrinterTableIsLeftAsItIs) {
  Catalogue().CreatePrtPrinterTable();
  EXPECT_EQ(Count(u"Prt_Printer"), 55);
  auto indexes = Db().GetTable(
      u"SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Prt_Printer' AND sql IS NOT NULL");
  // The condition on sql leaves out the indexes SQLite makes by itself for the primary key and the
  // five UNIQUE columns, whose sql is NULL. What remains is the index on PrtRemarkId.
  EXPECT_EQ(indexes->Count(), 1);
}

// The statement text is not returned by the insert, so the test provokes an error and looks for
// the text in the exception's message.
TEST_F(BuiltCatalogue, InsertWritesOneColumnAndOneValuePerLineWithoutIndent) {
  TObjPrt p = FreshRecord();
  p.PrtDefName = u"KV20CM";  // repeats row 1020, so the failure shows the statement
  // Numbers stand bare and texts in quotes, and the values follow the order of the column list, so
  // a new column has to be added at the same place in both halves.
  const Text statement =
      u"INSERT INTO Prt_Printer(\r\nPrtNo\r\n,PrtDefName\r\n,PrtBasName\r\n,PrtKind\r\n,PrtType\r\n"
      u",PrtProtCount\r\n,PrtProt01\r\n,PrtProt02\r\n,PrtProt03\r\n,PrtToolCount\r\n,PrtTool01\r\n"
      u",PrtTool02\r\n,PrtTool03\r\n,PrtTool04\r\n,PrtTool05\r\n,PrtTool06\r\n,PrtOemCoNo\r\n"
      u",PrtOemCoName\r\n,PrtTitle\r\n,PrtDesc\r\n,PrtRemarkId\r\n,PrtRemarkS01\r\n,SysAddDateY\r\n"
      u",SysAddDateM\r\n,SysAddDateD\r\n,SysAddDTime\r\n,Xx_S_0064_01\r\n,Xx_S_0064_02\r\n"
      u",Xx_S_0064_03\r\n,Xx_S_0064_04\r\n,Xx_S_0064_05\r\n) \r\nVALUES (\r\n"
      u"'T__01 00000000000000000000000000000001'\r\n,'KV20CM'\r\n,'T'\r\n,2\r\n,3\r\n,1\r\n,3\r\n,99\r\n"
      u",99\r\n,1\r\n,'Brelin'\r\n,''\r\n,''\r\n,''\r\n,''\r\n,''\r\n,''\r\n,''\r\n,'标题'\r\n,'d'\r\n"
      u",9001\r\n,'r'\r\n,2021\r\n,1\r\n,2\r\n,'2021-01-02 03:04:05.006'\r\n,'9001'\r\n,'T__01'\r\n"
      u",'00000000000000000000000000000001'\r\n,'05 32 38'\r\n,'CPCL');";
  try {
    Catalogue().InsertPrtPrinter(p);
    // Ends the test when no exception comes, since the insert below would then repeat the same
    // printer number.
    FAIL() << "a repeated display name went in";
  } catch (const TObjCmnException& e) {
    // 39 is the length of the expected prefix: 13 for "CmnException:", 6 for "ERRNO:", 15 for the
    // number and 5 for ",Msg:".
    EXPECT_EQ(e.Message().substr(0, 39), u"CmnException:ERRNO:20200730_141301,Msg:");
    EXPECT_NE(e.Message().find(statement), Text::npos) << e.what();
  }
  // Uses the same printer number and id as the refused record, so it also shows that the failed
  // insert left no row behind.
  Catalogue().InsertPrtPrinter(FreshRecord());
  auto row = Db().GetTable(u"SELECT PrtTitle, SysAddDTime FROM Prt_Printer WHERE PrtRemarkId = 9001");
  ASSERT_EQ(row->Count(), 1);
  // Shows that text outside ASCII comes back from the database unchanged.
  EXPECT_EQ(row->FieldAsString(u"PrtTitle"), u"标题");
  EXPECT_EQ(row->FieldAsString(u"SysAddDTime"), u"2021-01-02 03:04:05.006");
}

TEST_F(BuiltCatalogue, InsertOfARepeatedUniqueValueFailsWithTheDatabasesMessage) {
  struct Case {
    // Joined to the table name to form the end of SQLite's message, so it must be the exact column
    // name.
    const char* column;
    // A plain function pointer takes only lambdas without captures. They cannot use the fixture's
    // Db(), which is why two of them reach the database through G_UltDbScript.
    void (*repeat)(TObjPrt&);
  };
  // Covers the primary key and the five UNIQUE columns. The printer number and the GUID are read
  // from the table because their values are not fixed in the test; the others are literals of
  // existing rows.
  const Case cases[] = {
      {"PrtNo", [](TObjPrt& p) { p.PrtNo = G_UltDbScript.Get()->Db().GetTable(
                                     u"SELECT PrtNo FROM Prt_Printer WHERE PrtRemarkId = 1020")->FieldAsString(0); }},
      {"PrtDefName", [](TObjPrt& p) { p.PrtDefName = u"U216"; }},
      {"PrtRemarkId", [](TObjPrt& p) { p.PrtRemarkId = 2023; }},
      {"Xx_S_0064_01", [](TObjPrt& p) { p.Xx_S_0064_01 = u"1020"; }},
      {"Xx_S_0064_02", [](TObjPrt& p) { p.Xx_S_0064_02 = u"KV20CM__01"; }},
      {"Xx_S_0064_03", [](TObjPrt& p) {
         p.Xx_S_0064_03 = G_UltDbScript.Get()->Db().GetTable(
             u"SELECT Xx_S_0064_03 FROM Prt_Printer WHERE PrtRemarkId = 2023")->FieldAsString(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // Built anew for each case, so exactly one column clashes and the message can name no other.
    TObjPrt p = FreshRecord();
    c.repeat(p);
    try {
      Catalogue().InsertPrtPrinter(p);
      ADD_FAILURE() << "went in";
    } catch (const TObjCmnException& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, which makes this a test
      // for the prefix.
      EXPECT_EQ(message.rfind("CmnException:ERRNO:20200730_141301,Msg:", 0), 0u) << message;
      EXPECT_NE(message.find(std::string("UNIQUE constraint failed: Prt_Printer.") + c.column), std::string::npos)
          << message;
    }
  }
  // None of the six attempts may have added a row.
  EXPECT_EQ(Count(u"Prt_Printer"), 55);
}

TEST_F(BuiltCatalogue, WithoutConditionTheWindowsColumnsComeInInsertionOrder) {
  // Ids in insertion order, which is not numeric order: 2007 comes second, and 2006 stands between
  // 1012 and 1013.
  const int32_t order[55] = {1020, 2007, 1016, 1006, 2004, 2005, 1007, 1008, 2014, 1009, 1010, 1011, 1012, 2006,
                             1013, 1014, 1015, 1035, 1017, 2008, 1003, 2009, 1019, 1001, 2011, 1021, 1031, 1022,
                             2012, 2019, 2020, 1023, 2013, 1024, 1025, 1026, 1032, 1033, 2018, 2021, 1034, 1038,
                             1039, 1040, 2022, 1041, 1029, 2016, 2017, 1030, 2015, 1036, 1037, 1042, 2023};
  const TObjFlgPrt cols = WindowColumns();
  const TObjFlgPrt notByName;  // its PrtDefName flag is false
  // Names one printer on purpose. All 55 must still come, because neither of the two conditions
  // below switches the name on.
  const TObjPrt filter = Named(u"KV20CM");
  // The cast gives both entries the same pointer type, without which the list's type could not be
  // deduced. A null condition and one with no flag set must behave alike.
  for (const TObjFlgPrt* where : {static_cast<const TObjFlgPrt*>(nullptr), &notByName}) {
    PrtList list;
    ASSERT_TRUE(Catalogue().SelectPrtPrinters(&filter, &list, where, &cols));
    ASSERT_EQ(list.size(), 55u);
    for (size_t i = 0; i < 55; ++i) {
      SCOPED_TRACE(order[i]);
      // The expected values are read with plain SQL by id, so the query under test is not compared
      // with itself.
      auto expected = Db().GetTable(u"SELECT * FROM Prt_Printer WHERE PrtRemarkId = " + platform::IntToText(order[i]));
      const TObjPrt& got = *list[i];
      EXPECT_EQ(got.PrtNo, u"") << "PrtNo is selected but not asked for";
      EXPECT_EQ(got.PrtDefName, expected->FieldAsString(u"PrtDefName"));
      EXPECT_EQ(got.PrtBasName, expected->FieldAsString(u"PrtBasName"));
      EXPECT_EQ(got.PrtRemarkS01, expected->FieldAsString(u"PrtRemarkS01"));
      EXPECT_EQ(got.PrtKind, expected->FieldAsInteger(u"PrtKind"));
      EXPECT_EQ(got.PrtType, expected->FieldAsInteger(u"PrtType"));
      EXPECT_EQ(got.PrtProtCount, expected->FieldAsInteger(u"PrtProtCount"));
      EXPECT_EQ(got.PrtProt01, expected->FieldAsInteger(u"PrtProt01"));
      EXPECT_EQ(got.PrtProt02, expected->FieldAsInteger(u"PrtProt02"));
      EXPECT_EQ(got.PrtToolCount, expected->FieldAsInteger(u"PrtToolCount"));
      EXPECT_EQ(got.PrtTool01, expected->FieldAsString(u"PrtTool01"));
      EXPECT_EQ(got.PrtTool04, expected->FieldAsString(u"PrtTool04"));
      // Not selectable: left as a new record has them.
      EXPECT_EQ(got.PrtProt03, 0);
      // A wanted column outside the selectable set does not show up as an error; the field just
      // keeps its default.
      EXPECT_EQ(got.PrtRemarkId, 0);
      EXPECT_EQ(got.PrtTitle, u"");
      EXPECT_EQ(got.Xx_S_0064_01, u"");
    }
  }
}

TEST_F(BuiltCatalogue, ByDisplayNameExactlyAndOnlyTheAskedColumns) {
  const TObjFlgPrt where = ByDisplayName();
  TObjFlgPrt prtNoOnly;
  prtNoOnly.PrtNo = true;
  // Read beforehand with plain SQL, since the printer number ends in a GUID that the test cannot
  // state.
  const Text kv25w = Db().GetTable(u"SELECT PrtNo FROM Prt_Printer WHERE PrtRemarkId = 2007")->FieldAsString(0);

  const TObjPrt found = Named(u"KV25W");
  PrtList list;
  EXPECT_TRUE(Catalogue().SelectPrtPrinters(&found, &list, &where, &prtNoOnly));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->PrtNo, kv25w);
  // The row has a display name and kind 2, but just the number was asked for, so these stay at
  // their defaults.
  EXPECT_EQ(list[0]->PrtDefName, u"");
  EXPECT_EQ(list[0]->PrtKind, 0);

  // Not found, also when only the letter case differs: the list keeps what it held.
  for (const Text& name : {Text(u"KV99"), Text(u"kv25w"), Text(u"KV25W "), Text(u"")}) {
    SCOPED_TRACE(U8(name));
    // An empty name is a value to match and not a missing condition, and a trailing blank is not
    // trimmed. Both find nothing.
    const TObjPrt filter = Named(name);
    EXPECT_FALSE(Catalogue().SelectPrtPrinters(&filter, &list, &where, &prtNoOnly));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->PrtNo, kv25w);
  }

  // No filter: nothing is asked, whatever else is given.
  EXPECT_FALSE(Catalogue().SelectPrtPrinters(nullptr, &list, nullptr, &prtNoOnly));
  // Still the one record from the first query, so the refused call neither cleared the list nor
  // added to it.
  EXPECT_EQ(list.size(), 1u);

  // No list: the answer alone.  No column flags: PrtNo alone is read, and
  // nothing of it is delivered.
  EXPECT_TRUE(Catalogue().SelectPrtPrinters(&found, nullptr, &where, &prtNoOnly));
  PrtList bare;
  EXPECT_TRUE(Catalogue().SelectPrtPrinters(&found, &bare, &where, nullptr));
  ASSERT_EQ(bare.size(), 1u);
  // The record is there because a row matched, but without flags even the number that was read is
  // not copied into it.
  EXPECT_EQ(bare[0]->PrtNo, u"");
}

// One after the other in one process, each choice of columns and condition
// is its own query, also when the same query comes again later.
TEST_F(BuiltCatalogue, EachChoiceOfColumnsAndConditionIsItsOwnQuery) {
  const TObjPrt kv25w = Named(u"KV25W");
  const TObjFlgPrt byName = ByDisplayName();
  auto stored = Db().GetTable(u"SELECT PrtBasName, PrtKind FROM Prt_Printer WHERE PrtDefName = 'KV25W'");
  const Text basName = stored->FieldAsString(u"PrtBasName");
  const int64_t kind = stored->FieldAsInteger(u"PrtKind");
  // The cases tell a delivered field from an untouched one by its value. If the stored name were
  // empty or the kind 0, both would look the same and the checks would prove nothing.
  ASSERT_FALSE(basName.empty());
  ASSERT_NE(kind, 0);
  // Takes pointers to members so that a case can name its flags in one line; flags not named stay
  // off.
  const auto columns = [](std::initializer_list<bool TObjFlgPrt::*> flags) {
    TObjFlgPrt cols;
    for (bool TObjFlgPrt::*flag : flags) cols.*flag = true;
    return cols;
  };
  const struct {
    const char* name;
    const TObjFlgPrt* where;
    // Held by value because columns() returns a temporary, whereas where can be a pointer, as
    // byName lives until the end of the test.
    TObjFlgPrt cols;
    size_t rows;
    // The order of the cases matters. The third drops the base name that the second asked for, so
    // something kept from the earlier query would show, and the last repeats the first after other
    // queries have run.
    bool withBasName, withKind;  // of the first row
  } cases[] = {
      {"number alone", &byName, columns({&TObjFlgPrt::PrtNo}), 1, false, false},
      {"number, base name and kind", &byName,
       columns({&TObjFlgPrt::PrtNo, &TObjFlgPrt::PrtBasName, &TObjFlgPrt::PrtKind}), 1, true, true},
      {"number and kind", &byName, columns({&TObjFlgPrt::PrtNo, &TObjFlgPrt::PrtKind}), 1, false, true},
      {"every printer", nullptr, columns({&TObjFlgPrt::PrtNo}), 55, false, false},
      {"number alone again", &byName, columns({&TObjFlgPrt::PrtNo}), 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrtList list;
    EXPECT_TRUE(Catalogue().SelectPrtPrinters(&kv25w, &list, c.where, &c.cols));
    ASSERT_EQ(list.size(), c.rows);
    EXPECT_FALSE(list[0]->PrtNo.empty());
    EXPECT_EQ(list[0]->PrtDefName, u"") << "not asked for";
    // In the case with 55 rows the first record is not KV25W, so the values read above do not
    // apply to it.
    if (c.rows == 1) {
      EXPECT_EQ(list[0]->PrtBasName, c.withBasName ? basName : Text());
      EXPECT_EQ(list[0]->PrtKind, c.withKind ? kind : 0);
    }
  }
}

// A derivative is a row of kind 2, not one whose two names differ. F83 and JX16 have the base
// names Q70 and KV448, yet nothing is found, as their kinds are 0 and 1.
TEST_F(BuiltCatalogue, BaseNameOfDerivativesOnly) {
  struct Case {
    const char16_t* defName;
    bool found;
    const char16_t* basName;
  };
  const Case cases[] = {
      {u"KV25W", true, u"KV20CM"}, {u"U216", true, u"oU7R"},   {u"DV-C66T", true, u"C66T"},
      {u"KV20CM", false, u""},     {u"F83", false, u""},       {u"JX16", false, u""},
      {u"JX16-BT", false, u""},    {u"", false, u""},          {u"kv25w", false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(U8(c.defName));
    // Starts with a text so that a failed look-up has to clear it; with an empty start, an
    // untouched result would pass unnoticed.
    Text basName = u"left over";
    EXPECT_EQ(Catalogue().Prt_Printer_FindPrtBasName_ByPrtDefName(c.defName, basName), c.found);
    EXPECT_EQ(basName, c.basName);
  }
}

// Quotes and SQL in a display name stay a value: they match nothing and
// change nothing.
TEST_F(BuiltCatalogue, DisplayNamesReachTheQueriesOnlyAsBoundValues) {
  // Joined into the statement, the first would close the quote and widen the condition beyond one
  // name. As a bound value it is one long name that no row has. The last two would matter if a
  // parameter name or a LIKE pattern were interpreted.
  const Text hostile[] = {
      u"KV25W' OR '1'='1", u"' OR 1=1 --", u"KV25W'; DROP TABLE Prt_Printer; --", u"\"KV25W\"",
      u"KV25W' AND PrtKind = 2 --", u":PrtDefName", u"%",
  };
  const TObjFlgPrt where = ByDisplayName();
  const TObjFlgPrt cols = WindowColumns();
  for (const Text& name : hostile) {
    SCOPED_TRACE(U8(name));
    const TObjPrt filter = Named(name);
    PrtList list;
    EXPECT_FALSE(Catalogue().SelectPrtPrinters(&filter, &list, &where, &cols));
    EXPECT_TRUE(list.empty());
    Text basName;
    EXPECT_FALSE(Catalogue().Prt_Printer_FindPrtBasName_ByPrtDefName(name, basName));
    EXPECT_EQ(basName, u"");
  }
  // Also shows that the table still exists, so the DROP TABLE in one of the names was not run.
  EXPECT_EQ(Count(u"Prt_Printer"), 55);
}

TEST_F(BuiltCatalogue, BaseNameLookUpWritesItsTwoHostLogLines) {
  TempFolder folder;
  G_LogFile.Set(platform::Utf8ToText(folder.File("host.log")));
  // Debug output is on just around the two look-ups, so the log is expected to hold their four
  // lines and no others.
  G_IsDebug = true;
  Text basName;
  ASSERT_TRUE(Catalogue().Prt_Printer_FindPrtBasName_ByPrtDefName(u"KV25W", basName));
  Catalogue().Prt_Printer_FindPrtBasName_ByPrtDefName(u"x' OR '1'='1", basName);
  G_IsDebug = false;
  std::vector<std::string> messages;
  for (const std::string& line : CrLfLines(ReadFile(folder.File("host.log")))) {
    // Keeps what follows the marker, whose length is 10; the part before it is not compared. In a
    // line without the marker, npos + 10 wraps round to 9, and the text left over would not match.
    messages.push_back(line.substr(line.find("(Tolvane):") + 10));
  }
  const std::string first = "TUltDbScript____x, Prt_Printer_FindPrtBasName_ByPrtDefName____x";
  // The logged statement shows the placeholder and not the name, so it is the same for both
  // look-ups, and the quoted name of the second does not appear in the log.
  const std::string sql = " ,sql:SELECT PrtBasName FROM Prt_Printer WHERE PrtDefName = :PrtDefName AND PrtKind = 2";
  // A look-up writes one line on entry and one after the query with its row count: 1 for KV25W and
  // 0 for the name that matches nothing.
  EXPECT_EQ(messages, (std::vector<std::string>{first, first + " ,after GetTable: ,Count:1" + sql,
                                                first, first + " ,after GetTable: ,Count:0" + sql}));
}
