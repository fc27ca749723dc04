// The form view: a form's state shown in an FLTK window, and the modal loop
// that runs while it is open.  It is a module of its own, loaded with the
// first window the library shows, so that hosts that never show one do not
// load the toolkit and the display libraries with the library.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ForcedUnwind.h"
#include "platform/Form.h"
#include "platform/posix/view/GridView.h"
#include "platform/posix/view/WindowDisplay.h"

namespace platform {

namespace {

// How long the loop waits for window events before it runs the timers.
constexpr double kDispatchSeconds = 0.02;

int PixelsOf(const TFont& font) { return (font.Size * 96 + 36) / 72; }

Fl_Color ColorOf(TColor color) {
  return fl_rgb_color(static_cast<uchar>(color >> 16), static_cast<uchar>(color >> 8),
                      static_cast<uchar>(color));
}

class FormWindow : public Fl_Double_Window {
 public:
  explicit FormWindow(TForm& form)
      : Fl_Double_Window(form.ClientWidth, form.ClientHeight), form_(form), fontSize_(PixelsOf(form.Font)) {
    color(ColorOf(clBtnFace));
    AddControls(form.Controls, 0, 0);
    end();
    if (form.Position == TPosition::poDesktopCenter) {
      position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
    }
  }

  // Shows the state of the form and its controls as it is now.
  void Refresh() {
    copy_label(TextToUtf8(form_.Caption).c_str());
    for (auto& [edit, input] : edits_) input->value(TextToUtf8(edit->Text).c_str());
    for (auto& [button, widget] : buttons_) widget->copy_label(TextToUtf8(button->Caption).c_str());
    for (GridView* grid : grids_) grid->Refresh();
  }

  // The failure of a click handler, once the handler has closed the window.
  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void AddControls(const std::vector<TControl*>& controls, int originX, int originY) {
    for (TControl* c : controls) {
      const int x = originX + c->Left;
      const int y = originY + c->Top;
      if (auto* panel = dynamic_cast<TPanel*>(c)) {
        AddPanel(*panel, x, y);
      } else if (auto* edit = dynamic_cast<TEdit*>(c)) {
        AddEdit(*edit, x, y);
      } else if (auto* button = dynamic_cast<TButton*>(c)) {
        AddButton(*button, x, y);
      } else if (auto* grid = dynamic_cast<TStringGrid*>(c)) {
        auto* view = new GridView(*grid, x, y, fontSize_);
        grids_.push_back(view);
        if (grid->Align == TAlign::alClient) resizable(view);
      }
    }
  }

  void AddPanel(const TPanel& panel, int x, int y) {
    auto* group = new Fl_Group(x, y, panel.Width, panel.Height);
    group->box(panel.Bevel ? FL_THIN_UP_BOX : FL_FLAT_BOX);
    group->color(ColorOf(clBtnFace));
    AddControls(panel.Controls, x, y);
    group->end();
    // When the window grows, the panel's controls keep their place and size.
    group->resizable(nullptr);
  }

  void AddEdit(TEdit& edit, int x, int y) {
    auto* input = new Fl_Input(x, y, edit.Width, edit.Height);
    input->textfont(edit.Italic ? FL_HELVETICA_ITALIC : FL_HELVETICA);
    input->textsize(fontSize_);
    input->color(ColorOf(edit.Color));
    edits_.emplace_back(&edit, input);
  }

  void AddButton(TButton& button, int x, int y) {
    auto* widget = new Fl_Button(x, y, button.Width, button.Height);
    widget->labelsize(fontSize_);
    widget->callback(&FormWindow::Clicked, &button);
    buttons_.emplace_back(&button, widget);
  }

  static void Clicked(Fl_Widget* widget, void* button) {
    static_cast<FormWindow*>(widget->window())->RunClick(*static_cast<TButton*>(button));
  }

  // The handler sees what the user typed, and the window what the handler
  // changed.  A failure must not pass through the toolkit: it closes the
  // window and is raised again by the modal loop.
  void RunClick(const TButton& button) {
    try {
      for (auto& [edit, input] : edits_) edit->Text = Utf8ToText(input->value());
      button.Click();
      Refresh();
    } catch (...) {
      platform::LetForcedUnwindPass();
      failure_ = std::current_exception();
      hide();
    }
  }

  TForm& form_;
  int fontSize_;
  std::vector<std::pair<TEdit*, Fl_Input*>> edits_;
  std::vector<std::pair<const TButton*, Fl_Button*>> buttons_;
  std::vector<GridView*> grids_;
  std::exception_ptr failure_;
};

// Syncs the display when the modal loop is left, either way.  The toolkit
// sends a closed window's last requests only with its next wait, and the
// loop ends without one: the window would stay on the screen, drawn but
// dead, until the next window or the end of the connection.
class SyncOnExit {
 public:
  SyncOnExit() = default;
  ~SyncOnExit() { SyncWindowDisplay(); }
  SyncOnExit(const SyncOnExit&) = delete;
  SyncOnExit& operator=(const SyncOnExit&) = delete;
};

}  // namespace

void ShowFormModal(TForm& form, void (*processMessages)()) {
  OpenWindowDisplay();
  // Made before the window, so that it syncs once the window has gone.
  const SyncOnExit sync;
  FormWindow window(form);
  window.Refresh();
  window.set_modal();
  window.show();
  while (window.shown()) {
    Fl::wait(kDispatchSeconds);
    window.RethrowFailure();
    processMessages();
  }
}

}  // namespace platform

// The module's one entry: TForm::ShowModal of the library calls it, handing
// over the library's own message dispatch, whose timers live in the library.
extern "C" __attribute__((visibility("default"))) void TolvaneView_ShowModal(
    platform::TForm* form, void (*processMessages)()) {
  platform::ShowFormModal(*form, processMessages);
}
