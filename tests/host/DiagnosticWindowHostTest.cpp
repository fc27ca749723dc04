// Cmds_ShowForm as a host sees it: window names that are not registered, no
// display, and the window itself on a virtual display, closed by the test.
#if !defined(_WIN32)
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Window.H>

#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostFixture.h"
#if defined(_WIN32)
#include "NativeWindows.h"
#else
#include "DisplayClient.h"
#include "XvfbServer.h"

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
  // Whether an earlier window of this process loaded the common controls,
  // which stay for the life of the process.
  static bool CommonControlsLoaded() { return GetModuleHandleW(L"comctl32.dll") != nullptr; }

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

using native::ListView;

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

namespace {

// The window on the display that DISPLAY names (the test run's Xvfb).
class DiagnosticWindowOnDisplay : public DiagnosticWindow {};

// What the test saw of the window while it was open.
struct WindowSeen {
  HWND window = nullptr;
  std::string caption;
  RECT frame{};
  RECT client{};
  bool hostEnabledWhileOpen = true;
  std::map<std::pair<int, int>, std::string> edits;
  std::map<std::pair<int, int>, std::string> buttons;
  bool headerShown = false;
  std::vector<std::string> headings;
  std::vector<int> widths;
  int rows = 0;
  std::vector<std::string> firstRow, lastRow;
  // After typing a display name with blanks and clicking Find.
  std::string countAfterFind;
  int rowsAfterFind = 0;
  std::vector<std::string> foundRow;
};

const std::vector<std::string> kHeadings = {
    "IDX",           "PrtDefName",     "PrtBasName",   "PrtKind",   "PrtRemarkS01", "PrtType",
    "ProtCount",     "PrtProt01",      "PrtProt02",    "PrtProtTitle01", "PrtProtTitle02", "PrtToolCount",
    "PrtTool01",     "PrtTool02",      "PrtTool03",    "PrtTool04", "PrtTool05",    "PrtTool06"};
const std::vector<int> kWidths = {32, 64, 64, 44, 192, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64};

// Looks at the window once it is on the screen, uses it and closes it on its
// close box.
bool LookAndClose(HWND host, WindowSeen& seen) {
  const std::vector<HWND> shown = native::ThreadWindows(host);
  if (shown.size() != 1) return false;
  seen.window = shown[0];
  seen.caption = native::TextOf(seen.window);
  GetWindowRect(seen.window, &seen.frame);
  GetClientRect(seen.window, &seen.client);
  seen.hostEnabledWhileOpen = IsWindowEnabled(host) != 0;
  seen.edits = native::TextsByPlace(seen.window, "Edit");
  seen.buttons = native::TextsByPlace(seen.window, "Button");
  const ListView grid{native::FirstControl(seen.window, "SysListView32")};
  seen.headerShown = grid.HeaderShown();
  seen.headings = grid.Headings();
  seen.widths = grid.Widths();
  seen.rows = grid.Rows();
  seen.firstRow = grid.Row(0);
  seen.lastRow = grid.Row(grid.Rows() - 1);

  native::Type(native::ControlAt(seen.window, "Edit", 110, 245), "  KV25W ");
  native::Click(native::FirstControl(seen.window, "Button"));
  seen.countAfterFind = native::TextOf(native::ControlAt(seen.window, "Edit", 5, 204));
  seen.rowsAfterFind = grid.Rows();
  seen.foundRow = grid.Row(0);
  native::CloseBox(seen.window);
  return true;
}

}  // namespace

TEST_F(DiagnosticWindowOnDisplay, ShowsThePrinterListModallyAndReturnsTrueOnceClosed) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);

  native::HostWindow host;
  WindowSeen seen;
  TolvaneBool shown = 0;
  {
    native::Steps steps([&] { return LookAndClose(host.Get(), seen); });
    shown = ShowForm("UltPrinter");
    EXPECT_FALSE(steps.TimedOut());
  }
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(IsWindow(seen.window)) << "the window is gone";
  EXPECT_EQ(native::ThreadWindows(host.Get()), std::vector<HWND>{});

  EXPECT_EQ(seen.caption, "Printer");
  EXPECT_EQ(std::make_pair(seen.client.right, seen.client.bottom), std::make_pair(554L, 290L));
  const LONG width = seen.frame.right - seen.frame.left, height = seen.frame.bottom - seen.frame.top;
  EXPECT_EQ(std::make_pair(seen.frame.left, seen.frame.top),
            std::make_pair((GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2))
      << "centred";
  EXPECT_FALSE(seen.hostEnabledWhileOpen) << "modal: the host's window takes no input meanwhile";
  EXPECT_TRUE(IsWindowEnabled(host.Get()));
  const std::map<std::pair<int, int>, std::string> edits = {
      {{5, 204}, "RCount:55"}, {{5, 245}, "PrtDefName:"}, {{110, 245}, ""}};
  EXPECT_EQ(seen.edits, edits);
  EXPECT_EQ(seen.buttons, (std::map<std::pair<int, int>, std::string>{{{338, 242}, "Find"}}));
  EXPECT_TRUE(seen.headerShown);
  EXPECT_EQ(seen.headings, kHeadings);
  EXPECT_EQ(seen.widths, kWidths);
  EXPECT_EQ(seen.rows, 55) << "below the header row";
  EXPECT_EQ(seen.firstRow, (std::vector<std::string>{"1", "KV20CM", "KV20CM", "1:Bas", "KV20CM____x", "1:Pos", "0",
                                                      "99:Unknown", "99:Unknown", "99:Unknown", "99:Unknown", "0", "",
                                                      "", "", "", "", ""}));
  EXPECT_EQ(seen.lastRow.at(0), "55");
  EXPECT_EQ(seen.countAfterFind, "RCount:1");
  EXPECT_EQ(seen.rowsAfterFind, 1);
  EXPECT_EQ(seen.foundRow, (std::vector<std::string>{"1", "KV25W", "KV20CM", "2:Derivative", "KV20CM__KV25W____x",
                                                      "1:Pos", "0", "99:Unknown", "99:Unknown", "99:Unknown",
                                                      "99:Unknown", "0", "", "", "", "", "", ""}));
  TOLVANE_FN(lib, CmdsUnInit)();
}

// Before readiness, too: the window opens with the header row alone, which
// cannot be fixed and so shows as the grid's one row.
TEST_F(DiagnosticWindowOnDisplay, TheLibraryTimerTicksWhileTheWindowIsOpen) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  WriteFile(folder.File("Test01Falg.txt"), "");
  const std::string renamed = folder.File("Test01Falg --RenameByExe.txt");
  bool renamedWhileOpen = false;
  bool headerShown = true;
  std::vector<std::string> onlyRow;
  std::string count;
  {
    native::Steps steps([&] {
      const std::vector<HWND> shown = native::ThreadWindows();
      if (shown.size() != 1 || !Exists(renamed)) return false;
      renamedWhileOpen = true;
      const ListView grid{native::FirstControl(shown[0], "SysListView32")};
      headerShown = grid.HeaderShown();
      if (grid.Rows() == 1) onlyRow = grid.Row(0);
      count = native::TextOf(native::ControlAt(shown[0], "Edit", 5, 204));
      native::CloseBox(shown[0]);
      return true;
    });
    EXPECT_EQ(ShowForm("UltPrinter"), 1);
  }
  EXPECT_TRUE(renamedWhileOpen) << "the host never dispatched messages itself";
  EXPECT_EQ(HostLogMessages(folder.File("host.log")), std::vector<std::string>{"...FTmA_Timer..."});
  EXPECT_FALSE(headerShown);
  EXPECT_EQ(onlyRow, kHeadings);
  EXPECT_EQ(count, "RCount:0");
  TOLVANE_FN(lib, CmdsUnInit)();
}

namespace {

// Closes the one window of the thread on its close box once it is on the
// screen; what it showed goes to seen, when given.
struct CloseWhenShown {
  WindowSeen* seen = nullptr;
  std::function<bool()> ready = [] { return true; };  // when to close it

  bool operator()() const {
    const std::vector<HWND> shown = native::ThreadWindows();
    if (shown.size() != 1 || !ready()) return false;
    if (seen != nullptr) {
      seen->window = shown[0];
      seen->caption = native::TextOf(shown[0]);
      seen->edits = native::TextsByPlace(shown[0], "Edit");
      const ListView grid{native::FirstControl(shown[0], "SysListView32")};
      seen->headerShown = grid.HeaderShown();
      seen->rows = grid.Rows();
    }
    native::CloseBox(shown[0]);
    return true;
  }
};

}  // namespace

// The common controls stay loaded when the library goes.  A fresh load
// shows its own state through them: its own catalogue (none yet) and its own
// timer, nothing of the load before.
TEST_F(DiagnosticWindowOnDisplay, AFreshLoadShowsItsOwnStateThroughTheViewThatStayed) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  WindowSeen first;
  {
    native::Steps steps(CloseWhenShown{&first});
    EXPECT_EQ(ShowForm("UltPrinter"), 1);
  }
  TOLVANE_FN(lib, CmdsUnInit)();
  const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  lib.Unload();
  EXPECT_FALSE(LibraryLoaded());
  EXPECT_NE(controls, nullptr);
  EXPECT_EQ(GetModuleHandleW(L"comctl32.dll"), controls) << "the common controls stay";

  lib.Load();
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  WriteFile(folder.File("Test01Falg.txt"), "");
  const std::string renamed = folder.File("Test01Falg --RenameByExe.txt");
  WindowSeen second;
  {
    native::Steps steps(CloseWhenShown{&second, [&] { return Exists(renamed); }});
    EXPECT_EQ(ShowForm("UltPrinter"), 1);
    EXPECT_FALSE(steps.TimedOut()) << "the fresh load's timer ticks while its window is open";
  }
  EXPECT_EQ(first.edits[std::make_pair(5, 204)], "RCount:55");
  EXPECT_EQ(first.rows, 55);
  EXPECT_EQ(second.edits[std::make_pair(5, 204)], "RCount:0") << "the fresh load is not ready";
  EXPECT_EQ(second.rows, 1) << "the header row alone, not fixed";
  EXPECT_FALSE(second.headerShown);
  EXPECT_EQ(native::ThreadWindows(), std::vector<HWND>{});
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(DiagnosticWindowOnDisplay, TheWindowLeavesTheScreenBeforeShowFormReturns) {
  TempFolder folder;
  WriteFile(folder.File("Test01Falg.txt"), "");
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
           "\": Path not found."},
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
    // Closes the window as the user does, or leaves it to the failing tick
    // and only notes what is on the screen.
    std::vector<std::string> seenWhileOpen;
    HWND window = nullptr;
    std::string outcome;
    {
      native::Steps steps([&] {
        const std::vector<HWND> shown = native::ThreadWindows();
        if (shown.empty()) return false;
        window = shown[0];
        for (HWND w : shown) seenWhileOpen.push_back(native::TextOf(w));
        if (!ending.tickFails) native::CloseBox(window);
        return true;
      });
      try {
        outcome = "returned " + std::to_string(ShowForm("UltPrinter"));
      } catch (const TObjCmnException& e) {
        outcome = e.what();
      }
    }
    EXPECT_EQ(outcome, ending.outcome);
    EXPECT_EQ(seenWhileOpen, std::vector<std::string>{"Printer"});
    EXPECT_FALSE(IsWindow(window)) << "once Cmds_ShowForm has returned";
    EXPECT_EQ(native::ThreadWindows(), std::vector<HWND>{}) << "once Cmds_ShowForm has returned";
    TOLVANE_FN(lib, Cmds_SetIsDebug)(0);
    TOLVANE_FN(lib, CmdsUnInit)();
  }
}

// A host that does not use the common controls and loads the library for
// each job gets them only with the first window and keeps that one copy,
// however many jobs it runs; of the library nothing stays: no handle, no
// window and no window class.
TEST_F(DiagnosticWindowOnDisplay, AHostThatLoadsTheLibraryForEachJobKeepsOneCopyOfTheToolkit) {
  if (CommonControlsLoaded()) {
    // An earlier window of this process brought them along.
    EXPECT_EQ(RunAloneInANewProcess(), 0) << "the test failed in a process of its own";
    return;
  }
  constexpr int kCycles = 20;
  EXPECT_FALSE(CommonControlsLoaded()) << "loading the library must not load the common controls";
  lib.Unload();
  const size_t handlesBefore = HandleCount();
  size_t handlesAfterFirst = 0;
  HMODULE controls = nullptr;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    lib.Load();
    const HINSTANCE library = GetModuleHandleW(L"Tolvane.dll");
    TOLVANE_FN(lib, CmdsInit)();
    {
      native::Steps steps(CloseWhenShown{});
      EXPECT_EQ(ShowForm("UltPrinter"), 1);
      EXPECT_FALSE(steps.TimedOut());
    }
    TOLVANE_FN(lib, CmdsUnInit)();
    lib.Unload();
    if (cycle == 0) {
      controls = GetModuleHandleW(L"comctl32.dll");
      handlesAfterFirst = HandleCount();
    }
    EXPECT_FALSE(LibraryLoaded());
    EXPECT_EQ(GetModuleHandleW(L"comctl32.dll"), controls) << "one copy of the common controls";
    EXPECT_EQ(native::ThreadWindows(), std::vector<HWND>{});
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

// The same on a virtual display.  This process links the toolkit, which
// keeps its display connection for the life of the process and cannot open
// another one: one display serves every test of the process and stops only
// at its end.
class DiagnosticWindowOnDisplay : public DiagnosticWindow {
 protected:
  void SetUp() override {
    if (!Xvfb().Started()) GTEST_SKIP() << "Xvfb cannot start here";
    display.emplace("DISPLAY", Xvfb().Display());
  }

  static XvfbServer& Xvfb() {
    static XvfbServer xvfb;
    return xvfb;
  }
  // What another client of the display sees mapped there now.
  static std::vector<std::string> MappedWindows() { return MappedWindowNames(Xvfb().Display()); }

  std::optional<ScopedEnv> display;
};

// What the test saw of the window while it was open.
struct WindowSeen {
  int ticks = 0;
  bool timedOut = false;
  std::string caption;
  int x = 0, y = 0, w = 0, h = 0;
  bool modal = false;
  // The edit boxes and buttons by their place in the window: their texts.
  std::map<std::pair<int, int>, std::string> edits;
  std::map<std::pair<int, int>, std::string> buttons;
  int tableRows = 0, tableCols = 0;
  // After typing a display name with blanks and clicking Find.
  std::string countAfterFind;
  int tableRowsAfterFind = 0;
};

template <class Visit>
void ForEachWidget(Fl_Group& group, Visit visit) {
  for (int i = 0; i < group.children(); ++i) {
    Fl_Widget* child = group.child(i);
    visit(child);
    auto* inner = dynamic_cast<Fl_Group*>(child);
    if (inner != nullptr && dynamic_cast<Fl_Table*>(child) == nullptr) ForEachWidget(*inner, visit);
  }
}

void Look(Fl_Window& window, WindowSeen& seen) {
  seen.caption = window.label() != nullptr ? window.label() : "";
  seen.x = window.x(), seen.y = window.y(), seen.w = window.w(), seen.h = window.h();
  seen.modal = window.modal() != 0;
  ForEachWidget(window, [&](Fl_Widget* widget) {
    const std::pair<int, int> at = {widget->x(), widget->y()};
    if (auto* input = dynamic_cast<Fl_Input*>(widget)) seen.edits[at] = input->value();
    if (auto* button = dynamic_cast<Fl_Button*>(widget)) seen.buttons[at] = button->label();
    if (auto* table = dynamic_cast<Fl_Table*>(widget)) seen.tableRows = table->rows(), seen.tableCols = table->cols();
  });
}

// Types into the find box, clicks Find and reads the count and the rows.
void Find(Fl_Window& window, const char* name, WindowSeen& seen) {
  ForEachWidget(window, [&](Fl_Widget* widget) {
    if (widget->x() == 110 && widget->y() == 245) static_cast<Fl_Input*>(widget)->value(name);
  });
  ForEachWidget(window, [&](Fl_Widget* widget) {
    if (dynamic_cast<Fl_Button*>(widget) != nullptr) widget->do_callback();
  });
  ForEachWidget(window, [&](Fl_Widget* widget) {
    if (widget->x() == 5 && widget->y() == 204) seen.countAfterFind = static_cast<Fl_Input*>(widget)->value();
    if (auto* table = dynamic_cast<Fl_Table*>(widget)) seen.tableRowsAfterFind = table->rows();
  });
}

// Runs inside the library's modal loop: waits until the window is on the
// screen and has been drawn a few times, looks at it, uses it and closes it.
void LookAndClose(void* data) {
  auto& seen = *static_cast<WindowSeen*>(data);
  Fl_Window* window = Fl::first_window();
  if (++seen.ticks > 200) {
    seen.timedOut = true;
    while (Fl::first_window() != nullptr) Fl::first_window()->hide();
    return;
  }
  if (window == nullptr || !window->shown() || !window->visible() || seen.ticks < 5) {
    Fl::repeat_timeout(0.05, LookAndClose, data);
    return;
  }
  Look(*window, seen);
  Find(*window, "  KV20CM ", seen);
  window->hide();
}

}  // namespace

TEST_F(DiagnosticWindowOnDisplay, ShowsThePrinterListModallyAndReturnsTrueOnceClosed) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);

  WindowSeen seen;
  Fl::add_timeout(0.05, LookAndClose, &seen);
  EXPECT_EQ(ShowForm("UltPrinter"), 1);
  EXPECT_FALSE(seen.timedOut);
  EXPECT_EQ(Fl::first_window(), nullptr) << "the window is gone";

  EXPECT_EQ(seen.caption, "Printer");
  EXPECT_EQ(std::make_pair(seen.w, seen.h), std::make_pair(554, 290));
  EXPECT_EQ(std::make_pair(seen.x, seen.y), std::make_pair((1024 - 554) / 2, (768 - 290) / 2)) << "centred";
  EXPECT_TRUE(seen.modal);
  const std::map<std::pair<int, int>, std::string> edits = {
      {{5, 204}, "RCount:55"}, {{5, 245}, "PrtDefName:"}, {{110, 245}, ""}};
  EXPECT_EQ(seen.edits, edits);
  EXPECT_EQ(seen.buttons, (std::map<std::pair<int, int>, std::string>{{{338, 242}, "Find"}}));
  EXPECT_EQ(seen.tableRows, 55) << "below the fixed header row";
  EXPECT_EQ(seen.tableCols, 17) << "beside the fixed IDX column";
  EXPECT_EQ(seen.countAfterFind, "RCount:1");
  EXPECT_EQ(seen.tableRowsAfterFind, 1);
  TOLVANE_FN(lib, CmdsUnInit)();
}

namespace {

struct MarkerWatch {
  std::string renamed;
  bool renamedWhileOpen = false;
  int ticks = 0;
  WindowSeen* seen = nullptr;  // when set, what the window shows at the end
};

// Closes the window once the marker has been renamed, or after 15 seconds.
void CloseWhenRenamed(void* data) {
  auto& watch = *static_cast<MarkerWatch*>(data);
  watch.renamedWhileOpen = Exists(watch.renamed);
  if (!watch.renamedWhileOpen && ++watch.ticks < 300) {
    Fl::repeat_timeout(0.05, CloseWhenRenamed, data);
    return;
  }
  if (watch.seen != nullptr && Fl::first_window() != nullptr) Look(*Fl::first_window(), *watch.seen);
  while (Fl::first_window() != nullptr) Fl::first_window()->hide();
}

}  // namespace

// Before readiness, too: the window opens with an empty grid.
TEST_F(DiagnosticWindowOnDisplay, TheLibraryTimerTicksWhileTheWindowIsOpen) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  WriteFile(folder.File("Test01Falg.txt"), "");
  MarkerWatch watch;
  watch.renamed = folder.File("Test01Falg --RenameByExe.txt");
  Fl::add_timeout(0.05, CloseWhenRenamed, &watch);
  EXPECT_EQ(ShowForm("UltPrinter"), 1);
  EXPECT_TRUE(watch.renamedWhileOpen) << "the host never dispatched messages itself";
  EXPECT_EQ(HostLogMessages(folder.File("host.log")), std::vector<std::string>{"...FTmA_Timer..."});
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The view stays loaded when the library goes.  A fresh load finds it and
// its display connection, and shows its own state through it: its own
// catalogue (none yet) and its own timer, nothing of the load before.
TEST_F(DiagnosticWindowOnDisplay, AFreshLoadShowsItsOwnStateThroughTheViewThatStayed) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  WindowSeen first;
  Fl::add_timeout(0.05, LookAndClose, &first);
  EXPECT_EQ(ShowForm("UltPrinter"), 1);
  TOLVANE_FN(lib, CmdsUnInit)();
  lib.Unload();
  const std::string maps = ReadFile("/proc/self/maps");
  EXPECT_EQ(maps.find("libtolvane.so"), std::string::npos);
  EXPECT_NE(maps.find("libtolvane_view.so"), std::string::npos) << "the view stays";

  lib.Load();
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  WriteFile(folder.File("Test01Falg.txt"), "");
  WindowSeen second;
  MarkerWatch watch;
  watch.renamed = folder.File("Test01Falg --RenameByExe.txt");
  watch.seen = &second;
  Fl::add_timeout(0.05, CloseWhenRenamed, &watch);
  EXPECT_EQ(ShowForm("UltPrinter"), 1);
  EXPECT_TRUE(watch.renamedWhileOpen) << "the fresh load's timer ticks while its window is open";
  EXPECT_EQ(first.edits[std::make_pair(5, 204)], "RCount:55");
  EXPECT_EQ(first.tableRows, 55);
  EXPECT_EQ(second.edits[std::make_pair(5, 204)], "RCount:0") << "the fresh load is not ready";
  EXPECT_EQ(second.tableRows, 1) << "the header row alone, not fixed";
  EXPECT_EQ(MappedWindows(), std::vector<std::string>{});
  TOLVANE_FN(lib, CmdsUnInit)();
}

namespace {

// Watches the window from inside the modal loop: notes what another client
// sees once it is on the screen, and then closes it as the user does,
// through the window manager's request, or leaves it to something else (a
// failing timer tick) and closes it only after 15 seconds.
struct Closer {
  bool byTheUser = true;
  std::vector<std::string> seenWhileOpen;
  int ticks = 0;
};

void CloseOrWait(void* data) {
  auto& closer = *static_cast<Closer*>(data);
  const char* display = getenv("DISPLAY");
  // On the screen once the server has mapped it; the toolkit's own flags
  // say so as soon as it has asked for that.
  if (closer.seenWhileOpen.empty()) closer.seenWhileOpen = MappedWindowNames(display);
  if (!closer.seenWhileOpen.empty() && closer.byTheUser && AskToClose(display, "Printer") > 0) return;
  if (++closer.ticks < 300) {
    Fl::repeat_timeout(0.05, CloseOrWait, data);
    return;
  }
  while (Fl::first_window() != nullptr) Fl::first_window()->hide();
}

}  // namespace

// This process keeps the library's display connection open, so a window
// that is gone only in the connection's unsent requests would still be seen.
TEST_F(DiagnosticWindowOnDisplay, TheWindowLeavesTheScreenBeforeShowFormReturns) {
  TempFolder folder;
  WriteFile(folder.File("Test01Falg.txt"), "");
  // The timed query's first log line cannot be written: the tick fails.
  const std::string unwritableLog = folder.File("missing/host.log");
  struct Ending {
    const char* how;
    bool tickFails;
    std::string outcome;  // "returned 1", or the message raised
  };
  const Ending endings[] = {
      {"closed by the user", false, "returned 1"},
      {"closed by a failing timer tick", true,
       "CmnException:ERRNO:20200727_180001,Msg:I/O error: cannot open file \"" + unwritableLog +
           "\": No such file or directory"},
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
    Closer closer;
    closer.byTheUser = !ending.tickFails;
    Fl::add_timeout(0.05, CloseOrWait, &closer);
    std::string outcome;
    try {
      outcome = "returned " + std::to_string(ShowForm("UltPrinter"));
    } catch (const TObjCmnException& e) {
      outcome = e.what();
    }
    Fl::remove_timeout(CloseOrWait, &closer);
    EXPECT_EQ(outcome, ending.outcome);
    EXPECT_EQ(closer.seenWhileOpen, std::vector<std::string>{"Printer"});
    EXPECT_EQ(MappedWindows(), std::vector<std::string>{}) << "once Cmds_ShowForm has returned";
    TOLVANE_FN(lib, Cmds_SetIsDebug)(0);
    TOLVANE_FN(lib, CmdsUnInit)();
  }
}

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
