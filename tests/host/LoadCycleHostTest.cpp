// Loading, starting, shutting down and unloading the library many times in
// one process leaves no thread, mutex, shared-memory object or file handle.
#include <chrono>
#include <filesystem>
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

}  // namespace

TEST_F(HostTest, AHundredLoadsLeaveNothingBehind) {
  lib.Unload();
  const size_t tasks = EntriesOf("/proc/self/task");
  const size_t fds = EntriesOf("/proc/self/fd");
  auto slowestShutDown = std::chrono::steady_clock::duration::zero();
  for (int round = 0; round < 100; ++round) {
    lib.Load();
    TOLVANE_FN(lib, CmdsInit)();
    ASSERT_EQ(EntriesOf("/proc/self/task"), tasks + 1) << "the supervisor runs, round " << round;
    ASSERT_TRUE(MappedByThisProcess(kEventMutex));
    const auto start = std::chrono::steady_clock::now();
    TOLVANE_FN(lib, CmdsUnInit)();
    slowestShutDown = std::max(slowestShutDown, std::chrono::steady_clock::now() - start);
    lib.Unload();
    ASSERT_TRUE(TasksReturnTo(tasks)) << "round " << round;
    ASSERT_EQ(EntriesOf("/proc/self/fd"), fds) << "round " << round;
    const std::string maps = ReadFile("/proc/self/maps");
    ASSERT_EQ(maps.find("libtolvane.so"), std::string::npos) << "round " << round;
    ASSERT_EQ(maps.find("/dev/shm/"), std::string::npos) << "round " << round;
  }
  EXPECT_FALSE(LeftBehind(kEventMutex));
  EXPECT_FALSE(LeftBehind(kLogMutex));
  // With no worker listed the supervisor never even waits its 50 ms; the
  // bound is generous and only a supervisor that misses its stop exceeds it.
  EXPECT_LT(slowestShutDown, std::chrono::milliseconds(500));
}
