/*
 * Wraps a Windows critical section. The owning thread may enter again, and must leave as often as
 * it entered before another thread gets in.
 */
#include "platform/CriticalSection.h"

#include "platform/win32/Win32.h"

namespace platform {

// Not copyable: the system requires a critical section to stay at the address where it was
// initialized.
struct CriticalSection::Native {
  Native() { InitializeCriticalSection(&section); }
  ~Native() { DeleteCriticalSection(&section); }
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  CRITICAL_SECTION section;
};

CriticalSection::CriticalSection() : native_(std::make_unique<Native>()) {}

CriticalSection::~CriticalSection() = default;

void CriticalSection::Enter() { EnterCriticalSection(&native_->section); }

void CriticalSection::Leave() { LeaveCriticalSection(&native_->section); }

}  // namespace platform
