/*
 * Records the SQL the library runs while it builds its catalogue and answers one permission, then
 * replays it straight against SQLite. Capture hooks new connections, collects their statements
 * through g_recorder and sorts them into build and lookup texts. BuildFloorCatalogue replays the
 * build on an in-memory database and drops it, while FloorLookup keeps such a database with both
 * queries prepared for repeated Ask calls. A RawSqlite must outlive the connections and statements
 * made through it, as its destructor gives up its hold on SQLite.
 */
#include "SqliteFloor.h"

#include <dlfcn.h>

#include <algorithm>
#include <stdexcept>

#include "HostLibrary.h"

namespace {

// The name the library is linked against, so the same file is loaded.
constexpr char kSqliteName[] = "libsqlite3.so.0";

template <class Fn>
void Resolve(void* handle, Fn& fn, const char* name) {
  fn = reinterpret_cast<Fn>(dlsym(handle, name));
  if (fn == nullptr) throw std::runtime_error(std::string("SQLite has no ") + name);
}

// The statements of the connections opened while a capture runs.
struct Recorder {
  const RawSqlite* sqlite = nullptr;
  struct Ran {
    std::string text;
    // True when the statement has result columns, as a SELECT has; CREATE, INSERT and COMMIT have
    // none.
    bool returnsRows;
  };
  std::vector<Ran> ran;
};
// Set only while Capture runs. The callbacks use it unchecked, so it must be set before the hook
// is registered and cleared after the hook is removed.
Recorder* g_recorder = nullptr;

// SQLite calls this when a statement starts to run, not when it is prepared, so one insert run
// twice is recorded twice. The text still has its parameter names in place of bound values, which
// lets FloorLookup prepare and bind it again.
int OnStatement(unsigned, void*, void* stmt, void* text) {
  auto* s = static_cast<sqlite3_stmt*>(stmt);
  g_recorder->ran.push_back({static_cast<const char*>(text), g_recorder->sqlite->column_count(s) > 0});
  return 0;
}

int TraceNewConnection(sqlite3* db, const char**, const sqlite3_api_routines*) {
  g_recorder->sqlite->trace_v2(db, SQLITE_TRACE_STMT, OnStatement, nullptr);
  return SQLITE_OK;
}

size_t CountStarting(const std::vector<std::string>& texts, std::string_view start) {
  return static_cast<size_t>(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
    return t.compare(0, start.size(), start) == 0;
  }));
}

LibraryStatements Capture(const char16_t* baseName, const char16_t* number) {
  RawSqlite sqlite;  // loaded first, so that the library shares it
  Recorder recorder;
  recorder.sqlite = &sqlite;
  g_recorder = &recorder;
  // The list of automatic extensions belongs to the loaded copy of SQLite, so registering here
  // also reaches the connections the library opens on that copy.
  sqlite.auto_extension(reinterpret_cast<void (*)()>(TraceNewConnection));
  LibraryStatements statements;
  try {
    HostLibrary lib;
    TOLVANE_FN(lib, CmdsInit)();
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    if (!TOLVANE_FN(lib, Cmds_GetAppIsReady)()) throw std::runtime_error("the library did not become ready");
    for (const Recorder::Ran& r : recorder.ran) {
      if (!r.returnsRows) statements.build.push_back(r.text);
    }
    // Drops the start-up's statements, so that lookup holds only what runs from here on.
    recorder.ran.clear();
    TOLVANE_FN(lib, Cmds_SetPrinterBasName)(baseName);
    TolvaneBool found = 0;
    TolvaneChar tip[82];
    TOLVANE_FN(lib, Cmds_GetPermissionByNo)(number, &found, tip);
    if (!found) throw std::runtime_error("the library did not find the permission");
    for (const Recorder::Ran& r : recorder.ran) statements.lookup.push_back(r.text);
    TOLVANE_FN(lib, CmdsUnInit)();
  } catch (...) {
    // The library object is already destroyed here, as it lives inside the try block. The hook
    // must go before recorder does, or a later connection would write into a dead local.
    sqlite.reset_auto_extension();
    g_recorder = nullptr;
    throw;
  }
  sqlite.reset_auto_extension();
  g_recorder = nullptr;
  if (CountStarting(statements.build, "CREATE TABLE ") != 3 ||
      CountStarting(statements.build, "INSERT INTO ") != 204) {
    throw std::runtime_error("the library's build is not three tables with 204 inserts");
  }
  // FloorLookup takes the two queries by position, so their number has to be certain.
  if (statements.lookup.size() != 2) throw std::runtime_error("the look-up is not two queries");
  return statements;
}

}  // namespace

RawSqlite::RawSqlite() : handle_(dlopen(kSqliteName, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) throw std::runtime_error(std::string("cannot load SQLite: ") + dlerror());
  Resolve(handle_, open_v2, "sqlite3_open_v2");
  Resolve(handle_, close_v2, "sqlite3_close_v2");
  Resolve(handle_, prepare_v2, "sqlite3_prepare_v2");
  Resolve(handle_, step, "sqlite3_step");
  Resolve(handle_, reset, "sqlite3_reset");
  Resolve(handle_, finalize, "sqlite3_finalize");
  Resolve(handle_, bind_text, "sqlite3_bind_text");
  Resolve(handle_, bind_parameter_index, "sqlite3_bind_parameter_index");
  Resolve(handle_, column_text, "sqlite3_column_text");
  Resolve(handle_, column_bytes, "sqlite3_column_bytes");
  Resolve(handle_, column_int64, "sqlite3_column_int64");
  Resolve(handle_, column_count, "sqlite3_column_count");
  Resolve(handle_, errmsg, "sqlite3_errmsg");
  Resolve(handle_, trace_v2, "sqlite3_trace_v2");
  Resolve(handle_, auto_extension, "sqlite3_auto_extension");
  Resolve(handle_, reset_auto_extension, "sqlite3_reset_auto_extension");
}

RawSqlite::~RawSqlite() { dlclose(handle_); }

const LibraryStatements& CaptureLibraryStatements(const char16_t* baseName, const char16_t* number) {
  // The first successful call decides: later calls get its texts whatever they pass. If Capture
  // throws, nothing is stored and the next call tries again.
  static const LibraryStatements statements = Capture(baseName, number);
  return statements;
}

void RunStatements(const RawSqlite& sqlite, sqlite3* db, const std::vector<std::string>& statements) {
  for (const std::string& text : statements) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite.prepare_v2(db, text.data(), static_cast<int>(text.size()), &stmt, nullptr);
    // One step is enough because build texts return no rows: success is SQLITE_DONE at once, and a
    // row would count as failure.
    if (rc == SQLITE_OK) rc = sqlite.step(stmt);
    // Finalised before the result is tested, so a throw leaves no statement open; a null statement
    // from a failed prepare is harmless here.
    sqlite.finalize(stmt);
    if (rc != SQLITE_DONE) throw std::runtime_error(std::string("floor statement failed: ") + sqlite.errmsg(db));
  }
}

void BuildFloorCatalogue(const RawSqlite& sqlite, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  if (sqlite.open_v2(":memory:", &db, kCatalogueOpenFlags, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a connection, which has to be closed too.
    sqlite.close_v2(db);
    throw std::runtime_error("cannot open the floor's database");
  }
  try {
    RunStatements(sqlite, db, statements);
  } catch (...) {
    sqlite.close_v2(db);
    throw;
  }
  // Closing discards the in-memory database, so the next round's CREATE TABLE statements meet an
  // empty one.
  sqlite.close_v2(db);
}

FloorLookup::FloorLookup(const RawSqlite& sqlite, const LibraryStatements& statements,
                         const std::string& baseName, const std::string& number)
    : sqlite_(sqlite), baseName_(baseName), number_(number) {
  sqlite_.open_v2(":memory:", &db_, kCatalogueOpenFlags, nullptr);
  RunStatements(sqlite_, db_, statements.build);
  const std::string& printerSql = statements.lookup[0];
  const std::string& capabilitySql = statements.lookup[1];
  sqlite_.prepare_v2(db_, printerSql.data(), static_cast<int>(printerSql.size()), &printer_, nullptr);
  sqlite_.prepare_v2(db_, capabilitySql.data(), static_cast<int>(capabilitySql.size()), &capability_, nullptr);
  if (printer_ != nullptr) byName_ = sqlite_.bind_parameter_index(printer_, ":PrtDefName");
  if (capability_ != nullptr) {
    byNumber_ = sqlite_.bind_parameter_index(capability_, ":Ftn_PmsNo");
    byPrinter_ = sqlite_.bind_parameter_index(capability_, ":Ftn_PrtNo");
  }
  // SQLite numbers parameters from 1 and answers 0 for an unknown name. An index also stays 0 when
  // its query could not be prepared, so this one test covers both cases.
  if (byName_ == 0 || byNumber_ == 0 || byPrinter_ == 0) {
    throw std::runtime_error("the library's queries do not take the expected parameters");
  }
}

FloorLookup::~FloorLookup() {
  sqlite_.finalize(printer_);
  sqlite_.finalize(capability_);
  sqlite_.close_v2(db_);
}

// Chains the queries: the base name gives the printer number, which with the permission number
// gives the value. Unless the first finds exactly one row, the second is not run and value_ keeps
// its earlier content.
bool FloorLookup::Ask() {
  sqlite_.bind_text(printer_, byName_, baseName_.data(), static_cast<int>(baseName_.size()), SQLITE_STATIC);
  int rows = 0;
  while (sqlite_.step(printer_) == SQLITE_ROW) {
    // Copied, because SQLite's text pointer is valid only until the next step or reset.
    prtNo_.assign(reinterpret_cast<const char*>(sqlite_.column_text(printer_, 0)),
                  static_cast<size_t>(sqlite_.column_bytes(printer_, 0)));
    ++rows;
  }
  // Without the reset, the next call's bind would be refused.
  sqlite_.reset(printer_);
  if (rows != 1) return false;
  sqlite_.bind_text(capability_, byNumber_, number_.data(), static_cast<int>(number_.size()), SQLITE_STATIC);
  // SQLITE_STATIC makes SQLite read the string's own buffer, so prtNo_ must stay unchanged until
  // the stepping ends; it is bound anew each time because assign may move that buffer.
  sqlite_.bind_text(capability_, byPrinter_, prtNo_.data(), static_cast<int>(prtNo_.size()), SQLITE_STATIC);
  rows = 0;
  while (sqlite_.step(capability_) == SQLITE_ROW) {
    value_ = sqlite_.column_int64(capability_, 0);
    ++rows;
  }
  sqlite_.reset(capability_);
  return rows == 1;
}
