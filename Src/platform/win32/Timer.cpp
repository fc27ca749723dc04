// Timers as the system's window timers.  Each thread that makes a timer gets
// a message-only window of the library's; its timers are system timers of
// that window, so their WM_TIMER messages reach the library through whatever
// loop dispatches the thread's messages: the host's own, or ProcessMessages.
//
// The system timers of a window can only be set and killed on the window's
// thread.  A timer changed or freed on another thread posts a message to the
// window instead, and the owning thread brings its system timer in line when
// it dispatches that message, which is also the only time it could tick.
//
// The windows are of a WindowClass: one still there when the library is
// unloaded (its last timer was freed on another thread, and its thread has
// not dispatched since) is handed back to the system's default procedure, so
// that the host's loop never calls into the unloaded library.
#include "platform/Timer.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/TimerBook.h"
#include "platform/win32/MessageDispatch.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/Win32.h"

namespace platform {

namespace timers {

struct Side {
  DWORD owner = 0;
  HWND window = nullptr;  // nil when the system gave none: the timer never ticks
};

}  // namespace timers

namespace {

// wParam: the id of the timer whose system timer is to follow its state.
constexpr UINT kSyncMessage = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"TolvaneTimerWindow";

std::map<DWORD, HWND> g_windows;  // each owning thread's window, under timers::Lock()

// Where the running DispatchThreadMessage of the thread keeps the failure of
// a tick it dispatched, to raise it; nil outside it.  A plain pointer: a
// thread-local object with a destructor would pin the library in the process
// until the thread ends, so that unloading it would not unload it.
thread_local std::exception_ptr* t_failure = nullptr;

bool HasTimersOn(DWORD thread) {
  for (const auto& [id, state] : timers::States()) {
    if (state.side->owner == thread) return true;
  }
  return false;
}

// On the owning thread: sets, restarts or kills the system timer of id as its
// state says, and closes the thread's window once it has no timers left.
void Sync(HWND window, uint64_t id) {
  const auto timerId = static_cast<UINT_PTR>(id);
  bool run = false;
  UINT interval = 0;
  bool lastOne = false;
  {
    std::lock_guard<std::mutex> lock(timers::Lock());
    auto it = timers::States().find(id);
    if (it != timers::States().end()) {
      run = it->second.enabled && it->second.interval > 0;
      interval = it->second.interval;
    } else if (!HasTimersOn(GetCurrentThreadId())) {
      g_windows.erase(GetCurrentThreadId());
      lastOne = true;
    }
  }
  if (run) {
    SetTimer(window, timerId, interval, nullptr);  // a set timer restarts its interval
  } else {
    KillTimer(window, timerId);
  }
  if (lastOne) DestroyWindow(window);
}

void Tick(HWND window, uint64_t id) {
  std::shared_ptr<const std::function<void()>> handler;
  {
    std::lock_guard<std::mutex> lock(timers::Lock());
    auto it = timers::States().find(id);
    if (it == timers::States().end() || !it->second.enabled) {
      // Freed or disabled since the message was made.
      if (it == timers::States().end()) KillTimer(window, static_cast<UINT_PTR>(id));
      return;
    }
    handler = it->second.handler;
  }
  if (!handler) return;
  try {
    (*handler)();
  } catch (...) {
    // A failure must not unwind through the system's dispatch.  The host's
    // own loop has nobody to hand it to.
    if (t_failure != nullptr && !*t_failure) *t_failure = std::current_exception();
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      Tick(window, wParam);
      return 0;
    case kSyncMessage:
      Sync(window, wParam);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

// Under timers::Lock(): the calling thread's window, made with its first
// timer; nil when the system gives none.
HWND WindowOfThisThread() {
  const DWORD thread = GetCurrentThreadId();
  auto it = g_windows.find(thread);
  if (it != g_windows.end() && IsWindow(it->second)) return it->second;
  try {
    static win32::WindowClass cls(kWindowClass);
    HWND window = cls.Make(&WindowProc, 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
    g_windows[thread] = window;
    return window;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace

namespace timers {

std::shared_ptr<Side> MakeSide() {
  auto side = std::make_shared<Side>();
  side->owner = GetCurrentThreadId();
  side->window = WindowOfThisThread();
  return side;
}

// At once on the owning thread, through the window's queue from any other.
void Follow(uint64_t id, const std::shared_ptr<Side>& side) {
  if (side->window == nullptr) return;
  if (side->owner == GetCurrentThreadId()) {
    Sync(side->window, id);
  } else {
    PostMessageW(side->window, kSyncMessage, static_cast<WPARAM>(id), 0);
  }
}

}  // namespace timers

namespace win32 {

void DispatchThreadMessage(const MSG& message, HWND dialog) {
  std::exception_ptr failure;
  struct Dispatching {
    explicit Dispatching(std::exception_ptr* slot) : outer(std::exchange(t_failure, slot)) {}
    ~Dispatching() { t_failure = outer; }
    std::exception_ptr* outer;
  } dispatching(&failure);
  MSG copy = message;
  if (dialog == nullptr || !IsDialogMessageW(dialog, &copy)) {
    TranslateMessage(&copy);
    DispatchMessageW(&copy);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace win32

void ProcessMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The host's loop is to see it.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    win32::DispatchThreadMessage(message);
  }
}

}  // namespace platform
