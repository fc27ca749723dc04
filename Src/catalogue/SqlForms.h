// The statement forms of every table script: CREATE TABLE with one bracketed
// column per line and trailing comments, INSERT with a column and a value
// per line, and single-line queries that follow " WHERE " + " 1=1".  Line
// breaks are CR LF.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/DateTime.h"
#include "platform/SQLiteDatabase.h"
#include "platform/Text.h"

// One column of a table definition.
struct SqlColumn {
  const char16_t* name;
  const char16_t* type;             // what follows "] ", e.g. u"VARCHAR(64) NOT NULL"
  bool unique = false;              // " UNIQUE"
  bool comment = false;             // " --" + name + ":" + commentText
  const char16_t* commentText = u"";
};

// "CREATE TABLE T( --T:" + per column CR LF + "    [" (first) or "    ,["
// + name + "] " + type [+ " UNIQUE"] [+ " --" + name + ":" + comment],
// then CR LF + ");".
Text CreateTableSql(const Text& table, std::span<const SqlColumn> columns);

// "INSERT INTO T(" + per column CR LF + indent + name (",name" after the
// first) + CR LF + ") " + CR LF + "VALUES (" + per value CR LF + indent +
// value (",value" after the first) + ");".
Text InsertSql(const Text& table, std::span<const Text> columns, std::span<const Text> values,
               const Text& indent);

// value between two quote characters, each quote inside doubled.
Text QuotedLiteral(const Text& value, char16_t quote);

// SQL literals: a text in single quotes (a quote inside is doubled), an
// integer in decimal, a date-time as 'yyyy-mm-dd hh:nn:ss.zzz'.
Text SqlText(const Text& value);
Text SqlInt(int64_t value);
Text SqlDateTime(TDateTime value);

// The date-time text of the catalogue: "yyyy-mm-dd hh:nn:ss.zzz".
Text DbDateTimeText(TDateTime value);

// "SELECT " + columns joined by "," + " FROM " + table, then " WHERE " +
// " 1=1" unless withoutOneIsOne, then one " AND " + condition each.
class SqlQuery {
 public:
  SqlQuery(std::vector<Text> columns, Text table, bool withOneIsOne = true);
  // " AND column = " + decimal value.
  void WhereInt(const Text& column, int64_t value);
  // " AND column = :column"; the text goes to the database as a bound value.
  void WhereText(const Text& column, const Text& value);
  // " AND " + condition, when the caller writes it whole.
  void Where(const Text& condition);

  Text Sql() const;
  // The bound texts: parameter name and value.
  const std::vector<std::pair<Text, Text>>& TextParams() const { return params_; }

 private:
  std::vector<Text> columns_;
  Text table_;
  bool oneIsOne_;
  Text conditions_;
  std::vector<std::pair<Text, Text>> params_;
};

// Binds the query's texts and runs it on db.
std::unique_ptr<TSQLiteTable> RunQuery(TSQLiteDatabase& db, const SqlQuery& query);
