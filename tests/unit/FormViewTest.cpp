// The form view on a virtual display: failures inside the modal loop close
// the window and leave ShowModal instead of passing through the toolkit, and
// the window is off the screen by then.
#if defined(_WIN32)
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "NativeWindows.h"
#include "RaisedMessage.h"
#include "TestSupport.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace {

// The native window on the display that DISPLAY names (the test run's Xvfb).
class FormView : public ::testing::Test {};

class OneButtonForm : public platform::TForm {
 public:
  OneButtonForm() {
    ClientWidth = 200;
    ClientHeight = 100;
    Controls = {&button};
    button.SetBounds(10, 10, 80, 25);
    button.Caption = u"Go";
  }
  platform::TButton button;
};

// Clicks the button of the one window that is open.
bool ClickTheButton() {
  const std::vector<HWND> shown = native::ThreadWindows();
  if (shown.size() != 1) return false;
  native::Click(native::FirstControl(shown[0], "Button"));
  return true;
}

}  // namespace

TEST_F(FormView, AFailingClickClosesTheWindowAndIsRaised) {
  OneButtonForm form;
  int clicks = 0;
  form.button.OnClick = [&] {
    ++clicks;
    throw platform::EConvertError(u"click failed");
  };
  native::Steps steps(&ClickTheButton);
  EXPECT_EQ(RaisedMessage<platform::EConvertError>([&] { form.ShowModal(); }), u"click failed");
  EXPECT_FALSE(steps.TimedOut());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(native::ThreadWindows(), std::vector<HWND>{});
}

TEST_F(FormView, AFailingTimerTickClosesTheWindowAndIsRaised) {
  OneButtonForm form;
  platform::Timer timer;
  timer.SetInterval(20);
  timer.SetOnTimer([] { throw platform::Exception(u"tick failed"); });
  EXPECT_EQ(RaisedMessage<platform::Exception>([&] { form.ShowModal(); }), u"tick failed");
  EXPECT_EQ(native::ThreadWindows(), std::vector<HWND>{});
}

// A quit message ends the modal loop as it ends every loop, and stays for
// the host's own.
TEST_F(FormView, AQuitMessageClosesTheWindowAndIsLeftForTheHost) {
  OneButtonForm form;
  native::Steps steps([] {
    if (native::ThreadWindows().size() != 1) return false;
    PostQuitMessage(7);
    return true;
  });
  form.ShowModal();
  EXPECT_FALSE(steps.TimedOut());
  EXPECT_EQ(native::ThreadWindows(), std::vector<HWND>{});
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

// The form follows the window's size: the grid takes what the bottom-aligned
// controls leave.
TEST_F(FormView, ResizingTheWindowAlignsTheFormsControls) {
  platform::TForm form;
  form.ClientWidth = 300;
  form.ClientHeight = 200;
  platform::TStringGrid grid;
  grid.Align = platform::TAlign::alClient;
  platform::TPanel panel;
  panel.Align = platform::TAlign::alBottom;
  panel.Height = 40;
  platform::TButton button;
  button.SetBounds(10, 5, 80, 25);
  panel.Controls = {&button};
  form.Controls = {&grid, &panel};
  form.AlignControls();
  std::vector<native::Control> before, after;
  native::Steps steps([&] {
    const std::vector<HWND> shown = native::ThreadWindows();
    if (shown.size() != 1) return false;
    before = native::ControlsOf(shown[0]);
    RECT frame;
    GetWindowRect(shown[0], &frame);
    SetWindowPos(shown[0], nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    after = native::ControlsOf(shown[0]);
    native::CloseBox(shown[0]);
    return true;
  });
  form.ShowModal();
  const auto places = [](const std::vector<native::Control>& controls) {
    std::vector<std::tuple<std::string, int, int, int, int>> seen;
    for (const native::Control& c : controls) seen.emplace_back(c.cls, c.x, c.y, c.width, c.height);
    return seen;
  };
  using Place = std::tuple<std::string, int, int, int, int>;
  EXPECT_EQ(places(before), (std::vector<Place>{{"SysListView32", 0, 0, 300, 160}, {"Button", 10, 165, 80, 25}}));
  EXPECT_EQ(places(after), (std::vector<Place>{{"SysListView32", 0, 0, 400, 210}, {"Button", 10, 215, 80, 25}}));
  EXPECT_EQ(std::make_pair(form.ClientWidth, form.ClientHeight), std::make_pair(400, 250));
}
#else
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DisplayClient.h"
#include "RaisedMessage.h"
#include "TestSupport.h"
#include "XvfbServer.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace {

// One display for the process: the toolkit keeps its connection open until
// the process ends and cannot open another one.
XvfbServer& Display() {
  static XvfbServer server;
  return server;
}

class FormView : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Display().Started()) GTEST_SKIP() << "Xvfb cannot start here";
    setenv("DISPLAY", Display().Display().c_str(), 1);
    Fl::add_timeout(10, GiveUp);
  }
  void TearDown() override { Fl::remove_timeout(GiveUp); }

  // What another client of the display sees mapped there now.  The toolkit
  // keeps its connection, so a window that is gone only in requests the
  // connection has not sent yet is still seen.
  static std::vector<std::string> MappedWindows() { return MappedWindowNames(Display().Display()); }

  // Ends a test whose failure never came.
  static void GiveUp(void*) {
    while (Fl::first_window() != nullptr) Fl::first_window()->hide();
  }
};

class OneButtonForm : public platform::TForm {
 public:
  OneButtonForm() {
    ClientWidth = 200;
    ClientHeight = 100;
    Controls = {&button};
    button.SetBounds(10, 10, 80, 25);
    button.Caption = u"Go";
  }
  platform::TButton button;
};

void ClickTheButton(void*) {
  Fl_Window* window = Fl::first_window();
  if (window == nullptr || !window->shown()) {
    Fl::repeat_timeout(0.05, ClickTheButton);
    return;
  }
  for (int i = 0; i < window->children(); ++i) {
    if (dynamic_cast<Fl_Button*>(window->child(i)) != nullptr) window->child(i)->do_callback();
  }
}

}  // namespace

TEST_F(FormView, AFailingClickClosesTheWindowAndIsRaised) {
  OneButtonForm form;
  int clicks = 0;
  form.button.OnClick = [&] {
    ++clicks;
    throw platform::EConvertError(u"click failed");
  };
  Fl::add_timeout(0.05, ClickTheButton);
  EXPECT_EQ(RaisedMessage<platform::EConvertError>([&] { form.ShowModal(); }), u"click failed");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Fl::first_window(), nullptr);
  EXPECT_EQ(MappedWindows(), std::vector<std::string>{});
}

TEST_F(FormView, AFailingTimerTickClosesTheWindowAndIsRaised) {
  OneButtonForm form;
  platform::Timer timer;
  timer.SetInterval(20);
  timer.SetOnTimer([] { throw platform::Exception(u"tick failed"); });
  EXPECT_EQ(RaisedMessage<platform::Exception>([&] { form.ShowModal(); }), u"tick failed");
  EXPECT_EQ(Fl::first_window(), nullptr);
  EXPECT_EQ(MappedWindows(), std::vector<std::string>{});
}
#endif
