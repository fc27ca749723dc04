// What a host waits for: start-up to readiness and back, and the permission
// answers it asks by the dozen when it opens a printer.  Runs the library as
// a host does, through dlopen, and beside it the floor: SQLite alone running
// the same statement texts (SqliteFloor.h).  Compare each library benchmark
// with its floor of the same run:
//
//   BM_LoadToReadyAndBack   with  BM_FloorCatalogueBuild
//   BM_CataloguePermission  with  BM_FloorCatalogueLookup
//
// BM_LoadToReadyAndBackBesideFloor and BM_CataloguePermissionBesideFloor run
// each library benchmark and its floor in turns and give their ratio as a
// counter, for machines whose pace changes from second to second.
//
//   build/tests/tolvane_benchmarks [--benchmark_repetitions=N]
//       [--benchmark_enable_random_interleaving=true]
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "HostLibrary.h"
#include "SqliteFloor.h"

namespace {

// The look-up that both the library and its floor answer.
constexpr char16_t kBaseName[] = u"E9";
constexpr char16_t kCatalogueNumber[] = u"0121000003";

// The counters of a benchmark run beside its floor: the time of one run of
// each, in microseconds, and their ratio.
void ReportBesideFloor(benchmark::State& state, std::chrono::steady_clock::duration library,
                       std::chrono::steady_clock::duration floor, int runsPerRound) {
  const double runs = static_cast<double>(state.iterations()) * runsPerRound;
  state.counters["library_us"] = std::chrono::duration<double, std::micro>(library).count() / runs;
  state.counters["floor_us"] = std::chrono::duration<double, std::micro>(floor).count() / runs;
  state.counters["ratio"] = static_cast<double>(library.count()) / static_cast<double>(floor.count());
}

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
  for (auto _ : state) BuildFloorCatalogue(sqlite, statements.build);
}

// The start-up and its floor in turns, one of each in every round.  SQLite
// is loaded for the floor's turn and unloaded before the library's, so that
// the library loads it itself as it would in a host; the floor's loading is
// not timed, as the floor is the database work alone.
void BM_LoadToReadyAndBackBesideFloor(benchmark::State& state) {
  const LibraryStatements& statements = CaptureLibraryStatements(kBaseName, kCatalogueNumber);
  using Clock = std::chrono::steady_clock;
  Clock::duration library{}, floorTime{};
  for (auto _ : state) {
    const auto start = Clock::now();
    {
      HostLibrary lib;
      MakeReady(lib);
      TOLVANE_FN(lib, CmdsUnInit)();
    }
    library += Clock::now() - start;
    RawSqlite sqlite;
    const auto floorStart = Clock::now();
    BuildFloorCatalogue(sqlite, statements.build);
    floorTime += Clock::now() - floorStart;
  }
  ReportBesideFloor(state, library, floorTime, 1);
}

// The floor of one catalogue-backed permission (FloorLookup).
void BM_FloorCatalogueLookup(benchmark::State& state) {
  const LibraryStatements& statements = CaptureLibraryStatements(kBaseName, kCatalogueNumber);
  RawSqlite sqlite;
  FloorLookup floor(sqlite, statements, ToUtf8(kBaseName), ToUtf8(kCatalogueNumber));
  bool found = true;
  for (auto _ : state) {
    found = floor.Ask() && found;
    benchmark::DoNotOptimize(floor.Value());
  }
  if (!found) state.SkipWithError("the floor did not find the permission's value");
}

// The library's look-up and its floor in turns, a batch of each in every
// round, so that a shared machine's changes of pace fall on both alike.
// Read its counters: the time of one look-up of each, and their ratio.
void BM_CataloguePermissionBesideFloor(benchmark::State& state) {
  const LibraryStatements& statements = CaptureLibraryStatements(kBaseName, kCatalogueNumber);
  RawSqlite sqlite;
  FloorLookup floor(sqlite, statements, ToUtf8(kBaseName), ToUtf8(kCatalogueNumber));
  HostLibrary lib;
  MakeReady(lib);
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(kBaseName);
  auto ask = TOLVANE_FN(lib, Cmds_GetPermissionByNo);
  TolvaneBool found = 0;
  TolvaneChar tip[82];
  constexpr int kBatch = 100;
  using Clock = std::chrono::steady_clock;
  Clock::duration library{}, floorTime{};
  bool floorFound = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(ask(kCatalogueNumber, &found, tip));
    const auto between = Clock::now();
    for (int i = 0; i < kBatch; ++i) floorFound = floor.Ask() && floorFound;
    library += between - start;
    floorTime += Clock::now() - between;
  }
  TOLVANE_FN(lib, CmdsUnInit)();
  if (!found || !floorFound) state.SkipWithError("the number was not found");
  ReportBesideFloor(state, library, floorTime, kBatch);
}

}  // namespace

BENCHMARK(BM_LoadToReadyAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShutDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorCatalogueBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadToReadyAndBackBesideFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CataloguePermission)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorCatalogueLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CataloguePermissionBesideFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedRulePermission)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
