/*
 * A lock over a recursive mutex: the owning thread may enter again, and must leave as often as it
 * entered.
 */
#include "platform/CriticalSection.h"

#include <mutex>

namespace platform {

struct CriticalSection::Native {
  std::recursive_mutex mutex;
};

CriticalSection::CriticalSection() : native_(std::make_unique<Native>()) {}

CriticalSection::~CriticalSection() = default;

void CriticalSection::Enter() { native_->mutex.lock(); }

void CriticalSection::Leave() { native_->mutex.unlock(); }

}  // namespace platform
