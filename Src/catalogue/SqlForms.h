// The statement forms of every table script: CREATE TABLE with one bracketed
// column per line and trailing comments, INSERT with a column and a value
// per line, and single-line queries that follow " WHERE " + " 1=1".  Line
// breaks are CR LF.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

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

// The INSERT of one table:
// "INSERT INTO T(" + per column CR LF + indent + name (",name" after the
// first) + CR LF + ") " + CR LF + "VALUES (" + per value CR LF + indent +
// value (",value" after the first) + ");".
// The form holds the part up to "VALUES (", made once for all rows.  Texts
// are UTF-8, the form in which the database takes them.
class InsertForm {
 public:
  InsertForm(std::u16string_view table, std::span<const std::u16string_view> columns,
             std::u16string_view indent);
  // The same for the columns of the table's definition.
  InsertForm(std::u16string_view table, std::span<const SqlColumn> columns, std::u16string_view indent);

 private:
  friend class InsertRow;
  std::string head_;
  std::string indent_;
};

// The INSERT statement of one row: the form's part, then the row's values,
// one per column in column order.
class InsertRow {
 public:
  explicit InsertRow(const InsertForm& form);

  // A literal as it is written; a text in single quotes (a quote inside
  // doubled); an integer in decimal; a date-time as
  // 'yyyy-mm-dd hh:nn:ss.zzz'.
  void AddLiteral(std::u16string_view literal);
  void AddText(std::u16string_view value);
  void AddInt(int64_t value);
  void AddDateTime(TDateTime value);

  // The whole statement, ");" closing it; no value can follow.
  std::string_view Sql();

 private:
  void StartValue();

  const InsertForm& form_;
  std::string sql_;
  bool first_ = true;
  bool closed_ = false;
};

// value between two quote characters, each quote inside doubled.
Text QuotedLiteral(const Text& value, char16_t quote);

// SQL literals: a text in single quotes (a quote inside is doubled), an
// integer in decimal, a date-time as 'yyyy-mm-dd hh:nn:ss.zzz'.
Text SqlText(const Text& value);
Text SqlInt(int64_t value);
Text SqlDateTime(TDateTime value);

// The date-time text of the catalogue: "yyyy-mm-dd hh:nn:ss.zzz".
Text DbDateTimeText(TDateTime value);

// The texts of the queries that one caller asks again and again, each kept
// under a shape number that the caller gives it: every input that changes
// the text must be in the number.  Any thread may find and keep texts; a
// kept text stays for the life of the library.
class QueryTexts {
 public:
  QueryTexts() = default;
  QueryTexts(const QueryTexts&) = delete;
  QueryTexts& operator=(const QueryTexts&) = delete;

  // The text kept for shape; nullptr when there is none.
  const Text* Find(uint64_t shape) const;
  // Keeps text for shape, unless one is kept already or there is no room.
  void Keep(uint64_t shape, std::u16string_view text);

 private:
  static constexpr size_t kShapes = 8;
  struct Kept {
    uint64_t shape = 0;
    Text text;
  };
  std::array<Kept, kShapes> kept_;
  std::atomic<size_t> count_{0};  // the entries before it are complete and never change
  std::mutex keeping_;
};

// "SELECT " + columns joined by "," + " FROM " + table, then " WHERE " +
// " 1=1" unless withoutOneIsOne, then one " AND " + condition each.
class SqlQuery {
 public:
  SqlQuery(std::initializer_list<std::u16string_view> columns, std::u16string_view table,
           bool withOneIsOne = true);
  SqlQuery(std::span<const std::u16string_view> columns, std::u16string_view table,
           bool withOneIsOne = true);
  // The same query, its text taken from texts when it is kept there under
  // shape, and kept there when the query runs.  The calls that follow are
  // the same either way: they record the conditions' texts.
  SqlQuery(QueryTexts& texts, uint64_t shape, std::span<const std::u16string_view> columns,
           std::u16string_view table, bool withOneIsOne = true);
  ~SqlQuery();
  // " AND column = " + decimal value.
  void WhereInt(std::u16string_view column, int64_t value);
  // " AND column = :column"; the text goes to the database as a bound value.
  // The query keeps column and value as they are given, not copies: both
  // must stay until it has run.  A column asked again keeps its one
  // parameter, with the later value.  At most kTextParams columns.
  void WhereText(std::u16string_view column, std::u16string_view value);
  // " AND " + condition, when the caller writes it whole.
  void Where(std::u16string_view condition);

  // The text, valid while the query lives and is not changed.
  std::u16string_view Sql() const {
    if (kept_ != nullptr) return *kept_;
    return long_.empty() ? std::u16string_view(inline_.data(), length_) : std::u16string_view(long_);
  }
  // Keeps the finished text under the query's shape (see the constructor).
  void KeepText() const;

  static constexpr size_t kTextParams = 4;
  struct TextParam {
    std::u16string_view column;
    std::u16string_view value;
  };
  // The bound texts, in the order their parameters first appear in Sql(),
  // which is the order of their positions.
  std::span<const TextParam> TextParams() const { return {params_.data(), paramCount_}; }

 private:
  // "SELECT " + columns + " FROM " + table [+ " WHERE " + " 1=1"].
  void Start(std::span<const std::u16string_view> columns, std::u16string_view table);
  // Appends the parts to the text; one routine for every piece of it.
  void Add(std::initializer_list<std::u16string_view> parts);

  QueryTexts* texts_ = nullptr;
  uint64_t shape_ = 0;
  const Text* kept_ = nullptr;  // the text found kept; nothing is written then

  // The text is written in place while it fits, as the catalogue's queries
  // do: a query then makes no text on the heap.
  std::array<char16_t, 192> inline_;
  size_t length_ = 0;
  Text long_;  // the text, once it no longer fits
  bool oneIsOne_;
  bool conditions_ = false;
  std::array<TextParam, kTextParams> params_;
  size_t paramCount_ = 0;
};

// Binds the query's texts and runs it on db.
std::unique_ptr<TSQLiteTable> RunQuery(TSQLiteDatabase& db, const SqlQuery& query);
