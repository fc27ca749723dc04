// SQLite from the test's side: reading a database file the library wrote,
// and making the library's SQLite refuse inserts into one table.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>
#include <vector>

#include "HostLibrary.h"
#include "InsertRefusal.h"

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

// While it lives, connections that the library opens from now on refuse the
// inserts into table that come after the first allowedInserts of them; only
// the first `connections` connections are touched.  It is made before the
// library is started.  On POSIX the library shares the test's libsqlite3,
// which the refusal is set up in.  On Windows the library's SQLite is its
// own, so lib loads, in place of Tolvane.dll, the test build's variant of it,
// which sets the refusal up inside.
class RefusedInserts {
 public:
  RefusedInserts([[maybe_unused]] HostLibrary& lib, const std::string& table, int allowedInserts,
                 int connections = INT_MAX) {
#if defined(_WIN32)
    std::string variant = HostLibrary::DefaultPath();
    variant.replace(variant.find_last_of("\\/") + 1, std::string::npos, "TolvaneRefusingInserts.dll");
    lib.LoadInstead(variant);
    TOLVANE_FN(lib, TolvaneTest_RefuseInserts)(table.c_str(), allowedInserts, connections);
    refused_ = TOLVANE_FN(lib, TolvaneTest_RefusedInserts);
    end_ = TOLVANE_FN(lib, TolvaneTest_EndRefusals);
#else
    insert_refusal::Begin(table.c_str(), allowedInserts, connections);
    refused_ = insert_refusal::Refused;
    end_ = insert_refusal::End;
#endif
  }
  ~RefusedInserts() { end_(); }
  RefusedInserts(const RefusedInserts&) = delete;
  RefusedInserts& operator=(const RefusedInserts&) = delete;

  // The inserts refused so far.
  int Refused() const { return refused_(); }

 private:
  int32_t(TOLVANE_STDCALL* refused_)();
  void(TOLVANE_STDCALL* end_)();
};
