// What a host waits for: start-up to readiness and back, and the permission
// answers it asks by the dozen when it opens a printer.  Runs the library as
// a host does, through dlopen, and beside it the floor: SQLite alone running
// the same statement texts (SqliteFloor.h).  Compare each library benchmark
// with its floor of the same run:
//
//   BM_LoadToReadyAndBack   with  BM_FloorCatalogueBuild
//   BM_CataloguePermission  with  BM_FloorCatalogueLookup
//
//   build/tests/tolvane_benchmarks [--benchmark_repetitions=N]
//       [--benchmark_enable_random_interleaving=true]
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "HostLibrary.h"
#include "SqliteFloor.h"

namespace {

// The look-up that both the library and its floor answer.
constexpr char16_t kBaseName[] = u"E9";
constexpr char16_t kCatalogueNumber[] = u"0121000003";

void MakeReady(HostLibrary& lib) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  if (!TOLVANE_FN(lib, Cmds_GetAppIsReady)()) throw std::runtime_error("the library did not become ready");
}

// A library is made ready once per load (the ready flag outlives CmdsUnInit),
// so every round loads it anew, as a host that starts does.
void BM_LoadToReadyAndBack(benchmark::State& state) {
  for (auto _ : state) {
    HostLibrary lib;
    MakeReady(lib);
    TOLVANE_FN(lib, CmdsUnInit)();
  }
}

// CmdsUnInit alone, with the supervisor running and no download listed: it
// stops and waits for the supervisor before it frees the rest, so the time
// that counts is the wall clock's.
void BM_ShutDown(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto lib = std::make_unique<HostLibrary>();
    TOLVANE_FN(*lib, CmdsInit)();
    state.ResumeTiming();
    TOLVANE_FN(*lib, CmdsUnInit)();
    state.PauseTiming();
    lib.reset();
    state.ResumeTiming();
  }
}

void AskPermission(benchmark::State& state, const char16_t* number) {
  HostLibrary lib;
  MakeReady(lib);
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(kBaseName);
  auto ask = TOLVANE_FN(lib, Cmds_GetPermissionByNo);
  TolvaneBool found = 0;
  TolvaneChar tip[82];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ask(number, &found, tip));
  }
  if (!found) state.SkipWithError("the number was not found");
  TOLVANE_FN(lib, CmdsUnInit)();
}

void BM_CataloguePermission(benchmark::State& state) { AskPermission(state, kCatalogueNumber); }
void BM_FixedRulePermission(benchmark::State& state) { AskPermission(state, u"0301000001"); }

// The floor of the start-up: a connection opened as the library opens it,
// the library's table definitions and its 204 inserts (the printers' in
// their one transaction) each prepared, stepped and finalised, then closed.
void BM_FloorCatalogueBuild(benchmark::State& state) {
  const LibraryStatements& statements = CaptureLibraryStatements(kBaseName, kCatalogueNumber);
  RawSqlite sqlite;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    if (sqlite.open_v2(":memory:", &db, kCatalogueOpenFlags, nullptr) != SQLITE_OK) {
      state.SkipWithError("cannot open the database");
      break;
    }
    RunStatements(sqlite, db, statements.build);
    sqlite.close_v2(db);
  }
}

// The floor of one catalogue-backed permission: the library's two queries,
// prepared once on the floor's own build, each bound, stepped to its end (a
// second row would mean "not found") and reset.
void BM_FloorCatalogueLookup(benchmark::State& state) {
  const LibraryStatements& statements = CaptureLibraryStatements(kBaseName, kCatalogueNumber);
  RawSqlite sqlite;
  sqlite3* db = nullptr;
  sqlite.open_v2(":memory:", &db, kCatalogueOpenFlags, nullptr);
  RunStatements(sqlite, db, statements.build);
  sqlite3_stmt* printer = nullptr;
  sqlite3_stmt* capability = nullptr;
  const std::string& printerSql = statements.lookup[0];
  const std::string& capabilitySql = statements.lookup[1];
  sqlite.prepare_v2(db, printerSql.data(), static_cast<int>(printerSql.size()), &printer, nullptr);
  sqlite.prepare_v2(db, capabilitySql.data(), static_cast<int>(capabilitySql.size()), &capability, nullptr);
  const int byName = sqlite.bind_parameter_index(printer, ":PrtDefName");
  const int byNumber = sqlite.bind_parameter_index(capability, ":Ftn_PmsNo");
  const int byPrinter = sqlite.bind_parameter_index(capability, ":Ftn_PrtNo");
  if (printer == nullptr || capability == nullptr || byName == 0 || byNumber == 0 || byPrinter == 0) {
    state.SkipWithError("the library's queries do not take the expected parameters");
  }
  const std::string baseName = ToUtf8(kBaseName);
  const std::string number = ToUtf8(kCatalogueNumber);
  std::string prtNo;
  int64_t value = 0;
  int rows = 0;
  for (auto _ : state) {
    if (printer == nullptr || capability == nullptr) break;
    sqlite.bind_text(printer, byName, baseName.data(), static_cast<int>(baseName.size()), SQLITE_STATIC);
    rows = 0;
    while (sqlite.step(printer) == SQLITE_ROW) {
      prtNo.assign(reinterpret_cast<const char*>(sqlite.column_text(printer, 0)),
                   static_cast<size_t>(sqlite.column_bytes(printer, 0)));
      ++rows;
    }
    sqlite.reset(printer);
    if (rows != 1) continue;
    sqlite.bind_text(capability, byNumber, number.data(), static_cast<int>(number.size()), SQLITE_STATIC);
    sqlite.bind_text(capability, byPrinter, prtNo.data(), static_cast<int>(prtNo.size()), SQLITE_STATIC);
    rows = 0;
    while (sqlite.step(capability) == SQLITE_ROW) {
      value = sqlite.column_int64(capability, 0);
      ++rows;
    }
    sqlite.reset(capability);
    benchmark::DoNotOptimize(value);
  }
  if (rows != 1) state.SkipWithError("the floor did not find the permission's value");
  sqlite.finalize(printer);
  sqlite.finalize(capability);
  sqlite.close_v2(db);
}

}  // namespace

BENCHMARK(BM_LoadToReadyAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShutDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorCatalogueBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CataloguePermission)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCatalogueLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedRulePermission)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
