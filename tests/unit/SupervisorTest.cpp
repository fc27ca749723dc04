// The supervising thread: it frees workers whose threads have ended, one per
// pass, never more than it can wait for, and shut-down stops it before the
// remaining workers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "HostLog.h"
#include "TestSupport.h"
#include "commands/EventMutex.h"
#include "commands/ThdMg.h"
#include "commands/UtilityVar.h"
#include "runtime/Tolvane.h"

namespace {

std::mutex g_freedLock;
std::vector<std::string> g_freed;  // names of freed workers, in order
// What each freed worker found still in place: whether the supervisor was
// gone, the action rows it may read, and the event mutex of its closing events.
struct AtFree {
  bool supervisorGone;
  size_t actionRows;
  bool eventMutex;
  bool operator==(const AtFree&) const = default;
};
std::vector<AtFree> g_atFree;

// A worker that runs until it is stopped or told to finish.
class TestWorker : public TThdJobWorker {
 public:
  explicit TestWorker(std::string name) : TThdJobWorker(platform::AsciiToText(name)) {}
  ~TestWorker() override {
    std::lock_guard<std::mutex> lock(g_freedLock);
    g_freed.push_back(platform::TextToUtf8(ThdName));
    const TUtilityVar* var = G_UtilityVar.Get();
    const bool eventMutex = WaitCedMutex() && ReleaseCedMutex();
    g_atFree.push_back(
        {G_ThdMg == nullptr, var && var->DoRowList ? var->DoRowList->size() : 0, eventMutex});
  }
  std::atomic<bool> finish{false};

 protected:
  void Execute() override {
    while (!IsStopping() && !finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

class Supervisor : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard<std::mutex> lock(g_freedLock);
      g_freed.clear();
      g_atFree.clear();
    }
    CmdsInit();
    const Text log = platform::Utf8ToText(folder.File("host.log"));
    Cmds_SetLogFile(reinterpret_cast<const TolvaneChar*>(log.c_str()));
    Cmds_SetIsDebug(1);
  }
  void TearDown() override { CmdsUnInit(); }

  // Lists and starts a worker, as a download start does.
  TestWorker* Start(const std::string& name, bool finished = false) {
    auto worker = std::make_unique<TestWorker>(name);
    TestWorker* raw = worker.get();
    raw->finish = finished;
    platform::CriticalSectionGuard guard(Lock());
    List().push_back(std::move(worker));
    raw->Start();
    return raw;
  }
  size_t Listed() {
    platform::CriticalSectionGuard guard(Lock());
    return List().size();
  }
  static bool WaitUntil(const std::function<bool()>& done) { return ::WaitUntil(done, std::chrono::seconds(15)); }
  static std::vector<std::string> Freed() {
    std::lock_guard<std::mutex> lock(g_freedLock);
    return g_freed;
  }
  platform::CriticalSection& Lock() { return *G_UtilityVar.Get()->WorkerListLock; }
  TWorkerList& List() { return *G_UtilityVar.Get()->WorkerList; }

  TempFolder folder;
};

}  // namespace

// A thread that pauses without limit, before or after it is stopped.
class PausingThread : public TThdStoppable {
 public:
  explicit PausingThread(bool waitForStop) : waitForStop_(waitForStop) {}
  std::atomic<bool> pausing{false};
  std::atomic<bool> paused{false};

 protected:
  void Execute() override {
    while (waitForStop_ && !IsStopping()) std::this_thread::yield();
    pausing = true;
    Pause(-1);
    paused = true;
  }

 private:
  const bool waitForStop_;
};

// A stop ends a pause at once, also one that began after the stop; a pause
// that a stop did not end would hold the test until its time runs out.
TEST(StoppableThread, AStopEndsItsPause) {
  for (const bool stopFirst : {false, true}) {
    PausingThread thread(stopFirst);
    thread.Start();
    if (!stopFirst) {
      while (!thread.pausing) std::this_thread::yield();
    }
    thread.Stop();
    thread.WaitFor();
    EXPECT_TRUE(thread.paused) << "stop first: " << stopFirst;
  }
}

TEST_F(Supervisor, RunsFromCmdsInitToCmdsUnInit) {
  ASSERT_NE(G_ThdMg, nullptr);
  EXPECT_FALSE(G_ThdMg->Finished());
  EXPECT_TRUE(G_ThdMg->ThdName.empty());
  const platform::WaitHandle handle = G_ThdMg->Handle();
  CmdsUnInit();
  EXPECT_EQ(G_ThdMg, nullptr);
  EXPECT_TRUE(handle->IsSignalled()) << "its thread has ended";
  CmdsInit();
}

TEST_F(Supervisor, AnEndedWorkerIsFreedAndARunningOneStays) {
  TestWorker* running = Start("Running");
  TestWorker* ending = Start("Ending");
  ending->finish = true;
  ASSERT_TRUE(WaitUntil([&] { return Listed() == 1; }));
  EXPECT_EQ(Freed(), std::vector<std::string>{"Ending"});
  EXPECT_FALSE(running->Finished());
  EXPECT_EQ(HostLogMessages(folder.File("host.log")),
            std::vector<std::string>{"__________AThdIsFinished!,ThdName:Ending"});
}

TEST_F(Supervisor, WorkersThatEndTogetherAreAllFreed) {
  for (int i = 0; i < 10; ++i) Start("W" + std::to_string(i), true);
  ASSERT_TRUE(WaitUntil([&] { return Listed() == 0; }));
  EXPECT_EQ(Freed().size(), 10u);
}

TEST_F(Supervisor, MoreThanSixtyFourListedWorkersAreNotFreedByIt) {
  std::vector<TestWorker*> workers;
  std::vector<platform::WaitHandle> ended;
  {
    // Listed under one hold of the lock, so that no pass copies fewer than 65.
    platform::CriticalSectionGuard guard(Lock());
    for (int i = 0; i < 65; ++i) workers.push_back(Start("W" + std::to_string(i)));
  }
  for (TestWorker* w : workers) ended.push_back(w->Handle());
  for (TestWorker* w : workers) w->finish = true;
  for (const auto& handle : ended) ASSERT_TRUE(platform::WaitForOne(*handle, 15000));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Listed(), 65u) << "its wait for more than 64 handles fails";
  EXPECT_TRUE(Freed().empty());
  {
    // One removed the way a stop by job id does: the others can now be waited for.
    platform::CriticalSectionGuard guard(Lock());
    std::unique_ptr<TThdJobWorker> first = std::move(List().front());
    List().erase(List().begin());
    first->Stop();
    first->WaitFor();
  }
  ASSERT_TRUE(WaitUntil([&] { return Listed() == 0; }));
  EXPECT_EQ(Freed().size(), 65u);
}

TEST_F(Supervisor, ShutDownStopsTheRemainingWorkersLastStartedFirstAfterTheSupervisor) {
  Start("First");
  Start("Second");
  CmdsUnInit();
  EXPECT_EQ(Freed(), (std::vector<std::string>{"Second", "First"}));
  std::lock_guard<std::mutex> lock(g_freedLock);
  const AtFree expected{true, 24, true};
  EXPECT_EQ(g_atFree, (std::vector<AtFree>{expected, expected}))
      << "workers go after the supervisor and before the lists and the event mutex";
  g_freed.clear();
  CmdsInit();
}
