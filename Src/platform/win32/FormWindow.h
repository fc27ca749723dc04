// The native window of a form: the form's state shown in a top-level window
// with the system's own controls (edit boxes, buttons, a list view for each
// grid), the user's clicks handed back to the form's handlers, and the
// modal loop that runs while it is open.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "platform/Form.h"
#include "platform/win32/GridView.h"
#include "platform/win32/Win32.h"

namespace platform::win32 {

class FormWindow {
 public:
  // Makes the window, hidden, with its client area the form's size, centred
  // on the desktop when the form's position says so, and its controls at
  // the places the form gives them.  The active top-level window of the
  // calling thread, when there is one, owns it.  Raises Exception "Cannot create the
  // window" (with the system's reason) when the system refuses it.
  explicit FormWindow(TForm& form);
  // Takes the window off the screen if it is still there.
  ~FormWindow();
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  // Shows the window and dispatches the thread's messages, the library's
  // timer ticks among them, until the user closes it; meanwhile the thread's
  // other windows take no input.  A failure of a click handler or of a
  // timer tick closes the window and leaves this function as raised.  A quit
  // message closes it too and is posted again for the caller's own loop.
  void ShowModal();

 private:
  struct Child {
    TControl* control;
    HWND window;
  };

  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void AddControls();
  // Shows the state of the form and its controls as it is now.
  void Refresh();
  // The form's controls follow a new client size.
  void Resize(int width, int height);
  void Clicked(HWND button);
  HBRUSH ColorOf(HWND edit, HDC dc);
  void Paint();
  void Close();

  TForm& form_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT italic_ = nullptr;
  std::vector<Child> children_;  // in the order in which the form lists its controls
  std::vector<std::unique_ptr<GridView>> grids_;
  std::vector<std::pair<COLORREF, HBRUSH>> brushes_;  // the edit boxes' colours
  std::exception_ptr failure_;
  bool closed_ = false;
};

}  // namespace platform::win32
