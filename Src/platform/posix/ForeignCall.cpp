#include "platform/ForeignCall.h"

namespace platform {

// POSIX hosts fail only by C++ exceptions, which pass as they are.
void CallForeign(void (*call)(void* context), void* context) { call(context); }

}  // namespace platform
