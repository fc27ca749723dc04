#include "platform/ForcedUnwind.h"

#include <cxxabi.h>

namespace platform {

// The one handler of the unwinding's type in the library.  The run time matches the unwinding to a handler of its type without an
// object behind it, so the handler binds its reference to none, which
// UndefinedBehaviorSanitizer would report at every pass: this one handler is
// kept from that check, and every catch-all comes here.
__attribute__((no_sanitize("null"))) void LetForcedUnwindPass() {
  try {
    throw;
  } catch (const abi::__forced_unwind&) {
    throw;
  } catch (...) {
  }
}

}  // namespace platform
