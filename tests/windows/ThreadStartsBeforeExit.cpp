// Keeps a Windows test program from ending while one of its threads is still
// being started.
//
// Under Wine, a process that ends while one of its threads is still being set
// up by Wine itself can die of SIGSEGV: the thread is stopped before it has
// its thread block, and its signal handler faults.  GoogleTest on Windows
// starts such a thread to watch each thread that first uses its thread-local
// state (a SCOPED_TRACE, a result reported from a worker), often in the last
// milliseconds of a short test, so a test that passed could be reported as
// crashed.  When the tests are done, this program therefore waits until every
// other thread of the process has reached its thread-attach notification,
// which a thread gets only once it is set up, or has ended.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include <atomic>

namespace {

// The threads of the process that were set up and have not yet ended.
std::atomic<long> g_setUpThreads{0};

void NTAPI OnThreadEvent(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_THREAD_ATTACH) g_setUpThreads.fetch_add(1);
  if (reason == DLL_THREAD_DETACH) g_setUpThreads.fetch_sub(1);
}

// The threads of this process other than the caller; -1 when the system
// gives no list.
long OtherThreads() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  long count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != GetCurrentThreadId()) {
      ++count;
    }
  }
  CloseHandle(snapshot);
  return count;
}

class ThreadStartsBeforeExit : public ::testing::EmptyTestEventListener {
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    // Bounded, so that a thread the system starts without notifications
    // costs this wait and nothing more.
    const ULONGLONG giveUpAt = GetTickCount64() + 5000;
    for (long others = OtherThreads(); others > g_setUpThreads.load() && GetTickCount64() < giveUpAt;
         others = OtherThreads()) {
      Sleep(1);
    }
  }
};

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadStartsBeforeExit);
  return true;
}();

}  // namespace

// The program's thread callbacks, which the system calls for every thread
// that is set up or ends.
extern "C" __attribute__((section(".CRT$XLF"), used)) const PIMAGE_TLS_CALLBACK
    tolvane_test_thread_event = OnThreadEvent;
