// Cmds_ShowForm as a host sees it: window names that are not registered, no
// display, and the window itself on a virtual display, closed by the test.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Table.H>
#include <FL/Fl_Window.H>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "HostFixture.h"
#include "XvfbServer.h"

// Last: Xlib's macros would reach into the headers above.
#include <FL/x.H>

namespace {

// DISPLAY unset for the life of the object.
class NoDisplay {
 public:
  NoDisplay() {
    if (const char* old = getenv("DISPLAY")) old_ = old, hadOld_ = true;
    unsetenv("DISPLAY");
  }
  ~NoDisplay() {
    if (hadOld_) setenv("DISPLAY", old_.c_str(), 1);
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

class DiagnosticWindow : public HostTest {
 protected:
  TolvaneBool ShowForm(const std::string& name) {
    const std::u16string text = U(name);
    return TOLVANE_FN(lib, Cmds_ShowForm)(text.c_str());
  }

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
};

// The same on a virtual display.  This process links the toolkit, which
// keeps its display connection for the life of the process and cannot open
// another one: one display serves every test of the process and stops only
// at its end.
class DiagnosticWindowOnDisplay : public DiagnosticWindow {
 protected:
  void SetUp() override {
    static XvfbServer xvfb;
    if (!xvfb.Started()) GTEST_SKIP() << "Xvfb cannot start here";
    display.emplace("DISPLAY", xvfb.Display());
  }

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
  setenv("DISPLAY", ":65000", 1);
  EXPECT_EQ(CmnMessageOf([&] { ShowForm("UltPrinter"); }),
            "CmnException:ERRNO:20200727_180001,Msg:Cannot open display \":65000\"");
  TOLVANE_FN(lib, CmdsUnInit)();
}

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
};

// Closes the window once the marker has been renamed, or after 15 seconds.
void CloseWhenRenamed(void* data) {
  auto& watch = *static_cast<MarkerWatch*>(data);
  watch.renamedWhileOpen = Exists(watch.renamed);
  if (!watch.renamedWhileOpen && ++watch.ticks < 300) {
    Fl::repeat_timeout(0.05, CloseWhenRenamed, data);
    return;
  }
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

// A host that does not link the toolkit does not get it with the library,
// only with the first window, and loses it again at unload, and with it the
// display connection: no descriptor stays open.
TEST_F(DiagnosticWindowOnDisplay, AHostWithoutTheToolkitKeepsNothingOpenAfterUnload) {
  FILE* probe = popen(TOLVANE_WINDOW_PROBE_PATH, "r");
  ASSERT_NE(probe, nullptr);
  char line[256] = {};
  const bool read = fgets(line, sizeof line, probe) != nullptr;
  EXPECT_EQ(pclose(probe), 0);
  ASSERT_TRUE(read);
  int shown = -1, before = -1, after = -2, toolkitLoaded = -1, toolkitWithLibrary = -1;
  ASSERT_EQ(sscanf(line, "shown=%d fds-before=%d fds-after=%d toolkit-loaded=%d toolkit-with-library=%d", &shown,
                   &before, &after, &toolkitLoaded, &toolkitWithLibrary),
            5)
      << line;
  EXPECT_EQ(toolkitWithLibrary, 0) << "loading the library must not load the window toolkit";
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(after, before);
  EXPECT_EQ(toolkitLoaded, 0);
}
