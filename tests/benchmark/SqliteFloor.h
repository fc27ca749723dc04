// The floor of the benchmarks: what SQLite itself needs for the work the
// library does, timed beside the library in the same run.
//
// The statement texts are the library's own.  They are taken from the
// library while a host loads it and makes it ready (and asks one permission),
// through SQLite's statement trace, which a connection gets on opening from
// an automatic extension.  So the floor runs exactly the texts the library
// ran, in its order, on the same SQLite: the system's, loaded by its name as
// the library loads it.  The floor keeps SQLite loaded only while it runs,
// so the library's own rounds still load and unload it as a host sees.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// The system's SQLite, loaded by name, with the functions the floor calls.
class RawSqlite {
 public:
  RawSqlite();
  ~RawSqlite();
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  decltype(&sqlite3_open_v2) open_v2;
  decltype(&sqlite3_close_v2) close_v2;
  decltype(&sqlite3_prepare_v2) prepare_v2;
  decltype(&sqlite3_step) step;
  decltype(&sqlite3_reset) reset;
  decltype(&sqlite3_finalize) finalize;
  decltype(&sqlite3_bind_text) bind_text;
  decltype(&sqlite3_bind_parameter_index) bind_parameter_index;
  decltype(&sqlite3_column_text) column_text;
  decltype(&sqlite3_column_bytes) column_bytes;
  decltype(&sqlite3_column_int64) column_int64;
  decltype(&sqlite3_column_count) column_count;
  decltype(&sqlite3_errmsg) errmsg;
  decltype(&sqlite3_trace_v2) trace_v2;
  decltype(&sqlite3_auto_extension) auto_extension;
  decltype(&sqlite3_reset_auto_extension) reset_auto_extension;

 private:
  void* handle_;
};

// The flags the library opens its catalogue with.
constexpr int kCatalogueOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

// What the library ran, as UTF-8 texts in its order.
struct LibraryStatements {
  // The build: every statement that returns no rows (table and index
  // definitions, the printers' transaction, the inserts), without the
  // library's own queries (table-exists tests, next identifiers).
  std::vector<std::string> build;
  // The queries of one catalogue-backed permission look-up.
  std::vector<std::string> lookup;
};

// The library's statements for a catalogue build and for the look-up of
// number for the printer baseName, taken once per process.  Throws
// std::runtime_error when the library does not run the forms expected:
// three tables with 204 inserts, and two queries per look-up.
const LibraryStatements& CaptureLibraryStatements(const char16_t* baseName, const char16_t* number);

// Runs every text of statements on db, each prepared, stepped to its end and
// finalised; throws std::runtime_error when one fails.
void RunStatements(const RawSqlite& sqlite, sqlite3* db, const std::vector<std::string>& statements);

// The floor of the start-up: opens a connection as the library opens its
// catalogue, runs statements on it (RunStatements) and closes it; throws
// std::runtime_error when the connection cannot be opened or a statement fails.
void BuildFloorCatalogue(const RawSqlite& sqlite, const std::vector<std::string>& statements);

// The floor of one catalogue-backed permission: the library's two queries,
// prepared once on a database of the floor's own build, each then bound,
// stepped to its end (a second row would mean "not found") and reset.
class FloorLookup {
 public:
  // Throws std::runtime_error when the queries do not take the parameters
  // the library binds.
  FloorLookup(const RawSqlite& sqlite, const LibraryStatements& statements, const std::string& baseName,
              const std::string& number);
  ~FloorLookup();
  FloorLookup(const FloorLookup&) = delete;
  FloorLookup& operator=(const FloorLookup&) = delete;

  // One look-up; true when each query found its one row.
  bool Ask();
  int64_t Value() const { return value_; }

 private:
  const RawSqlite& sqlite_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* printer_ = nullptr;
  sqlite3_stmt* capability_ = nullptr;
  int byName_ = 0, byNumber_ = 0, byPrinter_ = 0;
  const std::string baseName_, number_;
  std::string prtNo_;
  int64_t value_ = 0;
};
