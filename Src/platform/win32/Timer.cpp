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
// Only the windows themselves point into the library, not their class: a
// window still there when the library is unloaded (its last timer was freed
// on another thread, and its thread has not dispatched since) is handed back
// to the system's default procedure, so that the host's loop never calls
// into the unloaded library.
#include "platform/Timer.h"

#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/win32/MessageDispatch.h"
#include "platform/win32/Win32.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // this module, as the linker places it

namespace platform {

namespace {

// wParam: the id of the timer whose system timer is to follow its state.
constexpr UINT kSyncMessage = WM_APP + 1;
constexpr wchar_t kWindowClass[] = L"TolvaneTimerWindow";

struct TimerState {
  DWORD owner = 0;
  HWND window = nullptr;
  uint32_t interval = 1000;
  bool enabled = true;
  // Shared, so that a tick keeps its handler while the timer is changed or
  // freed inside it.
  std::shared_ptr<const std::function<void()>> handler;
};

std::mutex g_lock;
std::map<uint64_t, TimerState> g_timers;  // keyed by a number that grows with every timer
uint64_t g_lastId = 0;
std::map<DWORD, HWND> g_windows;  // each owning thread's window
bool g_classRegistered = false;

// Where the running DispatchThreadMessage of the thread keeps the failure of
// a tick it dispatched, to raise it; nil outside it.  A plain pointer: a
// thread-local object with a destructor would pin the library in the process
// until the thread ends, so that unloading it would not unload it.
thread_local std::exception_ptr* t_failure = nullptr;

HINSTANCE Module() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

bool HasTimersOn(DWORD thread) {
  for (const auto& [id, state] : g_timers) {
    if (state.owner == thread) return true;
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
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_timers.find(id);
    if (it != g_timers.end()) {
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
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_timers.find(id);
    if (it == g_timers.end() || !it->second.enabled) {
      // Freed or disabled since the message was made.
      if (it == g_timers.end()) KillTimer(window, static_cast<UINT_PTR>(id));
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

// Under g_lock: the calling thread's window, made with its first timer.
HWND WindowOfThisThread() {
  const DWORD thread = GetCurrentThreadId();
  auto it = g_windows.find(thread);
  if (it != g_windows.end() && IsWindow(it->second)) return it->second;
  if (!g_classRegistered) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &DefWindowProcW;
    cls.hInstance = Module();
    cls.lpszClassName = kWindowClass;
    g_classRegistered = RegisterClassExW(&cls) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }
  HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Module(), nullptr);
  if (window == nullptr) return nullptr;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  g_windows[thread] = window;
  return window;
}

// What the library made of the system's windowing goes with the module: the
// system keeps a class that a library registered after the library is
// unloaded, and windows until their thread destroys them.
struct WindowsRemover {
  ~WindowsRemover() {
    std::lock_guard<std::mutex> lock(g_lock);
    for (const auto& [thread, window] : g_windows) {
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
    }
    if (g_classRegistered) UnregisterClassW(kWindowClass, Module());
  }
} g_windowsRemover;

// Applies a change of id's state: at once on the owning thread, through the
// window's queue from any other.
void Changed(uint64_t id, DWORD owner, HWND window) {
  if (window == nullptr) return;
  if (owner == GetCurrentThreadId()) {
    Sync(window, id);
  } else {
    PostMessageW(window, kSyncMessage, static_cast<WPARAM>(id), 0);
  }
}

template <class Change>
void Update(uint64_t id, Change change) {
  DWORD owner = 0;
  HWND window = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_timers.find(id);
    if (it == g_timers.end()) return;
    if (!change(it->second)) return;
    owner = it->second.owner;
    window = it->second.window;
  }
  Changed(id, owner, window);
}

}  // namespace

Timer::Timer() {
  HWND window;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    id_ = ++g_lastId;
    TimerState& state = g_timers[id_];
    state.owner = GetCurrentThreadId();
    state.window = window = WindowOfThisThread();
  }
  Changed(id_, GetCurrentThreadId(), window);
}

Timer::~Timer() {
  DWORD owner = 0;
  HWND window = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    auto it = g_timers.find(id_);
    if (it == g_timers.end()) return;
    owner = it->second.owner;
    window = it->second.window;
    g_timers.erase(it);
  }
  Changed(id_, owner, window);
}

void Timer::SetInterval(uint32_t milliseconds) {
  Update(id_, [&](TimerState& state) {
    state.interval = milliseconds;
    return true;
  });
}

uint32_t Timer::Interval() const {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_timers.find(id_);
  return it == g_timers.end() ? 0 : it->second.interval;
}

void Timer::SetOnTimer(std::function<void()> handler) {
  auto shared = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_timers.find(id_);
  if (it != g_timers.end()) it->second.handler = std::move(shared);
}

void Timer::SetEnabled(bool enabled) {
  Update(id_, [&](TimerState& state) {
    const bool wasEnabled = state.enabled;
    state.enabled = enabled;
    // Enabling restarts the interval; disabling an enabled timer stops it.
    return enabled || wasEnabled;
  });
}

bool Timer::Enabled() const {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_timers.find(id_);
  return it != g_timers.end() && it->second.enabled;
}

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
