#include "platform/SQLiteDatabase.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

// A value and its kind, not a variant: the texts keep their room when the
// parameter is used again.
struct TSQLiteDatabase::Param {
  enum class Kind { Null, Integer, Real, Text };
  std::string name;  // UTF-8; empty for a parameter given by position
  int position = 0;
  Kind kind = Kind::Null;
  int64_t integer = 0;
  double real = 0;
  std::string text;  // UTF-8

  // The kind Text and value, in the room the text had.
  void SetText(std::u16string_view value);
};

// Queries a connection keeps prepared: the catalogue asks the same few again
// and again (the next identifier, the permission look-up).
constexpr size_t kCachedQueries = 16;

// A prepared query and its text.  An entry whose statement failed is
// emptied (stmt null) and taken again by the next query that is missing.
// The result columns are read once, and again after SQLite has prepared the
// statement anew (a change of the schema makes it do so).
struct TSQLiteDatabase::CachedQuery {
  Text sql;
  sqlite3_stmt* stmt = nullptr;
  bool inUse = false;
  std::shared_ptr<const std::vector<TSQLiteTable::Column>> columns;
  int columnsPrepare = 0;  // the statement's count of new preparations when they were read
};

// A prepared statement, finalised whatever happens, or, for a query of the
// connection's prepared queries, reset and handed back to them.  The
// parameters it was given belong to it alone: SQLite reads their values
// where they are, so they are cleared only once it is done with them (or
// has failed before it could take them).
struct TSQLiteDatabase::Statement {
  sqlite3_stmt* stmt = nullptr;
  CachedQuery* cached = nullptr;
  size_t* params = nullptr;  // the connection's count of parameters
  explicit Statement(size_t& bound) : params(&bound) {}
  Statement(Statement&& other) noexcept : stmt(other.stmt), cached(other.cached), params(other.params) {
    other.stmt = nullptr;
    other.cached = nullptr;
    other.params = nullptr;
  }
  Statement(const Statement&) = delete;
  ~Statement() {
    if (stmt != nullptr) {
      if (cached != nullptr) {
        // Its values stay bound until its next use, which binds all of its
        // parameters anew or clears them first (PrepareQuery); nothing reads
        // them before.
        sqlite3_reset(stmt);
        cached->inUse = false;
      } else {
        sqlite3_finalize(stmt);
      }
    }
    if (params != nullptr) *params = 0;
  }
  // A query that failed is not kept: its entry is emptied.
  void Forget() {
    if (cached == nullptr) return;
    cached->sql.clear();
    cached->stmt = nullptr;
    cached->inUse = false;
    cached->columns.reset();
    cached = nullptr;
  }
};

namespace {

Text Lower(Text text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

template <class Char>
Char UpperAscii(Char c) {
  return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 32) : c;
}

// Equal when only the case of ASCII letters differs.
template <class Char>
bool SameIgnoringCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

// Equal texts, compared as bytes: every query is compared so with the
// texts of the kept ones, a hundred characters and more each.
bool SameText(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

TSQLiteTable::Kind DeclaredKind(const char* declared) {
  if (declared == nullptr) return TSQLiteTable::Kind::Null;
  const std::string_view type(declared);
  auto is = [&type](std::string_view name) { return SameIgnoringCase(type, name); };
  if (is("INTEGER") || is("BOOLEAN")) return TSQLiteTable::Kind::Integer;
  if (is("NUMERIC") || is("FLOAT") || is("DOUBLE") || is("REAL")) return TSQLiteTable::Kind::Real;
  if (is("BLOB")) return TSQLiteTable::Kind::Blob;
  return TSQLiteTable::Kind::Text;
}

TSQLiteTable::Kind ValueKind(int sqliteType) {
  switch (sqliteType) {
    case SQLITE_INTEGER:
      return TSQLiteTable::Kind::Integer;
    case SQLITE_FLOAT:
      return TSQLiteTable::Kind::Real;
    case SQLITE_BLOB:
      return TSQLiteTable::Kind::Blob;
    case SQLITE_TEXT:
      return TSQLiteTable::Kind::Text;
    default:
      return TSQLiteTable::Kind::Null;
  }
}

// Reads a real from stored text with "." as separator, whatever the locale.
double ParseReal(const std::string& text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  double value = 0;
  std::from_chars(begin, end, value);
  return value;
}

}  // namespace

TSQLiteDatabase::TSQLiteDatabase(const Text& fileName) {
  const std::optional<std::string> name = platform::FileNameToUtf8(fileName);
  if (!name) {
    throw ESQLiteException(SQLITE_CANTOPEN, u"Failed to open database \"" + fileName + u"\": " +
                                                platform::kNameNotUtf16);
  }
  // The host uses a connection from one thread at a time, so SQLite's own
  // locking of the connection is not needed.
  const int rc = sqlite3_open_v2(name->c_str(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    const Text message = db_ != nullptr ? platform::Utf8ToText(sqlite3_errmsg(db_))
                                        : Text(u"out of memory");
    sqlite3_close(db_);
    db_ = nullptr;
    throw ESQLiteException(rc, u"Failed to open database \"" + fileName + u"\": " + message);
  }
}

TSQLiteDatabase::~TSQLiteDatabase() {
  if (db_ == nullptr) return;
  if (InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  for (CachedQuery& query : queries_) sqlite3_finalize(query.stmt);
  sqlite3_close_v2(db_);
}

void TSQLiteDatabase::Raise(int code, std::u16string_view sql) const {
  const Text message = platform::Utf8ToText(sqlite3_errmsg(db_));
  throw ESQLiteException(code, u"SQLite error [" + platform::IntToText(code) + u"]: " + message +
                                   u". Statement: \"" + Text(sql) + u"\"");
}

void TSQLiteDatabase::Raise(int code, std::string_view sql) const { Raise(code, platform::Utf8ToText(sql)); }

void TSQLiteDatabase::Bind(sqlite3_stmt* stmt) {
  for (size_t i = 0; i < paramCount_; ++i) {
    const Param& p = params_[i];
    const int index = p.position > 0 ? p.position : sqlite3_bind_parameter_index(stmt, p.name.c_str());
    // A position the statement does not have fails as SQLite binds it.
    if (index == 0) {
      throw ESQLiteException(SQLITE_RANGE, u"Unknown statement parameter \"" + platform::Utf8ToText(p.name) +
                                               u"\" in \"" + platform::Utf8ToText(sqlite3_sql(stmt)) + u"\"");
    }
    int bound = SQLITE_OK;
    switch (p.kind) {
      case Param::Kind::Integer:
        bound = sqlite3_bind_int64(stmt, index, p.integer);
        break;
      case Param::Kind::Real:
        bound = sqlite3_bind_double(stmt, index, p.real);
        break;
      case Param::Kind::Text:
        bound = sqlite3_bind_text(stmt, index, p.text.data(), static_cast<int>(p.text.size()), SQLITE_STATIC);
        break;
      default:
        bound = sqlite3_bind_null(stmt, index);
        break;
    }
    if (bound != SQLITE_OK) Raise(bound, std::string_view(sqlite3_sql(stmt)));
  }
}

sqlite3_stmt* TSQLiteDatabase::Compile(std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) Raise(rc, sql);
  if (stmt == nullptr) Raise(SQLITE_MISUSE, sql);  // no statement in the text
  return stmt;
}

TSQLiteDatabase::Statement TSQLiteDatabase::Prepare(std::string_view sql) {
  Statement s(paramCount_);
  s.stmt = Compile(sql);
  Bind(s.stmt);
  return s;
}

TSQLiteDatabase::Statement TSQLiteDatabase::PrepareQuery(std::u16string_view sql) {
  Statement s(paramCount_);
  CachedQuery* empty = nullptr;
  for (CachedQuery& query : queries_) {
    if (query.inUse) continue;
    if (query.stmt == nullptr) {
      if (empty == nullptr) empty = &query;
    } else if (SameText(query.sql, sql)) {
      s.stmt = query.stmt;
      s.cached = &query;
      break;
    }
  }
  if (s.stmt == nullptr) {
    s.stmt = Compile(platform::TextToUtf8(sql));
    // Room for every entry is made once, so that an entry never moves and a
    // statement can point at its own.
    if (empty == nullptr && queries_.size() < kCachedQueries) {
      queries_.reserve(kCachedQueries);
      empty = &queries_.emplace_back();
    }
    if (empty != nullptr) {
      empty->sql = sql;
      empty->stmt = s.stmt;
      s.cached = empty;
    }
  }
  if (s.cached != nullptr) {
    // A kept query still has the values of its last use bound: they are
    // cleared unless every parameter gets its own now (a query of SqlQuery
    // gives each of its positions in turn).
    if (!BindsEveryPosition(s.stmt)) sqlite3_clear_bindings(s.stmt);
    s.cached->inUse = true;
  }
  Bind(s.stmt);
  return s;
}

bool TSQLiteDatabase::BindsEveryPosition(sqlite3_stmt* stmt) const {
  if (static_cast<int>(paramCount_) != sqlite3_bind_parameter_count(stmt)) return false;
  for (size_t i = 0; i < paramCount_; ++i) {
    if (params_[i].position != static_cast<int>(i) + 1) return false;
  }
  return true;
}

void TSQLiteDatabase::ExecSQL(const Text& sql) {
  utf8_.clear();
  platform::AppendUtf8(utf8_, sql);
  ExecSQLUtf8(utf8_);
}

void TSQLiteDatabase::ExecSQLUtf8(std::string_view sql) {
  Statement s = Prepare(sql);
  const int rc = sqlite3_step(s.stmt);
  if (rc != SQLITE_DONE) {
    sqlite3_reset(s.stmt);
    Raise(sqlite3_errcode(db_) == SQLITE_OK ? rc : sqlite3_errcode(db_), sql);
  }
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::GetTable(std::u16string_view sql) {
  Statement s = PrepareQuery(sql);
  auto table = std::unique_ptr<TSQLiteTable>(new TSQLiteTable());
  const int prepares = sqlite3_stmt_status(s.stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
  if (s.cached != nullptr && s.cached->columns && s.cached->columnsPrepare == prepares) {
    table->columns_ = s.cached->columns;
  } else {
    table->columns_ = TSQLiteTable::ReadColumns(s.stmt, sqlite3_column_count(s.stmt));
    if (s.cached != nullptr) {
      s.cached->columns = table->columns_;
      s.cached->columnsPrepare = prepares;
    }
  }
  const std::vector<TSQLiteTable::Column>& kinds = *table->columns_;
  const int columns = static_cast<int>(kinds.size());
  for (;;) {
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      s.Forget();
      sqlite3_reset(s.stmt);
      Raise(sqlite3_errcode(db_) == SQLITE_OK ? rc : sqlite3_errcode(db_), sql);
    }
    if (table->rows_++ == 0) table->cells_.reserve(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
      TSQLiteTable::ReadCell(table->cells_.emplace_back(), s.stmt, i, kinds[static_cast<size_t>(i)].declared);
    }
  }
  return table;
}

bool TSQLiteDatabase::TableExists(const Text& tableName) {
  Text quoted;
  for (char16_t c : Lower(tableName)) {
    quoted.push_back(c);
    if (c == u'\'') quoted.push_back(c);
  }
  return GetTable(u"select [sql] from sqlite_master where [type] = 'table' and lower(name) = '" +
                  quoted + u"' ")
             ->Count() > 0;
}

void TSQLiteDatabase::BeginTransaction() { ExecSQL(u"BEGIN TRANSACTION"); }
void TSQLiteDatabase::Commit() { ExecSQL(u"COMMIT"); }
void TSQLiteDatabase::Rollback() { ExecSQL(u"ROLLBACK"); }
bool TSQLiteDatabase::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

TSQLiteDatabase::Param& TSQLiteDatabase::NextParam(int position) {
  if (paramCount_ == params_.size()) params_.emplace_back();
  Param& p = params_[paramCount_++];
  p.name.clear();
  p.position = position;
  return p;
}

TSQLiteDatabase::Param& TSQLiteDatabase::NextParam(std::u16string_view name) {
  Param& p = NextParam(0);
  platform::AppendUtf8(p.name, name);
  return p;
}

void TSQLiteDatabase::Param::SetText(std::u16string_view value) {
  kind = Kind::Text;
  text.clear();
  platform::AppendUtf8(text, value);
}

void TSQLiteDatabase::AddParamText(std::u16string_view name, std::u16string_view value) {
  NextParam(name).SetText(value);
}
void TSQLiteDatabase::AddParamTextAt(int position, std::u16string_view value) {
  NextParam(position).SetText(value);
}
void TSQLiteDatabase::AddParamInt(std::u16string_view name, int64_t value) {
  Param& p = NextParam(name);
  p.kind = Param::Kind::Integer;
  p.integer = value;
}
void TSQLiteDatabase::AddParamFloat(std::u16string_view name, double value) {
  Param& p = NextParam(name);
  p.kind = Param::Kind::Real;
  p.real = value;
}
void TSQLiteDatabase::AddParamNull(std::u16string_view name) { NextParam(name).kind = Param::Kind::Null; }
void TSQLiteDatabase::ParamsClear() { paramCount_ = 0; }

int TSQLiteDatabase::Backup(TSQLiteDatabase& destination) {
  sqlite3_backup* backup = sqlite3_backup_init(destination.db_, "main", db_, "main");
  if (backup == nullptr) {
    const int code = sqlite3_errcode(destination.db_);
    throw ESQLiteException(code, u"Cannot start the backup: " +
                                     platform::Utf8ToText(sqlite3_errmsg(destination.db_)));
  }
  const int rc = sqlite3_backup_step(backup, -1);
  sqlite3_backup_finish(backup);
  return rc;
}

Text TSQLiteDatabase::Version() { return platform::Utf8ToText(sqlite3_libversion()); }

// Out of line, so that the callers of GetTable share the one copy.
TSQLiteTable::~TSQLiteTable() = default;

// Apart from the query, which reads them once per kept statement.
std::shared_ptr<const std::vector<TSQLiteTable::Column>> TSQLiteTable::ReadColumns(sqlite3_stmt* stmt,
                                                                                 int columns) {
  auto read = std::make_shared<std::vector<Column>>();
  read->reserve(static_cast<size_t>(columns));
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    read->push_back({platform::Utf8ToText(name != nullptr ? name : ""), DeclaredKind(sqlite3_column_decltype(stmt, i))});
  }
  return read;
}

void TSQLiteTable::ReadCell(Cell& cell, sqlite3_stmt* stmt, int i, Kind declared) {
  const Kind value = ValueKind(sqlite3_column_type(stmt, i));
  if (value == Kind::Null) return;
  cell.kind = declared == Kind::Null ? value : declared;
  switch (cell.kind) {
    case Kind::Integer:
      cell.integer = sqlite3_column_int64(stmt, i);
      break;
    case Kind::Real:
      cell.real = sqlite3_column_double(stmt, i);
      break;
    default: {
      const void* data = cell.kind == Kind::Blob ? sqlite3_column_blob(stmt, i) : sqlite3_column_text(stmt, i);
      const int size = sqlite3_column_bytes(stmt, i);
      if (data != nullptr) cell.bytes.assign(static_cast<const char*>(data), static_cast<size_t>(size));
      break;
    }
  }
}

const TSQLiteTable::Cell& TSQLiteTable::At(int index) const {
  if (Eof()) throw ESQLiteException(SQLITE_RANGE, u"Reading past the last row of the result");
  const size_t columns = columns_->size();
  if (index < 0 || index >= static_cast<int>(columns)) {
    throw ESQLiteException(SQLITE_RANGE, u"No column " + platform::IntToText(index) + u" in the result");
  }
  return cells_[row_ * columns + static_cast<size_t>(index)];
}

int TSQLiteTable::FieldIndex(std::u16string_view name) const {
  const std::vector<Column>& columns = *columns_;
  // Callers mostly write a name as the query does.
  for (size_t i = 0; i < columns.size(); ++i) {
    if (SameText(columns[i].name, name)) return static_cast<int>(i);
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    if (SameIgnoringCase(std::u16string_view(columns[i].name), name)) return static_cast<int>(i);
  }
  throw ESQLiteException(SQLITE_RANGE, u"Field not found in dataset: " + Text(name));
}

int64_t TSQLiteTable::FieldAsInteger(int index) const {
  const Cell& c = At(index);
  switch (c.kind) {
    case Kind::Integer:
      return c.integer;
    case Kind::Real:
      return static_cast<int64_t>(c.real);
    case Kind::Text:
    case Kind::Blob:
      return std::strtoll(c.bytes.c_str(), nullptr, 10);
    default:
      return 0;
  }
}

double TSQLiteTable::FieldAsDouble(int index) const {
  const Cell& c = At(index);
  switch (c.kind) {
    case Kind::Integer:
      return static_cast<double>(c.integer);
    case Kind::Real:
      return c.real;
    case Kind::Text:
    case Kind::Blob:
      return ParseReal(c.bytes);
    default:
      return 0;
  }
}

Text TSQLiteTable::FieldAsString(int index) const {
  const Cell& c = At(index);
  switch (c.kind) {
    case Kind::Integer:
      return platform::IntToText(c.integer);
    case Kind::Real: {
      char digits[64];
      const auto end = std::to_chars(digits, digits + sizeof digits, c.real).ptr;
      return platform::AsciiToText(std::string_view(digits, static_cast<size_t>(end - digits)));
    }
    case Kind::Text:
    case Kind::Blob:
      return platform::Utf8ToText(c.bytes);
    default:
      return Text();
  }
}

AnsiText TSQLiteTable::FieldAsBlobText(int index) const {
  const Cell& c = At(index);
  return c.kind == Kind::Null ? AnsiText() : c.bytes;
}
