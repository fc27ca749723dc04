// Paths that exist but lead to no regular file, and a bound on calls that
// would wait forever on one: a FIFO or a device on POSIX, a named pipe or a
// device on Windows.
#pragma once

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "TestSupport.h"

// A FIFO in folder on POSIX, a named pipe's server end on Windows, removed
// or closed with the object.  Nobody has its other end open unless
// HoldOpen is called, so a plain open for reading or writing of it waits
// for ever on POSIX, and a read of it waits for ever on both.
class PipeFile {
 public:
  explicit PipeFile([[maybe_unused]] const TempFolder& folder, const std::string& name = "pipe") {
#if defined(_WIN32)
    static std::atomic<int> count{0};
    path_ = "\\\\.\\pipe\\tolvane-test-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(count++) + "-" + name;
    const std::wstring wide(path_.begin(), path_.end());
    server_ = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                               PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    EXPECT_NE(server_, INVALID_HANDLE_VALUE) << "named pipe " << path_;
#else
    path_ = folder.File(name);
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << "FIFO " << path_;
#endif
  }
  ~PipeFile() {
#if defined(_WIN32)
    if (server_ != INVALID_HANDLE_VALUE) CloseHandle(server_);
#else
    if (peer_ >= 0) close(peer_);
#endif
  }
  PipeFile(const PipeFile&) = delete;
  PipeFile& operator=(const PipeFile&) = delete;

  const std::string& Path() const { return path_; }

#if !defined(_WIN32)
  // Opens both ends in this process, so that an open of either side finds
  // its peer and returns at once.
  void HoldOpen() { peer_ = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC); }
#endif

 private:
  std::string path_;
#if defined(_WIN32)
  HANDLE server_ = INVALID_HANDLE_VALUE;
#else
  int peer_ = -1;
#endif
};

// A name that the library's existence check finds but that leads to no
// regular file: a FIFO on POSIX, whose plain open waits for a peer; on
// Windows the null device, in folder as in any folder, since the check finds
// no named pipe there.
class NoRegularFile {
 public:
  NoRegularFile(const TempFolder& folder, const std::string& name)
#if defined(_WIN32)
      : path_(folder.File("NUL")) {
    (void)name;
  }
#else
      : pipe_(folder, name), path_(pipe_.Path()) {
  }
#endif

  const std::string& Path() const { return path_; }

 private:
#if !defined(_WIN32)
  PipeFile pipe_;
#endif
  std::string path_;
};

// How a bounded call went: whether it came back within the bound, and the
// message of what it raised (empty when it raised nothing).
struct BoundedOutcome {
  bool ended = false;
  bool raised = false;
  std::string message;
};

// Runs call on a thread of its own and waits for it within a bound far
// beyond what a loaded machine or Wine may need: a call that waits for ever
// is left waiting there, so the test fails instead of hanging.
template <class Call>
BoundedOutcome RunBounded(Call call) {
  struct State {
    std::atomic<bool> ended{false};
    bool raised = false;
    std::string message;
  };
  const auto state = std::make_shared<State>();
  std::thread runner([call, state] {
    try {
      call();
    } catch (const std::exception& e) {
      state->raised = true;
      state->message = e.what();
    } catch (...) {
      state->raised = true;
    }
    state->ended = true;
  });
  BoundedOutcome outcome;
  outcome.ended = WaitUntil([&] { return state->ended.load(); }, std::chrono::seconds(60));
  if (!outcome.ended) {
    runner.detach();
    return outcome;
  }
  // Joined, so that the thread has ended (its thread-local objects of the
  // library freed) before a test unloads the library.
  runner.join();
  outcome.raised = state->raised;
  outcome.message = state->message;
  return outcome;
}
