// What a host waits for: start-up to readiness and back, and the permission
// answers it asks by the dozen when it opens a printer.  Runs the library as
// a host does, through dlopen.
//
//   build/tests/tolvane_benchmarks [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "HostLibrary.h"

namespace {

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
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(u"E9");
  auto ask = TOLVANE_FN(lib, Cmds_GetPermissionByNo);
  TolvaneBool found = 0;
  TolvaneChar tip[82];
  for (auto _ : state) {
    benchmark::DoNotOptimize(ask(number, &found, tip));
  }
  if (!found) state.SkipWithError("the number was not found");
  TOLVANE_FN(lib, CmdsUnInit)();
}

void BM_CataloguePermission(benchmark::State& state) { AskPermission(state, u"0121000003"); }
void BM_FixedRulePermission(benchmark::State& state) { AskPermission(state, u"0301000001"); }

}  // namespace

BENCHMARK(BM_LoadToReadyAndBack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShutDown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CataloguePermission)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedRulePermission)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
