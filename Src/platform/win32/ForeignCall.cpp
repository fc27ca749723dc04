#include "platform/ForeignCall.h"

namespace platform {

// Placeholder until the structured-exception frame lands: calls only.
void CallForeign(void (*call)(void* context), void* context) { call(context); }

}  // namespace platform
