// Making SQLite refuse chosen inserts, so that tests see what the library
// does with a failed insert: an auto-extension gives each connection opened
// from then on an authorizer that denies the inserts into one table after
// the first few.
//
// It acts on the SQLite of the module it is compiled into.  On POSIX that is
// the test process, whose libsqlite3 the library shares.  On Windows the
// library carries its own SQLite, out of a host's reach, so the Windows test
// build makes a variant of the library (tests/variant/) that compiles this in
// and exports the three functions declared at the end; the library that hosts
// load has none of them.
#pragma once

#include <sqlite3.h>
#include <stdint.h>

#include <string>

namespace insert_refusal {

struct Fault {
  std::string table;
  int allowed = 0, connections = 0, opened = 0, inserts = 0;
  int refused = 0;
};

inline Fault& State() {
  static Fault fault;
  return fault;
}

inline int Authorize(void*, int action, const char* table, const char*, const char*, const char*) {
  Fault& f = State();
  if (action != SQLITE_INSERT || table == nullptr || f.table != table) return SQLITE_OK;
  if (++f.inserts <= f.allowed) return SQLITE_OK;
  ++f.refused;
  return SQLITE_DENY;
}

inline int Install(sqlite3* db, const char**, const sqlite3_api_routines*) {
  if (++State().opened <= State().connections) sqlite3_set_authorizer(db, Authorize, nullptr);
  return SQLITE_OK;
}

// From now on, of the connections opened, the first `connections` refuse the
// inserts into table that come after the first allowedInserts of them,
// counted over those connections together.
inline void Begin(const char* table, int allowedInserts, int connections) {
  State() = Fault{table, allowedInserts, connections};
  sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(Install));
}

// The inserts refused since Begin.
inline int Refused() { return State().refused; }

// Connections opened from now on are left alone; those opened before keep
// their authorizer.
inline void End() { sqlite3_reset_auto_extension(); }

}  // namespace insert_refusal

#if defined(_WIN32)
#include "Tolvane.h"

// The Windows test variant's exports: Begin, Refused and End above.
extern "C" {
void TOLVANE_STDCALL TolvaneTest_RefuseInserts(const char* table, int32_t allowedInserts, int32_t connections);
int32_t TOLVANE_STDCALL TolvaneTest_RefusedInserts();
void TOLVANE_STDCALL TolvaneTest_EndRefusals();
}
#endif
