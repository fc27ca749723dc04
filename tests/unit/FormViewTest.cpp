// The form view on a virtual display: failures inside the modal loop close
// the window and leave ShowModal instead of passing through the toolkit, and
// the window is off the screen by then.
#if defined(_WIN32)
#include <gtest/gtest.h>

// The form view is the POSIX side's; the Windows build has no window view yet.
class FormView : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_SKIP() << "The Windows build has no window view yet"; }
};

TEST_F(FormView, AFailingClickClosesTheWindowAndIsRaised) {}
TEST_F(FormView, AFailingTimerTickClosesTheWindowAndIsRaised) {}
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
