// The clock of the fuzz targets, in place of the platform's: the waits of
// the thread that runs the inputs return at once, so that an input costs
// what its parsing costs and not the printer's fixed pauses (100 ms before
// the package size is read, say).  Every other thread of the library waits
// as it would, so the supervisor still paces itself.
#include <chrono>
#include <thread>

#include "platform/Clock.h"

namespace {

// libFuzzer runs every input on the thread that loads the program.
const std::thread::id kInputThread = std::this_thread::get_id();

}  // namespace

namespace platform {

uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Sleep(int32_t milliseconds) {
  if (milliseconds <= 0 || std::this_thread::get_id() == kInputThread) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
