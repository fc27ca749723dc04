// The debug self-tests of the catalogue object: scratch tables that show how
// SQLite stores and returns texts with Chinese and Cyrillic characters, reals,
// large amounts, 64-bit integers, BLOB columns and date-times.  What they read
// back is composed into a text and discarded; the tables stay in the database
// and so appear in the debug copies.
#include "catalogue/ScratchTables.h"
#include "catalogue/SqlForms.h"
#include "catalogue/UltDbScript.h"
#include "platform/DateTime.h"
#include "platform/ForcedUnwind.h"
#include "platform/NumberText.h"
#include "runtime/CommonFunctions.h"
#include "runtime/Logs.h"

namespace {

// 9871234567890.6789 as an amount of four decimal places.
constexpr int64_t kSampleAmount = 98712345678906789;

struct Table1SampleRow {
  const char16_t* name;
  int32_t otherId;
  double number;
  const char16_t* notes;
};

constexpr Table1SampleRow kTable1SampleRows[] = {
    {u"bb Some Name(测试abc1230)", 4, 587.6594, u"Here are some notes"},
    {u"dd Other Name(中文测试abc Привет)", 12, 4758.3265, u"More notes"},
};

enum class OnFailure { LeaveOpen, RollBack };

// Runs body between begin and commit; any failure is swallowed.  A
// transaction left open makes the next self-test's begin fail, and the next
// handler that rolls back closes it, before any catalogue table is built.
template <class Body>
void InScratchTransaction(TSQLiteDatabase& db, OnFailure onFailure, Body body) {
  try {
    db.BeginTransaction();
    body();
    db.Commit();
  } catch (...) {
    platform::LetForcedUnwindPass();
    if (onFailure == OnFailure::RollBack && db.InTransaction()) db.Rollback();
  }
}

Text Field(const Text& name, const Text& value) { return name + u":" + value + u","; }

}  // namespace

void TUltDbScript::SelfTestTable1() {
  CreateScratchTable(*FDb, kTestTable1);
  CreateScratchTable(*FDb, kTestTable2);
  InScratchTransaction(*FDb, OnFailure::LeaveOpen, [&] {
    for (const Table1SampleRow& row : kTable1SampleRows) {
      FDb->ExecSQL(ScratchInsertSql(u"testTable1", u"Name,OtherID,Number,Notes",
                                    {DoubleQuoted(row.name), SqlInt(row.otherId),
                                     platform::FloatToText(row.number), DoubleQuoted(row.notes)}));
    }
  });
  InScratchTransaction(*FDb, OnFailure::RollBack, [&] {
    const Text amount = platform::CurrencyToText(kSampleAmount);
    FDb->ExecSQL(ScratchInsertSql(
        u"testTable1",
        Text(u"Name,OtherID,Number,Notes") +
            u", REAL_1, DOUBLE_1, decimal_1, decimal_18_8, decimal_18_8_Str, MONEY_1, BIGINT_1" +
            u", DATETIME_1",
        {DoubleQuoted(u"cc Some Name"), SqlInt(4), platform::FloatToText(91234567890.6594),
         DoubleQuoted(u"Here are some notes"), amount, amount, amount, amount, amount, amount,
         SqlInt(kSampleAmount), DoubleQuoted(DbDateTimeText(GetNow()))}));
  });

  // Unguarded: a read-back that fails ends the build.
  const auto rows = RunQuery(
      *FDb, SqlQuery({u"Name", u"ID", u"OtherID", u"Number", u"Notes", u"REAL_1", u"DOUBLE_1",
                      u"ifnull(decimal_1, 0) as decimal_1", u"ifnull(decimal_18_8, 0) as decimal_18_8",
                      u"decimal_18_8_Str", u"ifnull(MONEY_1, 0) as MONEY_1", u"TIMESTAMP_1", u"DATETIME_1",
                      u"ifnull(BIGINT_1, 0) as BIGINT_1"},
                     u"testTable1", false));
  Text readBack;
  for (; !rows->Eof(); rows->Next()) {
    const int64_t bigint = rows->FieldAsInteger(u"BIGINT_1");
    // Rebuilt from its 64-bit form through its text, so that the amount's
    // text is read back too.
    const int64_t amount = platform::TextToCurrency(platform::CurrencyToText(bigint));
    const TDateTime dateTime = platform::StrToDateTime(rows->FieldAsString(u"DATETIME_1"));
    readBack += Field(u"Name", rows->FieldAsString(u"Name")) +
                Field(u"ID", SqlInt(rows->FieldAsInteger(u"ID"))) +
                Field(u"OtherID", SqlInt(rows->FieldAsInteger(u"OtherID"))) +
                Field(u"Number", platform::FloatToText(rows->FieldAsDouble(u"Number"))) +
                Field(u"Notes", platform::AnsiToText(rows->FieldAsBlobText(u"Notes"))) +
                Field(u"REAL_1", platform::FloatToText(rows->FieldAsDouble(u"REAL_1"))) +
                Field(u"DOUBLE_1", platform::FloatToText(rows->FieldAsDouble(u"DOUBLE_1"))) +
                Field(u"decimal_1", platform::FloatToText(rows->FieldAsDouble(u"decimal_1"))) +
                Field(u"decimal_18_8", platform::FloatToText(rows->FieldAsDouble(u"decimal_18_8"))) +
                Field(u"decimal_18_8_Str", rows->FieldAsString(u"decimal_18_8_Str")) +
                Field(u"MONEY_1", platform::FloatToText(rows->FieldAsDouble(u"MONEY_1"))) +
                Field(u"TIMESTAMP_1", rows->FieldAsString(u"TIMESTAMP_1")) +
                Field(u"DATETIME_1", DbDateTimeText(dateTime)) + Field(u"BIGINT_1", SqlInt(bigint)) +
                Field(u"Amount", platform::CurrencyToText(amount));
  }
  DiscardMessage(readBack);
}

void TUltDbScript::SelfTestMoney1() {
  CreateScratchTable(*FDb, kTestTableMoney1);
  InScratchTransaction(*FDb, OnFailure::LeaveOpen, [&] {
    FDb->ExecSQL(ScratchInsertSql(u"testTable_MONEY_1", u"MONEY_1", {platform::CurrencyToText(kSampleAmount)}));
  });
  try {
    const auto rows = RunQuery(*FDb, SqlQuery({u"ID, ifnull(MONEY_1, 0) MONEY_1"}, u"testTable_MONEY_1", false));
    Text readBack;
    for (; !rows->Eof(); rows->Next()) {
      readBack += Field(u"ID", SqlInt(rows->FieldAsInteger(u"ID"))) +
                  Field(u"MONEY_1", platform::FloatToText(rows->FieldAsDouble(u"MONEY_1")));
    }
    DiscardMessage(readBack);
  } catch (...) {
    platform::LetForcedUnwindPass();
  }
}

void TUltDbScript::SelfTestVarchar1() {
  CreateScratchTable(*FDb, kTestTableVarchar1);
  InScratchTransaction(*FDb, OnFailure::LeaveOpen, [&] {
    FDb->ExecSQL(ScratchInsertSql(u"testTable_VARCHAR_1", u"VARCHAR_1", {SqlText(u"")}));
  });
  try {
    const auto rows = RunQuery(*FDb, SqlQuery({u"ID, VARCHAR_1"}, u"testTable_VARCHAR_1", false));
    Text readBack;
    for (; !rows->Eof(); rows->Next()) {
      readBack += Field(u"ID", SqlInt(rows->FieldAsInteger(u"ID"))) +
                  Field(u"VARCHAR_1", rows->FieldAsString(u"VARCHAR_1"));
    }
    DiscardMessage(readBack);
  } catch (...) {
    platform::LetForcedUnwindPass();
  }
}

void TUltDbScript::SelfTestDateTime1() {
  CreateScratchTable(*FDb, kTestTableDateTime1);
  InScratchTransaction(*FDb, OnFailure::RollBack, [&] {
    const Text table = u"testTable_DATETIME_1";
    FDb->ExecSQL(ScratchInsertSql(table, u"DATETIME_1", {SqlDateTime(GetNow())}));
    FDb->ExecSQL(ScratchInsertSql(table, u"ID, DATETIME_1",
                                  {u"101", SqlDateTime(platform::StrToDateTime(u"2019-08-07 08:00:01.111"))}));
    // Without an identifier the row continues after the largest one used.
    FDb->ExecSQL(ScratchInsertSql(table, u"DATETIME_1",
                                  {SqlDateTime(platform::StrToDateTime(u"2019-08-07 08:00:01.789"))}));
  });
  try {
    const auto rows = RunQuery(*FDb, SqlQuery({u"ID, DATETIME_1"}, u"testTable_DATETIME_1", false));
    Text readBack;
    for (; !rows->Eof(); rows->Next()) {
      const TDateTime dateTime = platform::StrToDateTime(rows->FieldAsString(u"DATETIME_1"));
      readBack += Field(u"ID", SqlInt(rows->FieldAsInteger(u"ID"))) +
                  Field(u"DATETIME_1", DbDateTimeText(dateTime));
    }
    DiscardMessage(readBack);
  } catch (...) {
    platform::LetForcedUnwindPass();
  }
}
