#include "platform/Thread.h"

#include <mutex>
#include <system_error>

#include "platform/win32/Win32.h"

namespace platform {

// The system thread is made suspended with the object and resumed by Start.
// A thread never started is resumed by the destructor with cancelled set, so
// that it ends without running the body.
struct Thread::Native {
  static DWORD WINAPI Main(void* parameter) {
    auto* thread = static_cast<Thread*>(parameter);
    if (!thread->native_->cancelled) thread->Run();
    return 0;
  }

  std::mutex control;  // guards started
  HANDLE thread = nullptr;
  DWORD createError = 0;
  bool started = false;
  bool cancelled = false;
};

Thread::Thread() : handle_(std::make_shared<Waitable>()), native_(std::make_unique<Native>()) {
  DWORD id = 0;
  native_->thread = CreateThread(nullptr, 0, &Native::Main, this, CREATE_SUSPENDED, &id);
  if (native_->thread == nullptr) native_->createError = GetLastError();
}

Thread::~Thread() {
  if (native_->thread == nullptr) return;
  bool started;
  {
    std::lock_guard<std::mutex> lock(native_->control);
    started = native_->started;
    if (!started) native_->cancelled = true;
  }
  if (started) {
    Terminate();
  } else {
    ResumeThread(native_->thread);
  }
  WaitForSingleObject(native_->thread, INFINITE);
  CloseHandle(native_->thread);
}

void Thread::Start() {
  std::lock_guard<std::mutex> lock(native_->control);
  if (native_->started) return;
  if (native_->thread == nullptr) {
    throw std::system_error(static_cast<int>(native_->createError), std::system_category(), "CreateThread");
  }
  if (ResumeThread(native_->thread) == static_cast<DWORD>(-1)) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "ResumeThread");
  }
  native_->started = true;
}

void Thread::WaitFor() {
  {
    std::lock_guard<std::mutex> lock(native_->control);
    if (!native_->started) return;
  }
  WaitForSingleObject(native_->thread, INFINITE);
}

}  // namespace platform
