// The timed version query as a host sees it before readiness: the tick runs
// on the thread that called CmdsInit while it dispatches messages, renames
// the marker, and its port calls reach nothing yet.
#include <chrono>
#include <cstdint>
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

#if defined(_WIN32)
// Where the loaded Tolvane.dll lies in memory; empty when it is not loaded.
struct Image {
  uintptr_t begin = 0, end = 0;
  bool Holds(uintptr_t address) const { return address >= begin && address < end; }
};

Image LoadedImage() {
  const auto* base = reinterpret_cast<const uint8_t*>(GetModuleHandleW(L"Tolvane.dll"));
  if (base == nullptr) return {};
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const auto begin = reinterpret_cast<uintptr_t>(base);
  return {begin, begin + nt->OptionalHeader.SizeOfImage};
}

// This thread's message-only windows, and those among them whose own or
// whose class's procedure lies in image: what this thread's next dispatch
// would call there.
struct ThreadWindows {
  size_t all = 0, callingInto = 0;
};

ThreadWindows WindowsOfThisThread(const Image& image) {
  ThreadWindows found;
  for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w != nullptr;
       w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
    if (GetWindowThreadProcessId(w, nullptr) != GetCurrentThreadId()) continue;
    ++found.all;
    const auto own = static_cast<uintptr_t>(GetWindowLongPtrW(w, GWLP_WNDPROC));
    const auto ofClass = static_cast<uintptr_t>(GetClassLongPtrW(w, GCLP_WNDPROC));
    found.callingInto += image.Holds(own) || image.Holds(ofClass);
  }
  return found;
}
#endif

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
// started it, and unload it: the library then goes from the process, and the
// starting thread's own loop finds nothing of the library's left to run.
TEST_F(HostTest, AShutDownOnAnotherThreadLeavesNothingToTheHostsLoop) {
  TOLVANE_FN(lib, CmdsInit)();
  std::thread([&] { TOLVANE_FN(lib, CmdsUnInit)(); }).join();
#if defined(_WIN32)
  const Image image = LoadedImage();
  ASSERT_NE(image.begin, 0u);
#endif
  lib.Unload();
  // The library goes once its supervisor lets go of it, just after
  // CmdsUnInit.
  EXPECT_TRUE(LibraryUnloaded());
#if defined(_WIN32)
  // The timer's window stays until this thread dispatches the message that
  // the shut-down posted to it: the case under test.
  const ThreadWindows left = WindowsOfThisThread(image);
  EXPECT_GE(left.all, 1u) << "no window left to this thread: the case is not reached";
  // Checked before dispatching: a window still calling into the unloaded
  // image would end the program there.
  ASSERT_EQ(left.callingInto, 0u) << "windows whose procedure lies in the unloaded library";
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
