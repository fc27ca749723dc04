// The statement forms and the connection layer, on a private in-memory
// database.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/DbCmn.h"
#include "catalogue/SqlForms.h"
#include "platform/Text.h"
#include "runtime/Tolvane.h"

namespace {

// Checks how the statement forms turn columns and values into SQL, and how TSQLiteDatabase runs
// it. The text tests compare whole statements, line breaks included. The database tests hand over
// parameters first, by name or by position, and then run the statement that takes them; those
// parameters are used up by that one statement, whether it succeeds or fails. A query built by
// SqlQuery meets the connection in RunQuery, which carries its texts over as parameters. The end
// covers a changed table, closing, the backup and NextId.
const SqlColumn kColumns[] = {
    {u"Id", u"VARCHAR(64) PRIMARY KEY NOT NULL", false, true},
    {u"Kind", u"INTEGER NOT NULL", false, true, u"[0]=Unknown"},
    {u"Code", u"BIGINT NOT NULL", true},
    {u"Added", u"DATETIME NOT NULL"},
};

}  // namespace

TEST(SqlForms, CreateTableText) {
  // The first flag of a column adds UNIQUE, as for Code. The second adds a trailing SQL comment of
  // name, colon and note, so Kind gives "--Kind:[0]=Unknown" and Id, without a note, "--Id:". Such
  // a comment runs to the end of its line, so the comma before the next column has to open a new
  // line.
  EXPECT_EQ(CreateTableSql(u"T1", kColumns),
            u"CREATE TABLE T1( --T1:\r\n"
            u"    [Id] VARCHAR(64) PRIMARY KEY NOT NULL --Id:\r\n"
            u"    ,[Kind] INTEGER NOT NULL --Kind:[0]=Unknown\r\n"
            u"    ,[Code] BIGINT NOT NULL UNIQUE\r\n"
            u"    ,[Added] DATETIME NOT NULL\r\n"
            u");");
}

TEST(SqlForms, InsertAndQueryTexts) {
  const std::u16string_view columns[] = {u"A", u"B"};
  // The third argument is put before each column and each value; the empty one further down gives
  // the same statement without the indent.
  const InsertForm indented(u"T1", columns, u"    ");
  InsertRow row(indented);
  row.AddText(u"x'y");
  row.AddInt(-5);
  EXPECT_EQ(row.Sql(), "INSERT INTO T1(\r\n    A\r\n    ,B\r\n) \r\nVALUES (\r\n    'x''y'\r\n    ,-5);");
  EXPECT_EQ(row.Sql(), "INSERT INTO T1(\r\n    A\r\n    ,B\r\n) \r\nVALUES (\r\n    'x''y'\r\n    ,-5);")
      << "asked again, the statement is closed once";
  const InsertForm plainForm(u"T1", columns, u"");
  InsertRow plainRow(plainForm);
  // AddLiteral adds its text as it stands, so quoting is left to SqlText, while AddText above
  // quotes by itself.
  plainRow.AddLiteral(SqlText(u"x'y"));
  plainRow.AddLiteral(SqlInt(-5));
  EXPECT_EQ(plainRow.Sql(), "INSERT INTO T1(\r\nA\r\n,B\r\n) \r\nVALUES (\r\n'x''y'\r\n,-5);");

  // The 1=1 lets each condition start with AND. With false as the third argument the first
  // condition follows WHERE directly, and a query without conditions has no WHERE at all.
  SqlQuery q({u"A", u"B"}, u"T1");
  q.WhereInt(u"K", 1);
  // A text leaves just its name in the statement and travels as a parameter; an integer is written
  // into the statement.
  q.WhereText(u"N", u"E9");
  EXPECT_EQ(q.Sql(), u"SELECT A,B FROM T1 WHERE  1=1 AND K = 1 AND N = :N");
  SqlQuery plain({u"A"}, u"T1", false);
  plain.WhereText(u"N", u"E9");
  plain.WhereInt(u"K", 2);
  EXPECT_EQ(plain.Sql(), u"SELECT A FROM T1 WHERE N = :N AND K = 2");
  // The texts are bound by position: one per name, in the order of the names.
  SqlQuery texts({u"A"}, u"T1");
  texts.WhereText(u"N", u"x");
  texts.WhereText(u"M", u"y");
  // A repeated name has one position in SQLite, so the second N adds no parameter but replaces the
  // first value: z and y remain, and x is gone.
  texts.WhereText(u"N", u"z");
  EXPECT_EQ(texts.Sql(), u"SELECT A FROM T1 WHERE  1=1 AND N = :N AND M = :M AND N = :N");
  ASSERT_EQ(texts.TextParams().size(), 2u);
  EXPECT_EQ(texts.TextParams()[0].value, u"z");
  EXPECT_EQ(texts.TextParams()[1].value, u"y");
  EXPECT_EQ(SqlQuery({u"A"}, u"T1", false).Sql(), u"SELECT A FROM T1");
  // A text longer than a query keeps in place grows on, piece by piece.
  std::vector<Text> names;
  Text expected = u"SELECT ";
  for (int i = 0; i < 40; ++i) {
    names.push_back(u"Column" + platform::IntToText(i));
    expected += (i > 0 ? u"," : u"") + names.back();
  }
  // The views point into the strings of names, so names must be complete by now; adding to it
  // later could move them.
  const std::vector<std::u16string_view> views(names.begin(), names.end());
  SqlQuery wide(views, u"T1");
  wide.WhereText(u"N", u"x");
  wide.WhereInt(u"K", -3);
  EXPECT_EQ(wide.Sql(), expected + u" FROM T1 WHERE  1=1 AND N = :N AND K = -3");
  // INT64_MIN has no positive counterpart in 64 bits, so its digits cannot come from simply
  // negating the value. 9999030101 does not fit into 32 bits.
  const struct {
    int64_t value;
    std::u16string_view text;
  } integers[] = {{0, u"0"}, {7, u"7"}, {-7, u"-7"}, {9999030101, u"9999030101"},
                  {INT64_MIN, u"-9223372036854775808"}, {INT64_MAX, u"9223372036854775807"}};
  for (const auto& c : integers) {
    SqlQuery byInt({u"A"}, u"T1", false);
    byInt.WhereInt(u"K", c.value);
    EXPECT_EQ(byInt.Sql(), u"SELECT A FROM T1 WHERE K = " + Text(c.text));
  }
  EXPECT_EQ(SqlDateTime(platform::StrToDateTime(u"1900-01-01 00:00:00.000")),
            u"'1900-01-01 00:00:00.000'");
}

// A row's values reach the statement as UTF-8 bytes, each in its literal form.
TEST(SqlForms, InsertValuesAsTheDatabaseTakesThem) {
  const std::u16string_view columns[] = {u"V"};
  const InsertForm form(u"T", columns, u"");
  const std::string head = "INSERT INTO T(\r\nV\r\n) \r\nVALUES (\r\n";
  // Each case holds a function that adds one value to a fresh row, so the different Add calls
  // share one loop. Each quote inside a text is doubled and the whole is put in quotes: a''b' has
  // three quotes and becomes 'a''''b'''. The literal at the end gets no quotes.
  const struct {
    void (*add)(InsertRow&);
    std::string value;
  } cases[] = {
      {[](InsertRow& r) { r.AddText(u""); }, "''"},
      {[](InsertRow& r) { r.AddText(u"'"); }, "''''"},
      {[](InsertRow& r) { r.AddText(u"a''b'"); }, "'a''''b'''"},
      {[](InsertRow& r) { r.AddText(u"设置 - 纸张类型 {0} "); },
       "'\xE8\xAE\xBE\xE7\xBD\xAE - \xE7\xBA\xB8\xE5\xBC\xA0\xE7\xB1\xBB\xE5\x9E\x8B {0} '"},
      {[](InsertRow& r) { r.AddInt(0); }, "0"},
      {[](InsertRow& r) { r.AddInt(9999030101); }, "9999030101"},
      {[](InsertRow& r) { r.AddInt(INT64_MIN); }, "-9223372036854775808"},
      {[](InsertRow& r) { r.AddDateTime(platform::StrToDateTime(u"2020-09-11 14:17:00.000")); },
       "'2020-09-11 14:17:00.000'"},
      {[](InsertRow& r) { r.AddLiteral(u"中"); }, "\xE4\xB8\xAD"},
  };
  for (const auto& c : cases) {
    InsertRow row(form);
    c.add(row);
    EXPECT_EQ(row.Sql(), head + c.value + ");");
  }
}

// The catalogue's date-time text is the general format's, for every value.
TEST(SqlForms, DateTimeTextIsTheGeneralFormats) {
  // The values include negative ones, whole days and times just before midnight. 44085.9999999999
  // is about 9 microseconds short of the next day, less than the milliseconds shown, so both ways
  // of formatting must treat the remainder alike or they differ by a day.
  const TDateTime values[] = {0.0,          2.0,   1.5,     44085.59375,   44085.5937500001,
                              44085.9999999999, -1.25, -693593.0, 2958465.99999, 44000.0005};
  const std::u16string_view columns[] = {u"V"};
  const InsertForm form(u"T", columns, u"");
  for (TDateTime value : values) {
    const Text general = platform::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", value);
    EXPECT_EQ(DbDateTimeText(value), general) << value;
    InsertRow row(form);
    row.AddDateTime(value);
    EXPECT_EQ(platform::Utf8ToText(row.Sql()), u"INSERT INTO T(\r\nV\r\n) \r\nVALUES (\r\n'" + general + u"');")
        << value;
  }
}

TEST(SQLiteDatabase, KeepsTheDefinitionTextAndReadsTypedFields) {
  TSQLiteDatabase db(u":memory:");
  EXPECT_FALSE(db.TableExists(u"T1"));
  db.ExecSQL(CreateTableSql(u"T1", kColumns));
  // Table names are found whatever their case: T1 was created and t1 is asked for.
  EXPECT_TRUE(db.TableExists(u"t1"));
  auto master = db.GetTable(u"SELECT sql FROM sqlite_master WHERE name = 'T1'");
  // SQLite keeps the text, comments and line breaks included, without the ";".
  Text definition = CreateTableSql(u"T1", kColumns);
  definition.pop_back();
  EXPECT_EQ(master->FieldAsString(u"SQL"), definition);

  db.ExecSQL(u"INSERT INTO T1 (Id, Kind, Code, Added) VALUES ('中文 Кириллица', 2, 9999030101, "
             u"'2020-08-17 13:41:01.001')");
  // Given before the statement, which finds it by the name :id and takes it along.
  db.AddParamText(u":id", u"中文 Кириллица");
  auto rows = db.GetTable(u"SELECT Id, Kind, Code, Added, Kind * 2 AS Twice FROM T1 WHERE Id = :id");
  ASSERT_EQ(rows->Count(), 1);
  EXPECT_EQ(rows->FieldAsString(u"id"), u"中文 Кириллица");
  EXPECT_EQ(rows->FieldAsInteger(u"Kind"), 2);
  // Needs more than 32 bits, so a narrower read would show here.
  EXPECT_EQ(rows->FieldAsInteger(u"Code"), 9999030101);
  EXPECT_EQ(rows->FieldAsString(u"Added"), u"2020-08-17 13:41:01.001");
  EXPECT_EQ(rows->FieldAsInteger(u"Twice"), 4);
  EXPECT_THROW(rows->FieldIndex(u"Missing"), ESQLiteException);
  // Steps past the only row; from there on reading a field raises instead of giving a default.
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
    // 19 is SQLite's SQLITE_CONSTRAINT. The same row goes in twice, so both the primary key Id and
    // the unique Code clash.
    EXPECT_EQ(e.ErrorCode, 19);
    EXPECT_NE(e.Message().find(u"[19]"), Text::npos);
    EXPECT_NE(e.Message().find(u"UNIQUE constraint failed"), Text::npos);
    EXPECT_NE(e.Message().find(insert), Text::npos);
  }
  EXPECT_THROW(db.ExecSQL(u"SELECT 1"), ESQLiteException) << "a statement that returns rows";
  db.BeginTransaction();
  // SQLite refuses a BEGIN inside a transaction but leaves the open one as it is, so the Rollback
  // that follows still has one to end.
  EXPECT_THROW(db.BeginTransaction(), ESQLiteException);
  db.Rollback();
  EXPECT_FALSE(db.InTransaction());
}

// Parameters keep their room from one statement to the next; each statement
// must still see exactly the values given for it.
TEST(SQLiteDatabase, EachStatementGetsItsOwnParameters) {
  TSQLiteDatabase db(u":memory:");
  // All cases run on one connection, in this order, so something left from an earlier value would
  // show in a later one: the long text is followed by a number and then by a single letter. The
  // last case adds nothing, and SQLite takes an unbound parameter as NULL, which reads back as
  // empty text.
  const struct {
    void (*add)(TSQLiteDatabase&);
    Text text;  // the value read back as text
  } cases[] = {
      {[](TSQLiteDatabase& d) { d.AddParamText(u":v", u"a text longer than any small buffer 中文"); },
       u"a text longer than any small buffer 中文"},
      {[](TSQLiteDatabase& d) { d.AddParamInt(u":v", -7); }, u"-7"},
      {[](TSQLiteDatabase& d) { d.AddParamText(u":v", u"x"); }, u"x"},
      {[](TSQLiteDatabase& d) { d.AddParamNull(u":v"); }, u""},
      {[](TSQLiteDatabase& d) { d.AddParamFloat(u":v", 1.5); }, u"1.5"},
      {[](TSQLiteDatabase& d) { d.AddParamTextAt(1, u"中"); }, u"中"},
      {[](TSQLiteDatabase&) {}, u""},
  };
  for (const auto& c : cases) {
    c.add(db);
    const auto rows = db.GetTable(u"SELECT :v AS V");
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_EQ(rows->FieldAsString(u"V"), c.text);
  }
  db.AddParamText(u":a", u"1");
  db.AddParamText(u":b", u"2");
  EXPECT_EQ(db.GetTable(u"SELECT :a || :b AS V")->FieldAsString(u"V"), u"12");
  // Names are numbered as they first appear.
  db.AddParamTextAt(2, u"2");
  // Positions start at 1 and may be filled in any order. In the query :b appears first and is
  // number 1, :a is number 2, and the second :b takes no new number, which gives 1, 2, 1.
  db.AddParamTextAt(1, u"1");
  EXPECT_EQ(db.GetTable(u"SELECT :b || :a || :b AS V")->FieldAsString(u"V"), u"121");
  db.AddParamTextAt(3, u"x");
  EXPECT_THROW(db.GetTable(u"SELECT :b || :a AS V"), ESQLiteException) << "no third parameter";

  // A statement that fails still takes its parameters with it.
  db.AddParamText(u":gone", u"x");
  EXPECT_THROW(db.ExecSQL(u"NOT A STATEMENT"), ESQLiteException);
  // SELECT 1 has no parameter, so a :gone left over from the failed statement would make it raise,
  // just as the one added on purpose does next.
  EXPECT_EQ(db.GetTable(u"SELECT 1 AS V")->FieldAsInteger(u"V"), 1);
  db.AddParamText(u":gone", u"x");
  EXPECT_THROW(db.GetTable(u"SELECT 1 AS V"), ESQLiteException) << "no such parameter";
  EXPECT_EQ(db.GetTable(u"SELECT 1 AS V")->FieldAsInteger(u"V"), 1);
}

// The texts of a query reach the conditions they were given for.
TEST(SqlForms, AQueryBindsEachTextToItsCondition) {
  TSQLiteDatabase db(u":memory:");
  db.ExecSQL(u"CREATE TABLE T (N VARCHAR(8), M VARCHAR(8), K INTEGER, A INTEGER)");
  db.ExecSQL(u"INSERT INTO T VALUES ('n1', 'm1', 1, 11), ('n1', 'm2', 1, 12), ('n2', 'm1', 1, 21)");
  // The third case swaps the two texts. It finds nothing when each text reaches its own condition,
  // but would find the row with 11 if they were bound the wrong way round.
  const struct {
    std::u16string_view n, m;
    int64_t found;  // A of the one row, 0 for none
  } cases[] = {{u"n1", u"m2", 12}, {u"n2", u"m1", 21}, {u"m1", u"n1", 0}, {u"n2", u"m2", 0}};
  for (const auto& c : cases) {
    SqlQuery query({u"A"}, u"T");
    query.WhereText(u"N", c.n);
    // Placed between the two texts on purpose: an integer takes no position, so N must stay
    // parameter 1 and M parameter 2.
    query.WhereInt(u"K", 1);
    query.WhereText(u"M", c.m);
    const auto rows = RunQuery(db, query);
    EXPECT_EQ(rows->Count(), c.found != 0 ? 1 : 0) << platform::TextToUtf8(c.n) << platform::TextToUtf8(c.m);
    if (c.found != 0 && rows->Count() == 1) {
      EXPECT_EQ(rows->FieldAsInteger(u"A"), c.found);
    }
  }
  SqlQuery tooMany({u"A"}, u"T");
  // Four different names are accepted and the fifth raises. The names must differ, because a
  // repeated one would reuse its place.
  for (std::u16string_view column : {u"A", u"B", u"C", u"D"}) tooMany.WhereText(column, u"x");
  EXPECT_THROW(tooMany.WhereText(u"E", u"x"), platform::Exception);
}

// A query the connection keeps prepared reads its columns once, and anew
// once SQLite has prepared it again for a changed table.
TEST(SQLiteDatabase, AKeptQueryFollowsAChangedTable) {
  TSQLiteDatabase db(u":memory:");
  db.ExecSQL(u"CREATE TABLE T (A INTEGER)");
  db.ExecSQL(u"INSERT INTO T VALUES (1)");
  const Text query = u"SELECT * FROM T";
  // The second turn runs the statement kept from the first, and its column names must be there
  // again.
  for (int run = 0; run < 2; ++run) {
    const auto rows = db.GetTable(query);
    ASSERT_EQ(rows->ColumnCount(), 1);
    EXPECT_EQ(rows->Columns(0), u"A");
    EXPECT_EQ(rows->FieldAsInteger(u"a"), 1);
  }
  db.ExecSQL(u"DROP TABLE T");
  db.ExecSQL(u"CREATE TABLE T (B VARCHAR(8), C REAL)");
  // The text 07 would come back as 7 if it were read as a number, so it shows that the column's
  // new type is used.
  db.ExecSQL(u"INSERT INTO T VALUES ('07', 2.5)");
  // The columns have changed since the statement was prepared. The checks are made on the run
  // after this one, which must not go by the old single column A.
  db.GetTable(query);  // prepared anew while it runs
  const auto rows = db.GetTable(query);
  ASSERT_EQ(rows->ColumnCount(), 2);
  EXPECT_EQ(rows->Columns(0), u"B");
  EXPECT_EQ(rows->FieldAsString(u"B"), u"07") << "read as the text it is declared";
  EXPECT_DOUBLE_EQ(rows->FieldAsDouble(u"C"), 2.5);
  EXPECT_THROW(rows->FieldIndex(u"A"), ESQLiteException);
}

TEST(SQLiteDatabase, ClosingRollsBackAndBackupCopiesEverything) {
  TempFolder folder;
  const Text file = platform::Utf8ToText(folder.File("copy.db"));
  {
    TSQLiteDatabase db(u":memory:");
    db.ExecSQL(CreateTableSql(u"T1", kColumns));
    db.ExecSQL(u"INSERT INTO T1 VALUES ('a', 1, 1, 'x')");
    TSQLiteDatabase copy(file);
    // 101 is SQLite's SQLITE_DONE, the answer of a backup step once no pages are left to copy.
    EXPECT_EQ(db.Backup(copy), 101);
    db.BeginTransaction();
    db.ExecSQL(u"INSERT INTO T1 VALUES ('b', 1, 2, 'x')");
  }
  // Both connections were closed at the end of the block, the first with its transaction still
  // open. The file, opened anew, holds the one row that existed when Backup ran.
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
  // An empty table gives 1, which keeps the first number apart from the 0 that stands for no
  // connection.
  EXPECT_EQ(next.NextId(u"F", u"SysTheId"), 1);
  for (int i = 1; i <= 5; ++i) db.ExecSQL(u"INSERT INTO F VALUES (" + SqlInt(i) + u")");
  EXPECT_EQ(next.NextId(u"F", u"SysTheId"), 6);
  try {
    // A missing table raises, unlike a missing connection, so a failed query cannot pass for a
    // number.
    next.NextId(u"Missing", u"SysTheId");
    FAIL();
  } catch (const TObjCmnException& e) {
    EXPECT_EQ(e.Message(), u"CmnException:(ERRNO:20200807_090701)");
  }
  // Detaching also takes back the readiness that SetReady gave.
  next.Detach(&db);
  EXPECT_FALSE(next.IsReady());
}
