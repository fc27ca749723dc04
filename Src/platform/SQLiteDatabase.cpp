#include "platform/SQLiteDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <variant>

struct TSQLiteDatabase::Param {
  std::string name;  // UTF-8
  std::variant<std::monostate, int64_t, double, std::string> value;
};

// Queries a connection keeps prepared: the catalogue asks the same few again
// and again (the next identifier, the permission look-up).
constexpr size_t kCachedQueries = 16;

// A prepared statement, finalised whatever happens, or, for a query taken
// from the connection's cache, reset and handed back to it.
struct TSQLiteDatabase::Statement {
  sqlite3_stmt* stmt = nullptr;
  StatementCache* cache = nullptr;
  std::string sql;
  Statement() = default;
  Statement(Statement&& other) noexcept
      : stmt(other.stmt), cache(other.cache), sql(std::move(other.sql)) {
    other.stmt = nullptr;
  }
  Statement(const Statement&) = delete;
  ~Statement() {
    if (stmt == nullptr) return;
    if (cache != nullptr && cache->size() < kCachedQueries) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      cache->emplace(std::move(sql), stmt);
    } else {
      sqlite3_finalize(stmt);
    }
  }
};

namespace {

Text Lower(Text text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

Text Upper(Text text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  }
  return text;
}

TSQLiteTable::Kind DeclaredKind(const char* declared) {
  if (declared == nullptr) return TSQLiteTable::Kind::Null;
  const Text type = Upper(platform::Utf8ToText(declared));
  if (type == u"INTEGER" || type == u"BOOLEAN") return TSQLiteTable::Kind::Integer;
  if (type == u"NUMERIC" || type == u"FLOAT" || type == u"DOUBLE" || type == u"REAL")
    return TSQLiteTable::Kind::Real;
  if (type == u"BLOB") return TSQLiteTable::Kind::Blob;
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

std::string ColumnBytes(sqlite3_stmt* stmt, int i, bool blob) {
  const void* data = blob ? sqlite3_column_blob(stmt, i) : sqlite3_column_text(stmt, i);
  const int size = sqlite3_column_bytes(stmt, i);
  return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

}  // namespace

TSQLiteDatabase::TSQLiteDatabase(const Text& fileName) {
  const std::string name = platform::TextToUtf8(fileName);
  // The host uses a connection from one thread at a time, so SQLite's own
  // locking of the connection is not needed.
  const int rc = sqlite3_open_v2(name.c_str(), &db_,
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
  for (auto& [sql, stmt] : *queries_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

void TSQLiteDatabase::Raise(int code, const Text& sql) const {
  const Text message = platform::Utf8ToText(sqlite3_errmsg(db_));
  throw ESQLiteException(code, u"SQLite error [" + platform::IntToText(code) + u"]: " + message +
                                   u". Statement: \"" + sql + u"\"");
}

TSQLiteDatabase::Statement TSQLiteDatabase::Prepare(const Text& sql, bool cached) {
  const std::vector<Param> params = std::move(params_);
  params_.clear();
  std::string bytes = platform::TextToUtf8(sql);
  Statement s;
  if (cached) {
    s.cache = queries_.get();
    if (auto it = queries_->find(bytes); it != queries_->end()) {
      s.stmt = it->second;
      queries_->erase(it);
    }
  }
  if (s.stmt == nullptr) {
    const int rc = sqlite3_prepare_v2(db_, bytes.c_str(), static_cast<int>(bytes.size()), &s.stmt, nullptr);
    if (rc != SQLITE_OK) Raise(rc, sql);
  }
  s.sql = std::move(bytes);
  if (s.stmt == nullptr) Raise(SQLITE_MISUSE, sql);  // no statement in the text
  for (const Param& p : params) {
    const int index = sqlite3_bind_parameter_index(s.stmt, p.name.c_str());
    if (index == 0) {
      throw ESQLiteException(SQLITE_RANGE, u"Unknown statement parameter \"" +
                                               platform::Utf8ToText(p.name) + u"\" in \"" + sql + u"\"");
    }
    int bound = SQLITE_OK;
    if (std::holds_alternative<int64_t>(p.value)) {
      bound = sqlite3_bind_int64(s.stmt, index, std::get<int64_t>(p.value));
    } else if (std::holds_alternative<double>(p.value)) {
      bound = sqlite3_bind_double(s.stmt, index, std::get<double>(p.value));
    } else if (std::holds_alternative<std::string>(p.value)) {
      const std::string& text = std::get<std::string>(p.value);
      bound = sqlite3_bind_text(s.stmt, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT);
    } else {
      bound = sqlite3_bind_null(s.stmt, index);
    }
    if (bound != SQLITE_OK) Raise(bound, sql);
  }
  return s;
}

void TSQLiteDatabase::ExecSQL(const Text& sql) {
  Statement s = Prepare(sql, false);
  const int rc = sqlite3_step(s.stmt);
  if (rc != SQLITE_DONE) {
    sqlite3_reset(s.stmt);
    Raise(sqlite3_errcode(db_) == SQLITE_OK ? rc : sqlite3_errcode(db_), sql);
  }
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::GetTable(const Text& sql) {
  Statement s = Prepare(sql, true);
  auto table = std::unique_ptr<TSQLiteTable>(new TSQLiteTable());
  const int columns = sqlite3_column_count(s.stmt);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(s.stmt, i);
    table->columns_.push_back({platform::Utf8ToText(name != nullptr ? name : ""),
                               DeclaredKind(sqlite3_column_decltype(s.stmt, i))});
  }
  for (;;) {
    const int rc = sqlite3_step(s.stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) {
      s.cache = nullptr;
      sqlite3_reset(s.stmt);
      Raise(sqlite3_errcode(db_) == SQLITE_OK ? rc : sqlite3_errcode(db_), sql);
    }
    std::vector<TSQLiteTable::Cell> row(static_cast<size_t>(columns));
    for (int i = 0; i < columns; ++i) {
      TSQLiteTable::Cell& cell = row[static_cast<size_t>(i)];
      const TSQLiteTable::Kind valueKind = ValueKind(sqlite3_column_type(s.stmt, i));
      if (valueKind == TSQLiteTable::Kind::Null) continue;
      const TSQLiteTable::Kind declared = table->columns_[static_cast<size_t>(i)].declared;
      cell.kind = declared == TSQLiteTable::Kind::Null ? valueKind : declared;
      switch (cell.kind) {
        case TSQLiteTable::Kind::Integer:
          cell.integer = sqlite3_column_int64(s.stmt, i);
          break;
        case TSQLiteTable::Kind::Real:
          cell.real = sqlite3_column_double(s.stmt, i);
          break;
        case TSQLiteTable::Kind::Blob:
          cell.bytes = ColumnBytes(s.stmt, i, true);
          break;
        default:
          cell.bytes = ColumnBytes(s.stmt, i, false);
          break;
      }
    }
    table->rows_.push_back(std::move(row));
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

void TSQLiteDatabase::AddParamText(const Text& name, const Text& value) {
  params_.push_back({platform::TextToUtf8(name), platform::TextToUtf8(value)});
}
void TSQLiteDatabase::AddParamInt(const Text& name, int64_t value) {
  params_.push_back({platform::TextToUtf8(name), value});
}
void TSQLiteDatabase::AddParamFloat(const Text& name, double value) {
  params_.push_back({platform::TextToUtf8(name), value});
}
void TSQLiteDatabase::AddParamNull(const Text& name) {
  params_.push_back({platform::TextToUtf8(name), std::monostate()});
}
void TSQLiteDatabase::ParamsClear() { params_.clear(); }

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

const TSQLiteTable::Cell& TSQLiteTable::At(int index) const {
  if (Eof()) throw ESQLiteException(SQLITE_RANGE, u"Reading past the last row of the result");
  const std::vector<Cell>& row = rows_[row_];
  if (index < 0 || index >= static_cast<int>(row.size())) {
    throw ESQLiteException(SQLITE_RANGE, u"No column " + platform::IntToText(index) + u" in the result");
  }
  return row[static_cast<size_t>(index)];
}

int TSQLiteTable::FieldIndex(const Text& name) const {
  const Text wanted = Upper(name);
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (Upper(columns_[i].name) == wanted) return static_cast<int>(i);
  }
  throw ESQLiteException(SQLITE_RANGE, u"Field not found in dataset: " + name);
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
