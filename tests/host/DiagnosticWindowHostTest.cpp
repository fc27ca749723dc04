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
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostFixture.h"
#if !defined(_WIN32)
#include "DisplayClient.h"
#include "XvfbServer.h"

// Last: Xlib's macros would reach into the headers above.
#include <FL/x.H>
#endif

namespace {

// The Windows build shows no window yet; Cmds_ShowForm raises this through
// its guard.
constexpr char kNoWindowOnWindows[] = "The diagnostic window is not available in the Windows build of the library";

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

TEST_F(DiagnosticWindow, WithoutADisplayTheWindowFailsThroughTheGuard) {
#if defined(_WIN32)
  GTEST_SKIP() << "Windows has no display to miss; see WindowsShowsNoWindowYetAndSaysSoThroughTheGuard";
#else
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
#endif
}

#if defined(_WIN32)
TEST_F(DiagnosticWindow, WindowsShowsNoWindowYetAndSaysSoThroughTheGuard) {
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  EXPECT_EQ(CmnMessageOf([&] { ShowForm("UltPrinter"); }),
            std::string("CmnException:ERRNO:20200727_180001,Msg:") + kNoWindowOnWindows);
  EXPECT_EQ(ShowForm("Printer"), 0) << "an unknown name still answers false";
  TOLVANE_FN(lib, CmdsUnInit)();
}

// The window's display tests wait for the Windows window view.
class DiagnosticWindowOnDisplay : public DiagnosticWindow {
 protected:
  void SetUp() override { GTEST_SKIP() << kNoWindowOnWindows; }
};

TEST_F(DiagnosticWindowOnDisplay, ShowsThePrinterListModallyAndReturnsTrueOnceClosed) {}
TEST_F(DiagnosticWindowOnDisplay, TheLibraryTimerTicksWhileTheWindowIsOpen) {}
TEST_F(DiagnosticWindowOnDisplay, AFreshLoadShowsItsOwnStateThroughTheViewThatStayed) {}
TEST_F(DiagnosticWindowOnDisplay, TheWindowLeavesTheScreenBeforeShowFormReturns) {}
TEST_F(DiagnosticWindowOnDisplay, AHostThatLoadsTheLibraryForEachJobKeepsOneCopyOfTheToolkit) {}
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
