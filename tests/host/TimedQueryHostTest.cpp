// The timed version query as a host sees it before readiness: the tick runs
// on the thread that called CmdsInit while it dispatches messages, renames
// the marker, and its port calls reach nothing yet.
#include <chrono>
#include <thread>

#include "HostFixture.h"
#include "PrinterSimulator.h"

namespace {

// The host's own message loop, as a Windows program runs it; on POSIX the
// library's dispatch stands for it.
void DispatchTheHostsMessages(const HostLibrary& lib) {
#if defined(_WIN32)
  (void)lib;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
#else
  TOLVANE_FN(lib, TolvaneProcessMessages)();
#endif
}

// Runs dispatch until file exists, for 15 seconds at the most; whether it
// does.
template <class Dispatch>
bool DispatchUntilItExists(const std::string& file, Dispatch dispatch) {
  return WaitUntil(
      [&] {
        if (Exists(file)) return true;
        dispatch();
        return false;
      },
      std::chrono::seconds(15));
}

}  // namespace

// The library's dispatch serves hosts without a message loop.
TEST_F(HostTest, TheTimedQueryRunsWhileTheHostDispatchesMessages) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  PrinterSimulator sim;
  sim.Register(RegistrationsOf(lib));
  const HostText debugFolder = U(folder.Prefix());
  TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(debugFolder.c_str());
  const std::string renamed = PlaceTheTimersMarker(folder);
  ASSERT_TRUE(DispatchUntilItExists(renamed, [&] { TOLVANE_FN(lib, TolvaneProcessMessages)(); }));
  EXPECT_FALSE(Exists(folder.File("Test01Falg.txt")));
  EXPECT_TRUE(sim.Records().empty()) << "port calls wait for readiness";
  EXPECT_EQ(HostLogMessages(folder.File("host.log")), std::vector<std::string>{"...FTmA_Timer..."});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// On Windows the library's timer is a system timer of the CmdsInit thread:
// it ticks in the host's own message loop, without TolvaneProcessMessages.
TEST_F(HostTest, TheTimedQueryRunsInTheHostsOwnMessageLoop) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  EXPECT_TRUE(DispatchUntilItExists(PlaceTheTimersMarker(folder), [&] { DispatchTheHostsMessages(lib); }));
  EXPECT_EQ(HostLogMessages(folder.File("host.log")), std::vector<std::string>{"...FTmA_Timer..."});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// Another thread's loop never runs the tick.
TEST_F(HostTest, TheTimedQueryWaitsForTheThreadThatCalledCmdsInit) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  PlaceTheTimersMarker(folder);
  std::thread other([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < end) {
      DispatchTheHostsMessages(lib);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  other.join();
  EXPECT_TRUE(Exists(folder.File("Test01Falg.txt")));
  EXPECT_TRUE(HostLogMessages(folder.File("host.log")).empty());
  TOLVANE_FN(lib, CmdsUnInit)();
}

// A host may shut the library down on another thread than the one that
// started it, and unload it: the starting thread's own loop then finds
// nothing of the library's left to run.
TEST_F(HostTest, AShutDownOnAnotherThreadLeavesNothingToTheHostsLoop) {
  TOLVANE_FN(lib, CmdsInit)();
  std::thread([&] { TOLVANE_FN(lib, CmdsUnInit)(); }).join();
  lib.Unload();
#if defined(_WIN32)
  // What the library left for this thread's loop (on POSIX it leaves no
  // queue behind), once the library is gone: its supervisor lets go of it
  // just after CmdsUnInit.
  ASSERT_TRUE(LibraryUnloaded());
  for (int i = 0; i < 20; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
#endif
  lib.Load();
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, CmdsUnInit)();
}
