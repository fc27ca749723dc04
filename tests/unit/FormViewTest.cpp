// The form view on the test display: failures inside the modal loop close
// the window and leave ShowModal instead of passing through the toolkit or
// the system's dispatch, and the window is off the screen by then.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "RaisedMessage.h"
#include "TestSupport.h"
#include "WindowDriver.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"
#include "platform/Timer.h"

namespace {

class FormView : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!display.Started()) GTEST_SKIP() << "Xvfb cannot start here";
  }

  // Once ShowModal has returned: window is gone, nothing of it is on the
  // screen, and the host takes input again.
  void ExpectClosed(WindowDriver::Window window) const {
    EXPECT_TRUE(WindowDriver::Gone(window));
    EXPECT_EQ(screen.Captions(), std::vector<std::string>{});
    EXPECT_TRUE(screen.HostTakesInput());
  }

  TestDisplay display;
  WindowDriver screen;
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

}  // namespace

TEST_F(FormView, AFailingClickClosesTheWindowAndIsRaised) {
  OneButtonForm form;
  int clicks = 0;
  form.button.OnClick = [&] {
    ++clicks;
    throw platform::EConvertError(u"click failed");
  };
  WindowDriver::Window window{};
  WindowSteps steps([&] {
    window = screen.Shown();
    if (window == nullptr) return false;
    WindowDriver::Click(window, "Go");
    return true;
  });
  EXPECT_EQ(RaisedMessage<platform::EConvertError>([&] { form.ShowModal(); }), u"click failed");
  EXPECT_FALSE(steps.TimedOut());
  EXPECT_EQ(clicks, 1);
  ExpectClosed(window);
}

TEST_F(FormView, AFailingTimerTickClosesTheWindowAndIsRaised) {
  OneButtonForm form;
  platform::Timer timer;
  timer.SetInterval(20);
  timer.SetOnTimer([] { throw platform::Exception(u"tick failed"); });
  // Notes the window, should it get on the screen before the tick, and
  // closes it should the tick's failure never come.
  WindowDriver::Window window{};
  WindowSteps steps([&] {
    if (window == nullptr) window = screen.Shown();
    return false;
  });
  EXPECT_EQ(RaisedMessage<platform::Exception>([&] { form.ShowModal(); }), u"tick failed");
  EXPECT_FALSE(steps.TimedOut());
  ExpectClosed(window);
}

#if defined(_WIN32)
// A quit message ends the modal loop as it ends every loop, and stays for
// the host's own.
TEST_F(FormView, AQuitMessageClosesTheWindowAndIsLeftForTheHost) {
  OneButtonForm form;
  WindowDriver::Window window{};
  WindowSteps steps([&] {
    window = screen.Shown();
    if (window == nullptr) return false;
    PostQuitMessage(7);
    return true;
  });
  form.ShowModal();
  EXPECT_FALSE(steps.TimedOut());
  ExpectClosed(window);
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
  WindowSteps steps([&] {
    const HWND window = screen.Shown();
    if (window == nullptr) return false;
    before = native::ControlsOf(window);
    RECT frame;
    GetWindowRect(window, &frame);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 50,
                 SWP_NOMOVE | SWP_NOZORDER);
    after = native::ControlsOf(window);
    WindowDriver::CloseAsTheUser(window);
    return true;
  });
  form.ShowModal();
  const auto places = [](const std::vector<native::Control>& controls) {
    std::vector<std::tuple<std::string, int, int, int, int>> seen;
    for (const native::Control& c : controls) seen.emplace_back(c.cls, c.x, c.y, c.width, c.height);
    return seen;
  };
  using Box = std::tuple<std::string, int, int, int, int>;
  EXPECT_EQ(places(before), (std::vector<Box>{{"SysListView32", 0, 0, 300, 160}, {"Button", 10, 165, 80, 25}}));
  EXPECT_EQ(places(after), (std::vector<Box>{{"SysListView32", 0, 0, 400, 210}, {"Button", 10, 215, 80, 25}}));
  EXPECT_EQ(std::make_pair(form.ClientWidth, form.ClientHeight), std::make_pair(400, 250));
}
#endif
