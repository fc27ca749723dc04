// A Windows host that shuts the library down while it holds the system
// loader's lock, as code run from a DllMain does: the shut-down must not wait
// for anything that needs that lock, such as the end of a system thread,
// whose detach notifications take it.
#if defined(_WIN32)
#include <cstdio>
#include <string>
#include <thread>

#include "FontDownloadHost.h"

namespace {

// The loader's own lock, taken and released through ntdll as the loader does.
class LoaderLock {
 public:
  LoaderLock() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    lock_ = reinterpret_cast<Lock>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrLockLoaderLock")));
    unlock_ = reinterpret_cast<Unlock>(reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrUnlockLoaderLock")));
    held_ = lock_ != nullptr && unlock_ != nullptr && lock_(0, nullptr, &cookie_) == 0;
  }
  ~LoaderLock() {
    if (held_) unlock_(0, cookie_);
  }
  LoaderLock(const LoaderLock&) = delete;
  LoaderLock& operator=(const LoaderLock&) = delete;
  bool Held() const { return held_; }

 private:
  using Lock = LONG(NTAPI*)(ULONG, ULONG*, ULONG_PTR*);
  using Unlock = LONG(NTAPI*)(ULONG, ULONG_PTR);
  Lock lock_ = nullptr;
  Unlock unlock_ = nullptr;
  ULONG_PTR cookie_ = 0;
  bool held_ = false;
};

// Ends the process with a failure unless Done comes within the limit: a
// thread that waits under the loader lock for one that needs it never
// returns, and the test would hold its process until ctest's time-out.
class Watchdog {
 public:
  explicit Watchdog(const char* what) : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread_ = std::thread([this, running, what] {
      SetEvent(running);
      if (WaitForSingleObject(done_, 60000) == WAIT_OBJECT_0) return;
      std::fprintf(stderr, "%s did not return within 60 s\n", what);
      std::fflush(stderr);
      TerminateProcess(GetCurrentProcess(), 1);
    });
    // Running before anyone takes the loader lock, which a thread's start needs.
    WaitForSingleObject(running, INFINITE);
    CloseHandle(running);
  }
  ~Watchdog() {
    Done();
    thread_.join();
    CloseHandle(done_);
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
  void Done() { SetEvent(done_); }

 private:
  HANDLE done_;
  std::thread thread_;
};

class LoaderLockHost : public FontDownloadHost {};

}  // namespace

// The supervisor and a finished download's worker have run, and so are past
// their own start, which needs the lock too.
TEST_F(LoaderLockHost, CmdsUnInitUnderTheLoaderLockReturns) {
  const StartResult started = Start(FontFile(4096));
  ASSERT_EQ(started.idLen, 32);
  ASSERT_TRUE(WaitUntil([&] { return FinishedCount() == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return !LogLinesStartingWith("__________AThdIsFinished!").empty(); }))
      << "the supervisor has freed the worker";
  Watchdog watchdog("CmdsUnInit under the loader lock");
  {
    LoaderLock lock;
    ASSERT_TRUE(lock.Held());
    ShutDown();
  }
  watchdog.Done();
}
#endif
