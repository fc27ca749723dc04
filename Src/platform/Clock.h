// Tick counts and sleeping.
#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the
// platform's tick count.
uint32_t TickCount();

// Waits the given milliseconds; zero or less returns at once.
void Sleep(int32_t milliseconds);

}  // namespace platform
