// An object left half-made under the name of the log or the event mutex (by a
// creator killed while making it, or by any other program) neither crashes
// nor holds up CmdsInit: the library makes the mutex anew, or, while a live
// process still holds that object, goes on without the mutex and leaves the
// object alone.
//
// The names are system-wide and other processes on the machine use them, so
// every case runs in a mount namespace of its own with a /dev/shm of its own:
// the half-made objects never exist outside it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include "HostFixture.h"
#include "MutexObjects.h"
#include "PrivateShm.h"

namespace {

// A half-made object: its bytes, given those of a complete one.
struct Shape {
  const char* name;
  std::string (*bytes)(const std::string& complete);
};

const Shape kShapes[] = {
    {"Empty", [](const std::string&) { return std::string(); }},
    // Cut short: the first half of a complete object's bytes.
    {"TooShort", [](const std::string& c) { return c.substr(0, c.size() / 2); }},
    {"FullSizeNeverInitialised", [](const std::string& c) { return std::string(c.size(), '\0'); }},
    {"TooLongNeverInitialised",
     [](const std::string& c) { return std::string(2 * c.size(), '\0'); }},
    // A complete object's bytes, ready mark and all, under a size that is not
    // its own: only the size tells them from a complete object.
    {"ReadyButOneByteShort", [](const std::string& c) { return c.substr(0, c.size() - 1); }},
    {"ReadyButOneByteLong", [](const std::string& c) { return c + '\0'; }},
    {"ReadyButTwiceTheSize", [](const std::string& c) { return c + c; }},
};

void PrintTo(const Shape& shape, std::ostream* os) { *os << shape.name; }

std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

// Each case runs in a /dev/shm of its own; where that cannot be made it is
// skipped.
class HalfMadeMutexObject : public HostTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    const std::string apart = shm_.Enter();
    if (!apart.empty()) GTEST_SKIP() << apart;
    // What the library itself makes under each name, to shape the objects
    // after it.
    TOLVANE_FN(lib, CmdsInit)();
    for (const std::string& name : kMutexNames) complete_.push_back(ReadFile(ShmPath(name)));
    TOLVANE_FN(lib, CmdsUnInit)();
    for (size_t i = 0; i < std::size(kMutexNames); ++i) {
      ASSERT_FALSE(complete_[i].empty()) << kMutexNames[i];
      ASSERT_FALSE(Exists(ShmPath(kMutexNames[i]))) << "its last handle removes it";
    }
  }

  void TearDown() override {
    for (int fd : held_) close(fd);
  }

  // Puts the shape under every mutex name.
  void PlaceShape() {
    for (size_t i = 0; i < std::size(kMutexNames); ++i) {
      WriteFile(ShmPath(kMutexNames[i]), GetParam().bytes(complete_[i]));
      ASSERT_TRUE(Exists(ShmPath(kMutexNames[i])));
    }
  }

  // Keeps the object under every name open with a shared lock, as a creator
  // still at work on it does.
  void HoldAsALiveCreator() {
    for (const std::string& name : kMutexNames) {
      const int fd = open(ShmPath(name).c_str(), O_RDWR | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      held_.push_back(fd);
      ASSERT_EQ(flock(fd, LOCK_SH), 0);
    }
  }

  // Every name holds an object of the complete size that this process maps.
  void ExpectMadeAnew() {
    for (size_t i = 0; i < std::size(kMutexNames); ++i) {
      const std::string& name = kMutexNames[i];
      EXPECT_EQ(ReadFile(ShmPath(name)).size(), complete_[i].size()) << name;
      EXPECT_NE(InodeMapped(name), 0u) << name;
      EXPECT_EQ(InodeMapped(name), InodeUnder(name)) << name;
    }
  }

  std::vector<std::string> complete_;  // per name
  std::vector<int> held_;

 private:
  PrivateShm shm_;
};

TEST_P(HalfMadeMutexObject, CmdsInitMakesEachMutexAnew) {
  PlaceShape();
  TOLVANE_FN(lib, CmdsInit)();
  ExpectMadeAnew();
  TOLVANE_FN(lib, CmdsUnInit)();
  for (const std::string& name : kMutexNames) EXPECT_FALSE(Exists(ShmPath(name))) << name;
}

// Processes that start at the same moment over the same half-made objects
// end up sharing one new object per name.
TEST_P(HalfMadeMutexObject, ProcessesStartingTogetherShareOneNewObject) {
  PlaceShape();
  constexpr int kProcesses = 8;
  int start[2], report[2], finish[2];
  ASSERT_EQ(pipe(start), 0);
  ASSERT_EQ(pipe(report), 0);
  ASSERT_EQ(pipe(finish), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(start[1]);
      close(report[0]);
      close(finish[1]);
      char go;
      if (read(start[0], &go, 1) != 0) _exit(2);  // all go when the parent closes it
      TOLVANE_FN(lib, CmdsInit)();
      std::ostringstream inodes;
      for (const std::string& name : kMutexNames) inodes << InodeMapped(name) << ' ';
      const std::string line = inodes.str() + "\n";
      if (write(report[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
      close(report[1]);
      if (read(finish[0], &go, 1) != 0) _exit(4);  // holds its handles until then
      TOLVANE_FN(lib, CmdsUnInit)();
      _exit(0);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(report[1]);
  close(finish[0]);
  close(start[1]);
  std::string reports;
  char buf[256];
  for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) {
    reports.append(buf, n);
    if (std::count(reports.begin(), reports.end(), '\n') == kProcesses) break;
  }
  std::ostringstream expected;
  for (const std::string& name : kMutexNames) expected << InodeUnder(name) << ' ';
  std::vector<std::string> lines;
  std::istringstream in(reports);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, std::vector<std::string>(kProcesses, expected.str()));
  for (size_t i = 0; i < std::size(kMutexNames); ++i) {
    EXPECT_EQ(ReadFile(ShmPath(kMutexNames[i])).size(), complete_[i].size()) << kMutexNames[i];
  }
  close(finish[1]);
  close(report[0]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  for (const std::string& name : kMutexNames) EXPECT_FALSE(Exists(ShmPath(name))) << name;
}

// A creator that is alive and still initialising its object is slow, not
// dead: the library goes on without the mutexes and leaves the objects
// exactly as they are.  Once the creator is gone they are made anew.
TEST_P(HalfMadeMutexObject, WhileItsCreatorLivesTheObjectIsLeftAloneAndNoHandleKept) {
  PlaceShape();
  HoldAsALiveCreator();
  std::vector<ino_t> inodes;
  for (const std::string& name : kMutexNames) inodes.push_back(InodeUnder(name));
  TOLVANE_FN(lib, CmdsInit)();
  for (size_t i = 0; i < std::size(kMutexNames); ++i) {
    const std::string& name = kMutexNames[i];
    EXPECT_EQ(InodeMapped(name), 0u) << name;
    EXPECT_EQ(InodeUnder(name), inodes[i]) << name;
    EXPECT_EQ(ReadFile(ShmPath(name)), GetParam().bytes(complete_[i])) << name;
  }
  // Nothing depends on the mutexes.
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  TOLVANE_FN(lib, CmdsUnInit)();
  for (size_t i = 0; i < std::size(kMutexNames); ++i) {
    EXPECT_EQ(InodeUnder(kMutexNames[i]), inodes[i]) << kMutexNames[i];
  }

  for (int fd : held_) close(fd);  // the creator dies
  held_.clear();
  TOLVANE_FN(lib, CmdsInit)();
  ExpectMadeAnew();
  TOLVANE_FN(lib, CmdsUnInit)();
}

INSTANTIATE_TEST_SUITE_P(Shapes, HalfMadeMutexObject, ::testing::ValuesIn(kShapes), ShapeName);

}  // namespace
