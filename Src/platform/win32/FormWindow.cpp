/*
 * Shows a TForm as a system window, with child windows for its edits, buttons and grids, and runs
 * a modal loop until it closes. The constructor makes the window and its controls; ShowModal
 * copies the form's state into them, disables the thread's other windows and dispatches messages,
 * which find the object through the window's user data. The list of children follows the order of
 * Walk, panels included, and Resize relies on that order. An exception in a message handler is
 * stored, closes the window and is raised again after the loop.
 */
#include "platform/win32/FormWindow.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/win32/MakeWindow.h"
#include "platform/win32/MessageDispatch.h"
#include "platform/win32/WindowClass.h"

namespace platform::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"TolvaneFormWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Dialog control ids of the controls: this plus their place among them.
constexpr int kFirstControlId = 100;

// Calls visit(control, left, top) for each control of the list, the panels'
// controls after their panel, with its place in the form's client area.
template <class Visit>
void Walk(const std::vector<TControl*>& controls, int originX, int originY, Visit& visit) {
  for (TControl* c : controls) {
    // Left and Top count from the enclosing panel: a control at 10, 5 in a panel at 100, 20 is
    // visited at 110, 25.
    const int x = originX + c->Left;
    const int y = originY + c->Top;
    visit(*c, x, y);
    if (auto* panel = dynamic_cast<TPanel*>(c)) Walk(panel->Controls, x, y, visit);
  }
}

COLORREF ColorRef(TColor color) {
  // TColor has red in bits 16 to 23 and blue in the lowest byte, COLORREF the reverse: 0xFF8000
  // becomes 0x0080FF.
  return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

HFONT MakeFont(const TFont& font, bool italic) {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // A negative height asks for the height of the characters without internal leading, as point
  // sizes count: 9 points at 96 dpi give -12.
  return CreateFontW(-MulDiv(font.Size, dpi, 72), 0, 0, 0, FW_NORMAL, italic, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     Wide(font.Name));
}

Text WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int got = GetWindowTextW(window, text.data(), length + 1);
  return FromWide(text.data(), static_cast<size_t>(std::max(got, 0)));
}

void SetText(HWND window, const Text& text) {
  // An unchanged text is left alone, since setting it would put the caret of an edit back to the
  // start.
  if (WindowText(window) != text) SetWindowTextW(window, Wide(text));
}

// The thread's other windows that take input, which a modal window disables
// while it is open and enables again when it closes.
struct OtherWindows {
  HWND modal;
  std::vector<HWND> disabled;

  static BOOL CALLBACK Visit(HWND window, LPARAM self) {
    auto& others = *reinterpret_cast<OtherWindows*>(self);
    // Only windows enabled at this moment are noted, so one that the host had disabled itself
    // stays disabled afterwards.
    if (window != others.modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      others.disabled.push_back(window);
    }
    return TRUE;
  }

  explicit OtherWindows(HWND modalWindow) : modal(modalWindow) {
    EnumThreadWindows(GetCurrentThreadId(), &Visit, reinterpret_cast<LPARAM>(this));
  }
  ~OtherWindows() { EnableAgain(); }
  OtherWindows(const OtherWindows&) = delete;
  OtherWindows& operator=(const OtherWindows&) = delete;

  void EnableAgain() {
    // The exchange empties the list, so the destructor's call does nothing after the one in
    // ShowModal. A window destroyed in the meantime is skipped.
    for (HWND window : std::exchange(disabled, {})) {
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
  }
};

// The host's window that the user works in, the active top-level window of
// the calling thread, or nil.  A modal window that it owns stays in front of
// it and has no taskbar button of its own.
HWND HostWindow() {
  HWND active = GetActiveWindow();
  if (active == nullptr) return nullptr;
  active = GetAncestor(active, GA_ROOT);
  return active != nullptr && GetWindowThreadProcessId(active, nullptr) == GetCurrentThreadId() ? active : nullptr;
}

}  // namespace

FormWindow::FormWindow(TForm& form) : form_(form) {
  static WindowClass cls(kWindowClass, CS_HREDRAW | CS_VREDRAW,
                         LoadCursorW(nullptr, reinterpret_cast<const wchar_t*>(IDC_ARROW)),
                         reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
  // The form's size is that of the client area. The call below grows the box by frame and caption,
  // which makes left and top negative, so the outer size is a difference.
  RECT outer{0, 0, form.ClientWidth, form.ClientHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (form.Position == TPosition::poDesktopCenter) {
    // The virtual screen spans all monitors and may begin below zero: from -1920, 3840 wide, a
    // window of 800 gets x = -1920 + 1520 = -400.
    x = GetSystemMetrics(SM_XVIRTUALSCREEN) + (GetSystemMetrics(SM_CXVIRTUALSCREEN) - width) / 2;
    y = GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - height) / 2;
  }
  window_ = cls.Make(&WindowProc, 0, Wide(form.Caption), kStyle, x, y, width, height, HostWindow());
  // Messages that come before this find no object and get the default handling.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  try {
    font_ = MakeFont(form.Font, false);
    italic_ = MakeFont(form.Font, true);
    AddControls();
  } catch (...) {
    // No destructor runs for an object whose constructor throws, so what was made so far is
    // released here.
    Close();
    throw;
  }
}

FormWindow::~FormWindow() { Close(); }

// The window goes first, because its controls use the fonts and brushes until they are destroyed.
// WM_NCDESTROY clears window_, and each handle or list is emptied as it is freed, so a second call
// finds nothing left to do.
void FormWindow::Close() {
  if (window_ != nullptr) DestroyWindow(window_);
  grids_.clear();
  for (const auto& [color, brush] : std::exchange(brushes_, {})) DeleteObject(brush);
  if (font_ != nullptr) DeleteObject(std::exchange(font_, nullptr));
  if (italic_ != nullptr) DeleteObject(std::exchange(italic_, nullptr));
}

void FormWindow::AddControls() {
  auto add = [this](TControl& c, int x, int y) {
    // The id counts panels too: the third control visited gets 100 + 2 = 102.
    const int id = kFirstControlId + static_cast<int>(children_.size());
    HWND child = nullptr;
    if (auto* edit = dynamic_cast<TEdit*>(&c)) {
      child = MakeWindow(WS_EX_CLIENTEDGE, L"EDIT", Wide(edit->Text), WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                         x, y, c.Width, c.Height, window_, id);
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(edit->Italic ? italic_ : font_), FALSE);
    } else if (auto* button = dynamic_cast<TButton*>(&c)) {
      child = MakeWindow(0, L"BUTTON", Wide(button->Caption), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, x,
                         y, c.Width, c.Height, window_, id);
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    } else if (auto* grid = dynamic_cast<TStringGrid*>(&c)) {
      grids_.push_back(std::make_unique<GridView>(*grid, window_, x, y, font_, id));
      child = grids_.back()->Window();
    }
    // A panel is no window of its own: its controls sit in the form's.
    children_.push_back(Child{&c, child});
  };
  Walk(form_.Controls, 0, 0, add);
}

void FormWindow::Refresh() {
  SetText(window_, form_.Caption);
  for (const Child& child : children_) {
    if (auto* edit = dynamic_cast<TEdit*>(child.control)) SetText(child.window, edit->Text);
    if (auto* button = dynamic_cast<TButton*>(child.control)) SetText(child.window, button->Caption);
  }
  for (const auto& grid : grids_) grid->Refresh();
}

void FormWindow::Resize(int width, int height) {
  form_.ClientWidth = width;
  form_.ClientHeight = height;
  form_.AlignControls();
  size_t at = 0;
  auto move = [&](TControl& c, int x, int y) {
    // The same walk filled children_, so the nth control visited owns the nth entry. A panel uses
    // up its entry without moving anything; otherwise every control after it would get its
    // neighbour's window.
    const Child& child = children_.at(at++);
    if (child.window != nullptr) MoveWindow(child.window, x, y, c.Width, c.Height, TRUE);
  };
  if (children_.empty()) return;  // the controls are not made yet
  Walk(form_.Controls, 0, 0, move);
  InvalidateRect(window_, nullptr, TRUE);
}

// The handler sees what the user typed, and the window what the handler
// changed.
void FormWindow::Clicked(HWND from) {
  const auto clicked = std::find_if(children_.begin(), children_.end(),
                                    [from](const Child& child) { return child.window == from; });
  auto* button = clicked != children_.end() ? dynamic_cast<TButton*>(clicked->control) : nullptr;
  if (button == nullptr) return;
  for (const Child& child : children_) {
    if (auto* edit = dynamic_cast<TEdit*>(child.control)) edit->Text = WindowText(child.window);
  }
  button->Click();
  Refresh();
}

// Answers the system when an edit is about to be drawn: the background colour goes behind the
// letters, the brush fills the rest. The system does not free the brush, so one per colour is kept
// until Close. Null, for a window that is not one of the edits, leads to the default handling.
HBRUSH FormWindow::ColorOf(HWND from, HDC dc) {
  for (const Child& child : children_) {
    auto* edit = dynamic_cast<TEdit*>(child.control);
    if (edit == nullptr || child.window != from) continue;
    const COLORREF color = ColorRef(edit->Color);
    SetBkColor(dc, color);
    for (const auto& [known, brush] : brushes_) {
      if (known == color) return brush;
    }
    brushes_.emplace_back(color, CreateSolidBrush(color));
    return brushes_.back().second;
  }
  return nullptr;
}

void FormWindow::Paint() {
  PAINTSTRUCT paint;
  // Needed even with no bevel to draw: BeginPaint marks the window as valid, and without it
  // WM_PAINT would come again and again.
  HDC dc = BeginPaint(window_, &paint);
  auto bevel = [dc](TControl& c, int x, int y) {
    auto* panel = dynamic_cast<TPanel*>(&c);
    if (panel == nullptr || !panel->Bevel) return;
    RECT edge{x, y, x + c.Width, y + c.Height};
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  };
  Walk(form_.Controls, 0, 0, bevel);
  EndPaint(window_, &paint);
}

LRESULT CALLBACK FormWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // The last message a window gets. The object may outlive its window, so the link is cut both
  // ways and Close does not destroy it twice.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->closed_ = true;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  // A failure must not pass through the system's dispatch: it closes the
  // window and is raised again by the modal loop.
  try {
    return self->Handle(message, wParam, lParam);
  } catch (...) {
    // The first failure is kept: DestroyWindow sends more messages through here, and a failure in
    // one of those must not hide the cause.
    if (!self->failure_) self->failure_ = std::current_exception();
    DestroyWindow(window);
    return 0;
  }
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // BN_CLICKED is 0, as is the high word of a menu command; the control's handle in lParam
      // tells them apart.
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0) Clicked(reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      LRESULT result = 0;
      for (const auto& grid : grids_) {
        if (grid->Sent(header.hwndFrom) && grid->Notify(header, result)) return result;
      }
      break;
    }
    // A disabled or read-only edit asks with WM_CTLCOLORSTATIC, so both messages lead to the
    // edit's own colour.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH brush = ColorOf(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
        return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_SIZE:
      // A minimized window reports a size of 0 by 0, which would otherwise become the form's size
      // and squeeze its layout.
      if (wParam != SIZE_MINIMIZED) Resize(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DESTROY:
      closed_ = true;
      return 0;
    default:
      break;
  }
  // For WM_CLOSE the default handling destroys the window, and WM_DESTROY then ends the modal
  // loop.
  return DefWindowProcW(window_, message, wParam, lParam);
}

void FormWindow::ShowModal() {
  Refresh();
  OtherWindows others(window_);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  if (HWND first = GetNextDlgTabItem(window_, nullptr, FALSE)) SetFocus(first);
  bool quit = false;
  WPARAM quitCode = 0;
  while (!closed_ && !failure_) {
    MSG message;
    // Without a window filter, so that the thread's other windows still get their paint and timer
    // messages. The result is 0 for WM_QUIT and -1 for an error; both end the loop.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      quitCode = message.wParam;
      break;
    }
    DispatchThreadMessage(message, window_);
  }
  // Enabled again first, so that the system gives the focus back to them.
  others.EnableAgain();
  Close();
  // This loop took the quit message out of the queue, so it is posted again for the host's own
  // loop. That has to come before the rethrow, which leaves the function.
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace platform::win32
