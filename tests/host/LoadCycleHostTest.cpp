// Loading, starting, shutting down and unloading the library many times in
// one process leaves no thread, mutex, shared-memory object or file handle.
#include <chrono>
#include <filesystem>
#include <thread>

#include "HostFixture.h"

namespace {

const char kEventMutex[] = "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558";
const char kLogMutex[] = "LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876";

// A joined thread leaves the task list a moment after it has ended.
bool TasksReturnTo(size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ThreadCount() != count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

TEST_F(HostTest, AHundredLoadsLeaveNothingBehind) {
  lib.Unload();
  const size_t tasks = ThreadCount();
  const size_t handles = HandleCount();
  auto slowestShutDown = std::chrono::steady_clock::duration::zero();
  for (int round = 0; round < 100; ++round) {
    lib.Load();
    TOLVANE_FN(lib, CmdsInit)();
    ASSERT_EQ(ThreadCount(), tasks + 1) << "the supervisor runs, round " << round;
#if defined(_WIN32)
    ASSERT_TRUE(NamedMutexExists(kEventMutex));
#else
    ASSERT_TRUE(MappedByThisProcess(kEventMutex));
#endif
    const auto start = std::chrono::steady_clock::now();
    TOLVANE_FN(lib, CmdsUnInit)();
    slowestShutDown = std::max(slowestShutDown, std::chrono::steady_clock::now() - start);
    lib.Unload();
    ASSERT_TRUE(TasksReturnTo(tasks)) << "round " << round;
    // On Windows the named mutexes go with their last handle.
    ASSERT_EQ(HandleCount(), handles) << "round " << round;
    ASSERT_FALSE(LibraryLoaded()) << "round " << round;
#if !defined(_WIN32)
    ASSERT_EQ(ReadFile("/proc/self/maps").find("/dev/shm/"), std::string::npos) << "round " << round;
#endif
  }
#if !defined(_WIN32)
  EXPECT_FALSE(LeftBehind(kEventMutex));
  EXPECT_FALSE(LeftBehind(kLogMutex));
#endif
  // With no worker listed the supervisor never even waits its 50 ms; the
  // bound is generous and only a supervisor that misses its stop exceeds it.
  EXPECT_LT(slowestShutDown, std::chrono::milliseconds(500));
}

// The host's message loop keeps nothing of the library: once messages went
// through TolvaneProcessMessages, the library still unloads.
TEST_F(HostTest, AfterTheHostDispatchedMessagesTheLibraryUnloads) {
  TOLVANE_FN(lib, CmdsInit)();
#if defined(_WIN32)
  // A message of the host's own for the library's dispatch to take.
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0));
#endif
  TOLVANE_FN(lib, TolvaneProcessMessages)();
  TOLVANE_FN(lib, CmdsUnInit)();
  lib.Unload();
  EXPECT_FALSE(LibraryLoaded());
}
