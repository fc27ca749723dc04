#include "platform/Timer.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct TimerState {
  std::thread::id owner;
  uint32_t interval = 1000;
  bool enabled = true;
  Clock::time_point due;
  // Shared, so that a tick keeps its handler while the timer is changed or
  // freed inside it.
  std::shared_ptr<const std::function<void()>> handler;
};

// The message queues of all threads: every timer with its owning thread,
// keyed by a number that grows with every timer made.
std::mutex g_lock;
std::map<uint64_t, TimerState> g_timers;
uint64_t g_lastId = 0;

void Restart(TimerState& state) {
  state.due = Clock::now() + std::chrono::milliseconds(state.interval);
}

bool IsDue(const TimerState& state, std::thread::id thread, Clock::time_point now) {
  return state.owner == thread && state.enabled && state.interval > 0 && state.handler &&
         state.due <= now;
}

template <class Change>
void Update(uint64_t id, Change change) {
  std::lock_guard<std::mutex> lock(g_lock);
  auto it = g_timers.find(id);
  if (it != g_timers.end()) change(it->second);
}

}  // namespace

Timer::Timer() {
  std::lock_guard<std::mutex> lock(g_lock);
  id_ = ++g_lastId;
  TimerState& state = g_timers[id_];
  state.owner = std::this_thread::get_id();
  Restart(state);
}

Timer::~Timer() {
  std::lock_guard<std::mutex> lock(g_lock);
  g_timers.erase(id_);
}

void Timer::SetInterval(uint32_t milliseconds) {
  Update(id_, [&](TimerState& state) {
    state.interval = milliseconds;
    Restart(state);
  });
}

uint32_t Timer::Interval() const {
  uint32_t interval = 0;
  Update(id_, [&](TimerState& state) { interval = state.interval; });
  return interval;
}

void Timer::SetOnTimer(std::function<void()> handler) {
  auto shared =
      handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
  Update(id_, [&](TimerState& state) { state.handler = std::move(shared); });
}

void Timer::SetEnabled(bool enabled) {
  Update(id_, [&](TimerState& state) {
    state.enabled = enabled;
    if (enabled) Restart(state);
  });
}

bool Timer::Enabled() const {
  bool enabled = false;
  Update(id_, [&](TimerState& state) { enabled = state.enabled; });
  return enabled;
}

void ProcessMessages() {
  const std::thread::id self = std::this_thread::get_id();
  std::vector<uint64_t> due;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    const Clock::time_point now = Clock::now();
    for (const auto& [id, state] : g_timers) {
      if (IsDue(state, self, now)) due.push_back(id);
    }
  }
  for (uint64_t id : due) {
    std::shared_ptr<const std::function<void()>> handler;
    {
      // Looked up again: an earlier tick of this dispatch may have freed,
      // disabled or changed this timer.
      std::lock_guard<std::mutex> lock(g_lock);
      auto it = g_timers.find(id);
      if (it == g_timers.end() || !IsDue(it->second, self, Clock::now())) continue;
      Restart(it->second);
      handler = it->second.handler;
    }
    (*handler)();
  }
}

}  // namespace platform
