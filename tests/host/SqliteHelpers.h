// SQLite from the test's side: reading a database file the library wrote,
// and making SQLite refuse inserts into one table.  The library loaded with
// dlopen uses the same libsqlite3 as the test, so a refusal set up here
// reaches its connections.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

// The rows of a query on a database file, each as the texts of its columns;
// the file is opened read-only.
inline std::vector<std::vector<std::string>> QueryFile(const std::string& file, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db);
    sqlite3_close(db);
    return rows;
  }
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql << " on " << file << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// The single value of a query on a database file.
inline std::string QueryValue(const std::string& file, const std::string& sql) {
  const auto rows = QueryFile(file, sql);
  return rows.size() == 1 && rows[0].size() == 1 ? rows[0][0] : "(no single value)";
}

// Why the tests that refuse inserts do not run on Windows.
inline constexpr char kOwnSqliteOnWindows[] =
    "Tolvane.dll carries its own SQLite, whose connections the host's SQLite cannot reach to refuse inserts";

// While it lives, connections opened from now on refuse the inserts into
// table that come after the first allowedInserts of them; only the first
// `connections` connections are touched.
class RefusedInserts {
 public:
  RefusedInserts(std::string table, int allowedInserts, int connections = INT_MAX) {
    State() = {std::move(table), allowedInserts, connections, 0, 0};
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(Install));
  }
  ~RefusedInserts() { sqlite3_reset_auto_extension(); }
  RefusedInserts(const RefusedInserts&) = delete;
  RefusedInserts& operator=(const RefusedInserts&) = delete;

  int Refused() const { return State().refused; }

 private:
  struct Fault {
    std::string table;
    int allowed, connections, opened, inserts;
    int refused = 0;
  };
  static Fault& State() {
    static Fault fault;
    return fault;
  }
  static int Authorize(void*, int action, const char* table, const char*, const char*, const char*) {
    Fault& f = State();
    if (action != SQLITE_INSERT || table == nullptr || f.table != table) return SQLITE_OK;
    if (++f.inserts <= f.allowed) return SQLITE_OK;
    ++f.refused;
    return SQLITE_DENY;
  }
  static int Install(sqlite3* db, const char**, const sqlite3_api_routines*) {
    if (++State().opened <= State().connections) sqlite3_set_authorizer(db, Authorize, nullptr);
    return SQLITE_OK;
  }
};
