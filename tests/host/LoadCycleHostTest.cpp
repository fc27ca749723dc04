// Loading, starting, shutting down and unloading the library many times in
// one process leaves no thread, mutex, shared-memory object or file handle.
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "HostFixture.h"

namespace {

const char kEventMutex[] = "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558";
const char kLogMutex[] = "LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876";

// A joined thread leaves the task list a moment after it has ended.
bool TasksReturnTo(size_t count) {
  return WaitUntil([&] { return ThreadCount() == count; }, std::chrono::seconds(10));
}

// The number of the process's threads before the library adds any.  A
// sanitizer's run time may start a thread of its own along with the
// process's first other thread (ThreadSanitizer does), so one is started,
// joined and seen gone first.
size_t TasksBeforeTheLibrary() {
#if defined(_WIN32)
  std::thread([] {}).join();
#else
  pid_t helper = 0;
  std::thread([&helper] { helper = gettid(); }).join();
  const std::string entry = "/proc/self/task/" + std::to_string(helper);
  WaitUntil([&] { return !std::filesystem::exists(entry); }, std::chrono::seconds(10));
#endif
  return ThreadCount();
}

// Whether this process holds the named mutex.  The system removes a named
// object with its last handle, so on Windows only the handle count below
// shows one left behind.
bool HoldsMutex(const char* name) {
#if defined(_WIN32)
  return NamedMutexExists(name);
#else
  return MappedByThisProcess(name);
#endif
}

}  // namespace

// How long the shut-down takes is measured by the benchmarks.
TEST_F(HostTest, AHundredLoadsLeaveNothingBehind) {
  lib.Unload();
  const size_t tasks = TasksBeforeTheLibrary();
  const size_t handles = HandleCount();
  for (int round = 0; round < 100; ++round) {
    lib.Load();
    TOLVANE_FN(lib, CmdsInit)();
    const size_t started = ThreadCount();
    const bool mutexHeld = HoldsMutex(kEventMutex);
    TOLVANE_FN(lib, CmdsUnInit)();
    ASSERT_EQ(started, tasks + 1) << "the supervisor runs, round " << round;
    ASSERT_TRUE(mutexHeld) << "round " << round;
    // CmdsUnInit returns only once the supervisor has seen its stop and ended.
    ASSERT_TRUE(TasksReturnTo(tasks)) << "the supervisor outlives CmdsUnInit, round " << round;
    lib.Unload();
    ASSERT_EQ(ThreadCount(), tasks) << "round " << round;
    ASSERT_EQ(HandleCount(), handles) << "round " << round;
    ASSERT_TRUE(LibraryUnloaded()) << "round " << round;
#if !defined(_WIN32)
    ASSERT_EQ(ReadFile("/proc/self/maps").find("/dev/shm/"), std::string::npos) << "round " << round;
#endif
  }
#if !defined(_WIN32)
  EXPECT_FALSE(LeftBehind(kEventMutex));
  EXPECT_FALSE(LeftBehind(kLogMutex));
#endif
}
