// Loading, starting, shutting down and unloading the library many times in
// one process leaves no thread, mutex, shared-memory object or file handle.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "HostFixture.h"

namespace {

const char kEventMutex[] = "CED_Mutex_EAB51DB13819401C8A286A5ACFB36558";
const char kLogMutex[] = "LOG_Mutex_0E6D16E74D5F41099016BA0F1AD3D876";

size_t EntriesOf(const char* folder) {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    (void)entry;
    ++n;
  }
  return n;
}

// A joined thread leaves the task list a moment after it has ended.
bool TasksReturnTo(size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (EntriesOf("/proc/self/task") != count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The number of the process's threads before the library adds any.  A
// sanitizer's run time may start a thread of its own along with the
// process's first other thread (ThreadSanitizer does), so one is started,
// joined and seen gone first.
size_t TasksBeforeTheLibrary() {
  pid_t helper = 0;
  std::thread([&helper] { helper = gettid(); }).join();
  const std::string entry = "/proc/self/task/" + std::to_string(helper);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::exists(entry) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return EntriesOf("/proc/self/task");
}

}  // namespace

// How long the shut-down takes is measured by the benchmarks.
TEST_F(HostTest, AHundredLoadsLeaveNothingBehind) {
  lib.Unload();
  const size_t tasks = TasksBeforeTheLibrary();
  const size_t fds = EntriesOf("/proc/self/fd");
  for (int round = 0; round < 100; ++round) {
    lib.Load();
    TOLVANE_FN(lib, CmdsInit)();
    const size_t started = EntriesOf("/proc/self/task");
    const bool mutexMapped = MappedByThisProcess(kEventMutex);
    TOLVANE_FN(lib, CmdsUnInit)();
    ASSERT_EQ(started, tasks + 1) << "the supervisor runs, round " << round;
    ASSERT_TRUE(mutexMapped) << "round " << round;
    // CmdsUnInit returns only once the supervisor has seen its stop and ended.
    ASSERT_TRUE(TasksReturnTo(tasks)) << "the supervisor outlives CmdsUnInit, round " << round;
    lib.Unload();
    ASSERT_EQ(EntriesOf("/proc/self/task"), tasks) << "round " << round;
    ASSERT_EQ(EntriesOf("/proc/self/fd"), fds) << "round " << round;
    const std::string maps = ReadFile("/proc/self/maps");
    ASSERT_EQ(maps.find("libtolvane.so"), std::string::npos) << "round " << round;
    ASSERT_EQ(maps.find("/dev/shm/"), std::string::npos) << "round " << round;
  }
  EXPECT_FALSE(LeftBehind(kEventMutex));
  EXPECT_FALSE(LeftBehind(kLogMutex));
}
