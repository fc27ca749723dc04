#include "platform/CriticalSection.h"

namespace platform {

void CriticalSection::Enter() { mutex_.lock(); }

void CriticalSection::Leave() { mutex_.unlock(); }

}  // namespace platform
