// Timers as entries of the message queues that ProcessMessages serves: a
// timer is due once its interval has elapsed since it was last restarted.
#include "platform/Timer.h"

#include <chrono>
#include <thread>
#include <vector>

#include "platform/TimerBook.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

namespace timers {

struct Side {
  std::thread::id owner;
  Clock::time_point due;  // under Lock()
};

}  // namespace timers

namespace {

void Restart(timers::State& state) { state.side->due = Clock::now() + std::chrono::milliseconds(state.interval); }

bool IsDue(const timers::State& state, std::thread::id thread, Clock::time_point now) {
  return state.side->owner == thread && state.enabled && state.interval > 0 && state.handler &&
         state.side->due <= now;
}

}  // namespace

namespace timers {

std::shared_ptr<Side> MakeSide() {
  auto side = std::make_shared<Side>();
  side->owner = std::this_thread::get_id();
  return side;  // due from Follow, which comes next
}

void Follow(uint64_t id, const std::shared_ptr<Side>&) {
  std::lock_guard<std::mutex> lock(Lock());
  auto it = States().find(id);
  if (it != States().end()) Restart(it->second);
}

}  // namespace timers

void ProcessMessages() {
  const std::thread::id self = std::this_thread::get_id();
  std::vector<uint64_t> due;
  {
    std::lock_guard<std::mutex> lock(timers::Lock());
    const Clock::time_point now = Clock::now();
    for (const auto& [id, state] : timers::States()) {
      if (IsDue(state, self, now)) due.push_back(id);
    }
  }
  for (uint64_t id : due) {
    std::shared_ptr<const std::function<void()>> handler;
    {
      // Looked up again: an earlier tick of this dispatch may have freed,
      // disabled or changed this timer.
      std::lock_guard<std::mutex> lock(timers::Lock());
      auto it = timers::States().find(id);
      if (it == timers::States().end() || !IsDue(it->second, self, Clock::now())) continue;
      Restart(it->second);
      handler = it->second.handler;
    }
    (*handler)();
  }
}

}  // namespace platform
