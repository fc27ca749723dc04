// Forms (windows) and form classes.
//
// A form keeps its state in plain members and controls (FormControls.h):
// it is made, filled and driven without a display.  Only ShowModal needs
// one: the form view shows the state in a real window and hands the user's
// clicks back to the form's handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/FormControls.h"
#include "platform/Text.h"

namespace platform {

enum class TPosition { poDesigned, poDesktopCenter };

// Name and size in points; the view shows every form in the platform's sans
// serif face at that size.
struct TFont {
  Text Name = u"Tahoma";
  int32_t Size = 8;
};

class TForm {
 public:
  TForm() = default;
  virtual ~TForm() = default;
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Gives every aligned control, of the form and of its panels, its bounds
  // within its parent: bottom-aligned ones stacked upwards from the bottom in
  // the order of Controls, then the client-aligned one in what is left.
  void AlignControls();

  // Shows the form in a modal window of its own, centred on the desktop when
  // Position says so, and returns when the user has closed it; by then the
  // window is off the screen, also when a failure closed it.  While it is
  // shown, the calling thread's timers tick (ProcessMessages).  Raises
  // Exception "Cannot open display \"<name>\"" when there is no display; a
  // failure of a click handler or of a timer tick closes the window and
  // leaves this function as raised.  Call it on one thread at a time.  The
  // Windows build has no form view yet: there it raises Exception "The
  // diagnostic window is not available in the Windows build of the library"
  // and shows nothing.
  void ShowModal();

  Text Caption;
  int32_t ClientWidth = 0;
  int32_t ClientHeight = 0;
  TPosition Position = TPosition::poDesigned;
  TFont Font;
  // The form's own controls, in creation order; members of the derived form,
  // not owned.
  std::vector<TControl*> Controls;
  // The creation event: runs when CreateForm has made the form.
  std::function<void()> OnCreate;
};

// Makes a form of class F as the platform creates forms: constructed,
// aligned, and then its creation event run.  A failure of the event leaves
// as raised, and the form is freed.
template <class F>
std::unique_ptr<F> CreateForm() {
  auto form = std::make_unique<F>();
  form->AlignControls();
  if (form->OnCreate) form->OnCreate();
  return form;
}

// A registered class whose objects are forms.  Every registered class that
// answers IsFormClass with true is one of these.
class TFormClass : public RegisteredClass {
 public:
  bool IsFormClass() const override { return true; }
  // A new form of the class, without owner, made by CreateForm.
  virtual std::unique_ptr<TForm> Create() const = 0;
};

template <class F>
class TFormClassOf : public TFormClass {
 public:
  std::unique_ptr<TForm> Create() const override { return CreateForm<F>(); }
};

}  // namespace platform
