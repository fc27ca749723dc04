// Cmds_ShowForm as a host sees it: window names that are not registered, no
// display, and the window itself on a virtual display, closed by the test.
#if !defined(_WIN32)
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostFixture.h"
#include "WindowDriver.h"
#if !defined(_WIN32)
// Last: Xlib's macros would reach into the headers above.
#include <FL/x.H>
#endif

namespace {

// DISPLAY unset for the life of the object.
class NoDisplay {
 public:
  NoDisplay() {
    if (const char* old = getenv("DISPLAY")) old_ = old, hadOld_ = true;
    ScopedEnv::Set("DISPLAY", nullptr);
  }
  ~NoDisplay() {
    if (hadOld_) ScopedEnv::Set("DISPLAY", old_.c_str());
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

class DiagnosticWindow : public HostTest {
 protected:
  TolvaneBool ShowForm(const std::string& name) {
    const HostText text = U(name);
    return TOLVANE_FN(lib, Cmds_ShowForm)(text.c_str());
  }
#if !defined(_WIN32)

  // Whether the toolkit of this process holds a display connection, left by
  // an earlier window of the process: it serves every later window, with or
  // without DISPLAY.
  static bool ToolkitHasADisplay() { return fl_display != nullptr; }

  // Runs the current test alone in a new process of this program; its exit
  // status, or -1 when it did not end by itself.
  static int RunAloneInANewProcess() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    const std::string self = "/proc/self/exe";
    char* const argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, ::environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
#else
  // Runs the current test alone in a new process of this program, which
  // shares this one's display; its exit code, or -1 when it could not run.
  static int RunAloneInANewProcess() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" +
                           native::Wide(std::string(test->test_suite_name()) + "." + test->name());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    if (!GetExitCodeProcess(process.hProcess, &code)) code = static_cast<DWORD>(-1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
  }
#endif
};

}  // namespace

TEST_F(DiagnosticWindow, OnlyRegisteredWindowNamesAfterStartUpAndBeforeShutDown) {
  NoDisplay noDisplay;
  EXPECT_EQ(ShowForm("UltPrinter"), 0) << "registered by CmdsInit";
  TOLVANE_FN(lib, CmdsInit)();
  for (const char* name : {"Printer", "", "ultprinter", "TfrmUltPrinter", "UltPrinter "}) {
    EXPECT_EQ(ShowForm(name), 0) << name;
  }
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_EQ(ShowForm("UltPrinter"), 0) << "unregistered by CmdsUnInit";
}

#if !defined(_WIN32)
TEST_F(DiagnosticWindow, WithoutADisplayTheWindowFailsThroughTheGuard) {
  if (ToolkitHasADisplay()) {
    // The window would open on that display and wait for ever to be closed.
    EXPECT_EQ(RunAloneInANewProcess(), 0) << "the test failed in a process of its own";
    return;
  }
  NoDisplay noDisplay;
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_EQ(CmnMessageOf([&] { ShowForm("UltPrinter"); }),
            "CmnException:ERRNO:20200727_180001,Msg:Cannot open display \"\"");
  ScopedEnv::Set("DISPLAY", ":65000");
  EXPECT_EQ(CmnMessageOf([&] { ShowForm("UltPrinter"); }),
            "CmnException:ERRNO:20200727_180001,Msg:Cannot open display \":65000\"");
  TOLVANE_FN(lib, CmdsUnInit)();
}
#endif

#if defined(_WIN32)
namespace {

// Refuses every window of the calling thread whose class is cls ("" for
// every window), as a system can refuse one, for the life of the object.
class RefusedWindows {
 public:
  explicit RefusedWindows(std::string cls) {
    cls_ = std::move(cls);
    hook_ = SetWindowsHookExW(WH_CBT, &Hook, nullptr, GetCurrentThreadId());
  }
  ~RefusedWindows() { UnhookWindowsHookEx(hook_); }
  RefusedWindows(const RefusedWindows&) = delete;
  RefusedWindows& operator=(const RefusedWindows&) = delete;

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && (cls_.empty() || native::ClassOf(reinterpret_cast<HWND>(wParam)) == cls_)) {
      return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline std::string cls_;
  HHOOK hook_ = nullptr;
};

}  // namespace

// Windows stands for the missing display with a window that the system
// refuses (under Wine a process keeps the display it started with): whichever
// of its windows is refused, nothing of the window stays and the failure
// leaves through the guard.
TEST_F(DiagnosticWindow, AWindowTheSystemRefusesFailsThroughTheGuardAndLeavesNothing) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  for (const char* cls : {"", "SysListView32", "Edit", "Button"}) {
    native::HostWindow host;
    {
      RefusedWindows refused(cls);
      EXPECT_EQ(CmnMessageOf([&] { ShowForm("UltPrinter"); }),
                "CmnException:ERRNO:20200727_180001,Msg:Cannot create the window")
          << cls;
    }
    EXPECT_EQ(native::ThreadWindows(host.Get()), std::vector<HWND>{}) << cls;
    EXPECT_TRUE(IsWindowEnabled(host.Get())) << cls;
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}
#endif

namespace {

const std::vector<std::string> kHeadings = {
    "IDX",           "PrtDefName",     "PrtBasName",   "PrtKind",   "PrtRemarkS01", "PrtType",
    "ProtCount",     "PrtProt01",      "PrtProt02",    "PrtProtTitle01", "PrtProtTitle02", "PrtToolCount",
    "PrtTool01",     "PrtTool02",      "PrtTool03",    "PrtTool04", "PrtTool05",    "PrtTool06"};
const std::vector<int> kWidths = {32, 64, 64, 44, 192, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};

// The edit boxes by their place: the row count, and the display name to find.
constexpr Place kCountBox = {5, 204};
constexpr Place kFindBox = {110, 245};

// A step that closes the one window as the user does once it is on the
// screen and ready() says so; what it showed then goes to seen, when given.
std::function<bool()> CloseWhenShown(const WindowDriver& screen, WindowDriver::Seen* seen = nullptr,
                                     std::function<bool()> ready = [] { return true; }) {
  return [&screen, seen, ready = std::move(ready)] {
    const WindowDriver::Window window = screen.Shown();
    if (window == nullptr || !ready()) return false;
    if (seen != nullptr && seen->window == nullptr) *seen = screen.Look(window);
    return WindowDriver::CloseAsTheUser(window);
  };
}

// The window on the test display, over a window of the host's own where the
// host shows one.
class DiagnosticWindowOnDisplay : public DiagnosticWindow {
 protected:
  void SetUp() override {
    if (!display.Started()) GTEST_SKIP() << "Xvfb cannot start here";
  }

  // Starts the library with its log and debug folder in folder, where the
  // marker waits for the timer's first tick, and shows the window until that
  // tick has renamed the marker; what the window showed then.
  WindowDriver::Seen ShowUntilTheTimerHasTicked(const TempFolder& folder) {
    StartWithLog(folder.File("host.log"));
    const std::string renamed = PlaceTheTimersMarker(folder);
    WindowDriver::Seen seen;
    WindowSteps steps(CloseWhenShown(screen, &seen, [&] { return Exists(renamed); }));
    EXPECT_EQ(ShowForm("UltPrinter"), 1);
    EXPECT_FALSE(steps.TimedOut()) << "the timer never ticked while the window was open";
    return seen;
  }

  TestDisplay display;
  WindowDriver screen;
};

}  // namespace

TEST_F(DiagnosticWindowOnDisplay, ShowsThePrinterListModallyAndReturnsTrueOnceClosed) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);

  // Display names with blanks, typed into the find box before a click on
  // Find, and the one row found.
  struct Find {
    const char* typed;
    std::vector<std::string> row;
  };
  const Find finds[] = {
      {"  KV20CM ",
       {"1", "KV20CM", "KV20CM", "1:Bas", "KV20CM____x", "1:Pos", "0", "99:Unknown", "99:Unknown", "99:Unknown",
        "99:Unknown", "0", "", "", "", "", "", ""}},
      {"  KV25W ",
       {"1", "KV25W", "KV20CM", "2:Derivative", "KV20CM__KV25W____x", "1:Pos", "0", "99:Unknown", "99:Unknown",
        "99:Unknown", "99:Unknown", "0", "", "", "", "", "", ""}},
  };
  WindowDriver::Seen seen;
  std::vector<WindowDriver::Seen> afterFind;
  TolvaneBool shown = 0;
  {
    WindowSteps steps([&] {
      const WindowDriver::Window window = screen.Shown();
      if (window == nullptr) return false;
      if (seen.window == nullptr) {
        seen = screen.Look(window);
        for (const Find& find : finds) {
          WindowDriver::Type(window, kFindBox, find.typed);
          WindowDriver::Click(window, "Find");
          afterFind.push_back(screen.Look(window));
        }
      }
      return WindowDriver::CloseAsTheUser(window);
    });
    shown = ShowForm("UltPrinter");
    EXPECT_FALSE(steps.TimedOut());
  }
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(WindowDriver::Gone(seen.window)) << "the window is gone";
  EXPECT_EQ(screen.Captions(), std::vector<std::string>{});

  EXPECT_EQ(seen.caption, "Printer");
  EXPECT_EQ(std::make_pair(seen.clientWidth, seen.clientHeight), std::make_pair(554, 290));
  const auto [screenWidth, screenHeight] = WindowDriver::ScreenSize();
  EXPECT_EQ(std::make_pair(seen.x, seen.y),
            std::make_pair((screenWidth - seen.width) / 2, (screenHeight - seen.height) / 2))
      << "centred";
  EXPECT_FALSE(seen.hostTakesInput) << "modal: the host takes no input meanwhile";
  EXPECT_TRUE(screen.HostTakesInput());
  const TextsByPlace edits = {{kCountBox, "RCount:55"}, {{5, 245}, "PrtDefName:"}, {kFindBox, ""}};
  EXPECT_EQ(seen.edits, edits);
  EXPECT_EQ(seen.buttons, (TextsByPlace{{{338, 242}, "Find"}}));
  EXPECT_TRUE(seen.grid.headerShown);
  EXPECT_EQ(seen.grid.rows, 55) << "below the header row";
  EXPECT_EQ(seen.grid.columns, static_cast<int>(kHeadings.size()) - WindowDriver::kRowHeaderColumns)
      << "beside the IDX column, where the view shows it as the row header";
  EXPECT_EQ(seen.grid.widths, kWidths);
  if (WindowDriver::kReadsTexts) {
    EXPECT_EQ(seen.grid.headings, kHeadings);
    EXPECT_EQ(seen.grid.cells.at(0), finds[0].row);
    EXPECT_EQ(seen.grid.cells.at(54).at(0), "55");
  }
  ASSERT_EQ(afterFind.size(), std::size(finds));
  for (size_t i = 0; i < afterFind.size(); ++i) {
    SCOPED_TRACE(finds[i].typed);
    EXPECT_EQ(afterFind[i].edits.at(kCountBox), "RCount:1");
    EXPECT_EQ(afterFind[i].grid.rows, 1);
    if (WindowDriver::kReadsTexts) {
      EXPECT_EQ(afterFind[i].grid.cells, std::vector<std::vector<std::string>>{finds[i].row});
    }
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}

// Before readiness, too: the window opens with the header row alone, which
// cannot be fixed and so shows as the grid's one row.
TEST_F(DiagnosticWindowOnDisplay, TheLibraryTimerTicksWhileTheWindowIsOpen) {
  TempFolder folder;
  const WindowDriver::Seen seen = ShowUntilTheTimerHasTicked(folder);
  EXPECT_EQ(HostLogMessages(folder.File("host.log")), std::vector<std::string>{"...FTmA_Timer..."});
  EXPECT_FALSE(seen.grid.headerShown);
  EXPECT_EQ(seen.grid.rows, 1);
  if (WindowDriver::kReadsTexts) {
    EXPECT_EQ(seen.grid.cells, std::vector<std::vector<std::string>>{kHeadings});
  }
  EXPECT_EQ(seen.edits.at(kCountBox), "RCount:0");
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The view stays loaded when the library goes: on POSIX the view module
// with the toolkit and its display connection, on Windows the common
// controls.  A fresh load shows its own state through it: its own catalogue
// (none yet) and its own timer, nothing of the load before.
TEST_F(DiagnosticWindowOnDisplay, AFreshLoadShowsItsOwnStateThroughTheViewThatStayed) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  WindowDriver::Seen first;
  {
    WindowSteps steps(CloseWhenShown(screen, &first));
    EXPECT_EQ(ShowForm("UltPrinter"), 1);
  }
  TOLVANE_FN(lib, CmdsUnInit)();
  const void* view = ViewModule();
  lib.Unload();
  EXPECT_TRUE(LibraryUnloaded());
  EXPECT_NE(view, nullptr);
  EXPECT_EQ(ViewModule(), view) << "the view stays";

  lib.Load();
  TempFolder folder;
  const WindowDriver::Seen second = ShowUntilTheTimerHasTicked(folder);
  EXPECT_EQ(first.edits.at(kCountBox), "RCount:55");
  EXPECT_EQ(first.grid.rows, 55);
  EXPECT_EQ(second.edits.at(kCountBox), "RCount:0") << "the fresh load is not ready";
  EXPECT_EQ(second.grid.rows, 1) << "the header row alone, not fixed";
  EXPECT_FALSE(second.grid.headerShown);
  EXPECT_EQ(screen.Captions(), std::vector<std::string>{});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// However the window is closed, it is off the screen once Cmds_ShowForm
// returns.  On POSIX this process keeps the library's display connection
// open, so a window that is gone only in the connection's unsent requests
// would still be seen.
TEST_F(DiagnosticWindowOnDisplay, TheWindowLeavesTheScreenBeforeShowFormReturns) {
  TempFolder folder;
  PlaceTheTimersMarker(folder);
  // The timed query's first log line cannot be written: the tick fails.
  const std::string unwritableLog = folder.File("missing" + kSep + "host.log");
  struct Ending {
    const char* how;
    bool tickFails;
    std::string outcome;  // "returned 1", or the message raised
  };
  const Ending endings[] = {
      {"closed by the user", false, "returned 1"},
      {"closed by a failing timer tick", true,
       "CmnException:ERRNO:20200727_180001,Msg:I/O error: cannot open file \"" + unwritableLog +
           "\": " + SystemSays<std::string>("No such file or directory", "Path not found.")},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.how);
    TOLVANE_FN(lib, CmdsInit)();
    if (ending.tickFails) {
      const HostText log = U(unwritableLog), debugFolder = U(folder.Prefix());
      TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
      TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(debugFolder.c_str());
      TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
    }
    // Notes what is on the screen, and closes the window as the user does
    // or leaves it to the failing tick.
    std::vector<std::string> seenWhileOpen;
    WindowDriver::Window window{};
    std::string outcome;
    {
      WindowSteps steps([&] {
        if (window == nullptr) {
          window = screen.Shown();
          if (window == nullptr) return false;
          seenWhileOpen = screen.Captions();
        }
        return !ending.tickFails && WindowDriver::CloseAsTheUser(window);
      });
      try {
        outcome = "returned " + std::to_string(ShowForm("UltPrinter"));
      } catch (const TObjCmnException& e) {
        outcome = e.what();
      }
    }
    EXPECT_EQ(outcome, ending.outcome);
    EXPECT_EQ(seenWhileOpen, std::vector<std::string>{"Printer"});
    EXPECT_TRUE(WindowDriver::Gone(window)) << "once Cmds_ShowForm has returned";
    EXPECT_EQ(screen.Captions(), std::vector<std::string>{}) << "once Cmds_ShowForm has returned";
    EXPECT_TRUE(screen.HostTakesInput()) << "once Cmds_ShowForm has returned";
    TOLVANE_FN(lib, Cmds_SetIsDebug)(0);
    TOLVANE_FN(lib, CmdsUnInit)();
  }
}

#if defined(_WIN32)
// The host window that the user works in, the thread's active one, owns the
// modal window, which so stays in front of it, the one that it disables, and
// gets no taskbar button of its own; with no active window nothing owns it.
TEST_F(DiagnosticWindowOnDisplay, TheHostsActiveWindowOwnsIt) {
  TOLVANE_FN(lib, CmdsInit)();
  struct Case {
    const char* name;
    bool hostActive;
  };
  for (const Case& c : {Case{"host active", true}, Case{"none active", false}}) {
    SCOPED_TRACE(c.name);
    SetActiveWindow(c.hostActive ? screen.Host() : nullptr);
    ASSERT_EQ(GetActiveWindow(), c.hostActive ? screen.Host() : nullptr);
    HWND owner = reinterpret_cast<HWND>(-1);
    {
      WindowSteps steps([&] {
        const HWND window = screen.Shown();
        if (window == nullptr) return false;
        owner = GetWindow(window, GW_OWNER);
        return WindowDriver::CloseAsTheUser(window);
      });
      EXPECT_EQ(ShowForm("UltPrinter"), 1);
      EXPECT_FALSE(steps.TimedOut());
    }
    EXPECT_EQ(owner, c.hostActive ? screen.Host() : nullptr);
    EXPECT_TRUE(screen.HostTakesInput());
  }
  TOLVANE_FN(lib, CmdsUnInit)();
}

// A host that does not use the common controls and loads the library for
// each job gets them only with the first window and keeps that one copy,
// however many jobs it runs; of the library nothing stays: no handle, no
// window and no window class.
TEST_F(DiagnosticWindowOnDisplay, AHostThatLoadsTheLibraryForEachJobKeepsOneCopyOfTheToolkit) {
  if (ViewModule() != nullptr) {
    // An earlier window of this process brought them along.
    EXPECT_EQ(RunAloneInANewProcess(), 0) << "the test failed in a process of its own";
    return;
  }
  constexpr int kCycles = 20;
  EXPECT_EQ(ViewModule(), nullptr) << "loading the library must not load the common controls";
  lib.Unload();
  const size_t handlesBefore = HandleCount();
  size_t handlesAfterFirst = 0;
  const void* controls = nullptr;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    lib.Load();
    const HINSTANCE library = GetModuleHandleW(L"Tolvane.dll");
    TOLVANE_FN(lib, CmdsInit)();
    {
      WindowSteps steps(CloseWhenShown(screen));
      EXPECT_EQ(ShowForm("UltPrinter"), 1);
      EXPECT_FALSE(steps.TimedOut());
    }
    TOLVANE_FN(lib, CmdsUnInit)();
    lib.Unload();
    if (cycle == 0) {
      controls = ViewModule();
      handlesAfterFirst = HandleCount();
    }
    EXPECT_TRUE(LibraryUnloaded());
    EXPECT_EQ(ViewModule(), controls) << "one copy of the common controls";
    EXPECT_EQ(screen.Captions(), std::vector<std::string>{});
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    EXPECT_FALSE(GetClassInfoExW(library, L"TolvaneFormWindow", &cls)) << "the window class goes with the library";
  }
  EXPECT_NE(controls, nullptr);
  EXPECT_GE(handlesAfterFirst, handlesBefore);
  EXPECT_EQ(HandleCount(), handlesAfterFirst) << "every later job leaves what the first left";
  lib.Load();
}
#else
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The figures the probe host prints, by name; empty when it failed.
std::map<std::string, long> RunProbe(int cycles) {
  const std::string command = std::string(TOLVANE_WINDOW_PROBE_PATH) + " " + std::to_string(cycles);
  FILE* probe = popen(command.c_str(), "r");
  if (probe == nullptr) return {};
  char line[1024] = {};
  const bool read = fgets(line, sizeof line, probe) != nullptr;
  const int status = pclose(probe);
  EXPECT_EQ(status, 0) << line;
  std::map<std::string, long> figures;
  std::istringstream words(read ? line : "");
  for (std::string word; words >> word;) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) figures[word.substr(0, equals)] = std::stol(word.substr(equals + 1));
  }
  return figures;
}

}  // namespace

// A host that does not link the toolkit and loads the library for each job
// gets the toolkit only with the first window.  It keeps one copy of it, of
// its fonts and of its display connection, however many jobs it runs, and
// each fresh load finds and uses that copy; of the library nothing stays.
TEST_F(DiagnosticWindowOnDisplay, AHostThatLoadsTheLibraryForEachJobKeepsOneCopyOfTheToolkit) {
  constexpr int kCycles = 61;
  std::map<std::string, long> seen = RunProbe(kCycles);
  for (const char* figure : {"cycles", "shown", "toolkit-with-library", "fds-before", "fds-after-first",
                             "fds-after-last", "rss-after-first-kb", "rss-after-last-kb", "library-mapped",
                             "toolkit-loaded", "view-modules"}) {
    ASSERT_EQ(seen.count(figure), 1u) << figure;
  }
  EXPECT_EQ(seen["shown"], kCycles);
  EXPECT_EQ(seen["toolkit-with-library"], 0) << "loading the library must not load the window toolkit";
  EXPECT_EQ(seen["library-mapped"], 0);
  EXPECT_EQ(seen["view-modules"], 1);
  EXPECT_EQ(seen["toolkit-loaded"], 1);
  EXPECT_EQ(seen["fds-after-first"], seen["fds-before"] + 1) << "the display connection alone";
  EXPECT_EQ(seen["fds-after-last"], seen["fds-after-first"]) << "every later job uses it again";
  // A toolkit loaded afresh for each job strands its state and fontconfig's,
  // over a megabyte a job; a kept one grows by a small fraction of that in
  // all the jobs together.  Under a sanitizer every load of the library
  // itself costs megabytes of the sanitizer's own that it never gives back,
  // so there the figure says nothing about the library; the plain build
  // checks it.
  if (!kSanitized) {
    EXPECT_LT(seen["rss-after-last-kb"] - seen["rss-after-first-kb"], 8 * 1024)
        << "kB over " << kCycles - 1 << " jobs";
  }
}
#endif
