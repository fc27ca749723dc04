// The SQLite connection layer: a connection (TSQLiteDatabase), a query's
// complete result with a cursor and typed field access (TSQLiteTable), and
// the exception of both (ESQLiteException).  It stands over the system's
// SQLite 3.  Statement texts and bound texts go to SQLite as UTF-8; texts
// read back are decoded from UTF-8.
//
// A connection serves one thread at a time, and its users take the turns:
// it is opened without SQLite's own locking, which could not keep its users
// apart anyway, since a statement's parameters, an open transaction and the
// tables read stay with the connection from one call to the next.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Text.h"

struct sqlite3;
struct sqlite3_stmt;

// A failure of SQLite; the message carries SQLite's error code, its error
// text and the statement text.
class ESQLiteException : public platform::Exception {
 public:
  ESQLiteException(int errorCode, Text message)
      : platform::Exception(std::move(message)), ErrorCode(errorCode) {}
  int ErrorCode;
};

class TSQLiteTable;

class TSQLiteDatabase {
 public:
  // Opens (creating when missing) the database file; ":memory:" gives a new,
  // private, empty in-memory database.  ESQLiteException on failure.
  explicit TSQLiteDatabase(const Text& fileName);
  // Rolls back a transaction that is still open, then closes.
  ~TSQLiteDatabase();
  TSQLiteDatabase(const TSQLiteDatabase&) = delete;
  TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

  // Runs the first statement of sql, which must return no rows: it is
  // stepped once and must finish.  The parameters added since the last
  // statement are bound to it, then cleared.  ESQLiteException on failure.
  void ExecSQL(const Text& sql);
  // The same for a statement text that is UTF-8 already.
  void ExecSQLUtf8(std::string_view sql);

  // Runs a query and reads all its rows at once; the cursor starts on the
  // first row.  Parameters as for ExecSQL.  ESQLiteException on failure.
  // The connection keeps the last queries it ran prepared, by their text.
  std::unique_ptr<TSQLiteTable> GetTable(std::u16string_view sql);

  // True when sqlite_master holds a table of that name (compared in lower
  // case).  The name is one of the library's own, never host input.
  bool TableExists(const Text& tableName);

  // "BEGIN TRANSACTION" (fails when one is open), "COMMIT", "ROLLBACK".
  void BeginTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const;

  // Parameters for the next statement, by name (":name").
  void AddParamText(std::u16string_view name, std::u16string_view value);
  // A text for the parameter at a position (from 1).  A named parameter has
  // one too: names are numbered in the order they first appear.
  void AddParamTextAt(int position, std::u16string_view value);
  void AddParamInt(std::u16string_view name, int64_t value);
  void AddParamFloat(std::u16string_view name, double value);
  void AddParamNull(std::u16string_view name);
  void ParamsClear();

  // Copies database "main" of this connection over database "main" of
  // destination in one step (all pages) and returns the step's result code
  // (101 when the copy is complete).  ESQLiteException when the backup
  // cannot be started.
  int Backup(TSQLiteDatabase& destination);

  // SQLite's library version text.
  static Text Version();

 private:
  struct Param;
  struct CachedQuery;
  struct Statement;
  friend class TSQLiteTable;

  [[noreturn]] void Raise(int code, std::u16string_view sql) const;
  [[noreturn]] void Raise(int code, std::string_view sql) const;
  // A new statement of sql, which must hold one; ESQLiteException otherwise.
  sqlite3_stmt* Compile(std::string_view sql);
  // Prepares sql and binds the parameters added since the last statement,
  // which are cleared when the statement is done, or has failed.
  Statement Prepare(std::string_view sql);
  // The same for a query, taken from the connection's prepared queries when
  // it is there, and handed back to them afterwards.
  Statement PrepareQuery(std::u16string_view sql);
  void Bind(sqlite3_stmt* stmt);
  // True when the parameters given are the statement's positions 1, 2, ...
  // each once and all of them.
  bool BindsEveryPosition(sqlite3_stmt* stmt) const;

  // The next free parameter; its room is kept for the statements after.
  Param& NextParam(std::u16string_view name);
  Param& NextParam(int position);

  sqlite3* db_ = nullptr;
  std::vector<Param> params_;  // the first paramCount_ are those of the next statement
  size_t paramCount_ = 0;
  std::vector<CachedQuery> queries_;
  std::string utf8_;  // ExecSQL's statement text, its room kept between calls
};

// The complete result of a query.  Field access is on the cursor's row;
// reading past the last row raises ESQLiteException.
class TSQLiteTable {
 public:
  ~TSQLiteTable();
  TSQLiteTable(const TSQLiteTable&) = delete;
  TSQLiteTable& operator=(const TSQLiteTable&) = delete;

  int Count() const { return static_cast<int>(rows_); }
  int ColumnCount() const { return static_cast<int>(columns_->size()); }
  const Text& Columns(int index) const { return columns_->at(static_cast<size_t>(index)).name; }

  bool Eof() const { return row_ >= rows_; }
  bool Bof() const { return row_ == 0; }
  void Next() {
    if (row_ < rows_) ++row_;
  }
  void MoveFirst() { row_ = 0; }

  // Index of the column of that name, compared without regard to case;
  // ESQLiteException when no column has it.
  int FieldIndex(std::u16string_view name) const;

  // A NULL reads as 0, as the empty text, as no bytes.
  int64_t FieldAsInteger(int index) const;
  double FieldAsDouble(int index) const;
  Text FieldAsString(int index) const;
  AnsiText FieldAsBlobText(int index) const;

  int64_t FieldAsInteger(std::u16string_view name) const { return FieldAsInteger(FieldIndex(name)); }
  double FieldAsDouble(std::u16string_view name) const { return FieldAsDouble(FieldIndex(name)); }
  Text FieldAsString(std::u16string_view name) const { return FieldAsString(FieldIndex(name)); }
  AnsiText FieldAsBlobText(std::u16string_view name) const { return FieldAsBlobText(FieldIndex(name)); }

  // How a column's values were read, from its declared type: "INTEGER" and
  // "BOOLEAN" as integers, "NUMERIC", "FLOAT", "DOUBLE" and "REAL" as reals,
  // "BLOB" as bytes, any other declared type as text, and a computed column
  // by the type of each value.
  enum class Kind { Null, Integer, Real, Text, Blob };

 private:
  friend class TSQLiteDatabase;
  TSQLiteTable() = default;
  struct Column {
    Text name;
    Kind declared;  // Null: computed, by value
  };
  struct Cell {
    Kind kind = Kind::Null;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // UTF-8 text or blob bytes
  };
  const Cell& At(int index) const;
  // The names and declared kinds of a statement's result columns.
  static std::shared_ptr<const std::vector<Column>> ReadColumns(sqlite3_stmt* stmt, int columns);
  // Column i of the statement's row, read as the column's declared kind says.
  static void ReadCell(Cell& cell, sqlite3_stmt* stmt, int i, Kind declared);

  // Shared with the connection's prepared query, which reads them once.
  std::shared_ptr<const std::vector<Column>> columns_;
  std::vector<Cell> cells_;  // row after row
  size_t rows_ = 0;
  size_t row_ = 0;
};
