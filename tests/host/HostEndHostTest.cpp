// A host may end its process, unload the library or fork at any moment, also
// without CmdsUnInit and inside one of its callbacks.  Whatever it does, the
// machine-wide mutexes stay usable for every later process, no thread of the
// library runs on what was freed or unloaded, no file is written where the
// host did not ask, and a forked child's exit neither hangs nor touches the
// parent's objects.
//
// Each case runs tolvane_ending_host, which ends one way while a download's
// worker is inside the host's event callback and so holds the event mutex,
// and then a second host, which downloads a font with all its events and
// shuts the library down.  Both run in a /dev/shm of the case's own: a
// mutex left locked by a dead owner would stop every download on the
// machine.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FontDownloadEvents.h"
#include "HostLog.h"
#include "MutexObjects.h"
#include "PrivateShm.h"
#include "TestSupport.h"

namespace {

struct Ending {
  const char* way;  // as tolvane_ending_host names it
  int signal;       // the signal that ends the host; 0 when it exits with status 0
};

void PrintTo(const Ending& ending, std::ostream* os) { *os << ending.way; }

std::string CaseName(const ::testing::TestParamInfo<Ending>& info) {
  std::string name;
  for (const char* c = info.param.way; *c != '\0'; ++c) {
    if (*c != '-') name += (c == info.param.way || c[-1] == '-') ? char(std::toupper(*c)) : *c;
  }
  return name;
}

const Ending kEndings[] = {
    {"exit-from-main", 0},
    {"return-from-main", 0},
    {"return-while-downloading", 0},
    {"exit-in-callback", 0},
    {"signal-in-callback", SIGTERM},
    {"dlclose-from-main", 0},
    {"dlclose-in-callback", 0},
    {"fork-from-main", 0},
    {"fork-in-callback", 0},
};

// One run of tolvane_ending_host in a folder of its own, its standard input
// and output led to this process.  A host that runs for a minute, far longer
// than any of these takes, is killed.
class HostProcess {
 public:
  HostProcess(std::vector<std::string> arguments, const std::string& folder) {
    arguments.insert(arguments.begin(), TOLVANE_ENDING_HOST_PATH);
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      if (dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 || chdir(folder.c_str()) != 0) _exit(120);
      execv(argv[0], argv.data());
      _exit(121);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  ~HostProcess() {
    if (!ended_) Finish();
  }
  HostProcess(const HostProcess&) = delete;
  HostProcess& operator=(const HostProcess&) = delete;

  // The next line it writes; empty when it ends or the minute is up first.
  std::string ReadLine() {
    while (output_ >= 0 && received_.find('\n') == std::string::npos && Receive()) {
    }
    const size_t end = received_.find('\n');
    if (end == std::string::npos) return {};
    std::string line = received_.substr(0, end);
    received_.erase(0, end + 1);
    return line;
  }

  // Ends its standard input and waits for its end; false when it had to be
  // killed.
  bool Finish() {
    ended_ = true;
    if (input_ >= 0) close(input_);
    input_ = -1;
    while (output_ >= 0 && Receive()) {
    }
    if (output_ >= 0) close(output_);
    output_ = -1;
    if (pid_ > 0 && !timedOut_) {
      // Its output has ended; its end is at most a moment away.
      for (int i = 0; i < 1000 && waitpid(pid_, &status_, WNOHANG) == 0; ++i) usleep(1000);
    }
    if (pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == 0) {
      timedOut_ = true;
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    return !timedOut_;
  }

  int Status() const { return status_; }
  bool ExitedWell() const { return WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
  // What it wrote and was not read as a line.
  const std::string& Rest() const { return received_; }

 private:
  // Reads what is there; false at its end, or once the minute is up.
  bool Receive() {
    const int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          deadline_ - std::chrono::steady_clock::now())
                                          .count());
    pollfd p{output_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) {
      timedOut_ = true;
      return false;
    }
    char buffer[4096];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) return false;
    received_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  const std::chrono::steady_clock::time_point deadline_ =
      std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pid_t pid_ = -1;
  int input_ = -1, output_ = -1;
  int status_ = 0;
  bool ended_ = false, timedOut_ = false;
  std::string received_;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A font of 2500 bytes: three packages of the default size.
std::string FontIn(const TempFolder& folder) {
  const std::string path = folder.File("font.bin");
  std::string bytes(2500, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  WriteFile(path, bytes);
  return path;
}

class HostEnd : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    const std::string apart = shm_.Enter();
    if (!apart.empty()) GTEST_SKIP() << apart;
  }

  PrivateShm shm_;
};

TEST_P(HostEnd, LeavesTheMutexesToTheNextHostAndNothingElse) {
  TempFolder work, bystanding, first, second;
  // Another host holds both mutexes open all along, so that what the ended
  // host leaves under the names stays there for the next one.
  HostProcess bystander({"hold", bystanding.File("host.log")}, work.Path());
  ASSERT_EQ(bystander.ReadLine(), "started");

  HostProcess ending({GetParam().way, FontIn(first), first.File("host.log")}, work.Path());
  ASSERT_TRUE(ending.Finish()) << "the host did not end";
  if (GetParam().signal != 0) {
    EXPECT_TRUE(WIFSIGNALED(ending.Status()) && WTERMSIG(ending.Status()) == GetParam().signal)
        << "status " << ending.Status();
  } else {
    EXPECT_TRUE(ending.ExitedWell())
        << "status " << ending.Status() << " (the host says why on its standard error)";
  }
  EXPECT_TRUE(std::filesystem::is_empty(work.Path())) << "files were written in the hosts' folder";
  // Every line went whole into the log the host named (the layout is checked
  // on reading); the one being written at the end may be cut short.
  EXPECT_FALSE(HostLogMessages(first.File("host.log"), LogLines::WholeOnly).empty());

  HostProcess next({"download", FontIn(second), second.File("host.log")}, work.Path());
  ASSERT_TRUE(next.Finish()) << "the next host's download or CmdsUnInit hangs";
  EXPECT_TRUE(next.ExitedWell()) << "status " << next.Status();
  EXPECT_EQ(Lines(next.Rest()),
            Joined<std::string>({OpeningEventLines(3), AcceptedPackageLines(3, 0, 2500, 1024),
                                 AcceptedPackageLines(3, 1, 2500, 2048),
                                 AcceptedPackageLines(3, 2, 2500, 2500), SuccessEndLines(),
                                 {"CmdsUnInit returned"}}));

  ASSERT_TRUE(bystander.Finish()) << "the bystanding host's CmdsUnInit hangs";
  EXPECT_EQ(bystander.Rest(), "CmdsUnInit returned\n");
  // The last handles removed what the ended host left under the names.
  for (const std::string& name : kMutexNames) EXPECT_FALSE(Exists(ShmPath(name))) << name;
}

INSTANTIATE_TEST_SUITE_P(Ways, HostEnd, ::testing::ValuesIn(kEndings), CaseName);

}  // namespace
