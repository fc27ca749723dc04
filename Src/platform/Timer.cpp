// What every side's timer shares: the timers' states and what the members of
// Timer do to them.  Each side's Timer.cpp makes the system follow them.
#include "platform/Timer.h"

#include <utility>

#include "platform/TimerBook.h"

namespace platform {

namespace {

std::mutex g_lock;
std::map<uint64_t, timers::State> g_states;
uint64_t g_lastId = 0;  // under g_lock

}  // namespace

namespace timers {

std::mutex& Lock() { return g_lock; }
std::map<uint64_t, State>& States() { return g_states; }

}  // namespace timers

namespace {

// Applies change to the state of id under the lock; a change that returns
// true is then followed by the system.
template <class Change>
void Update(uint64_t id, Change change) {
  std::shared_ptr<timers::Side> side;
  {
    std::lock_guard<std::mutex> lock(timers::Lock());
    auto it = timers::States().find(id);
    if (it == timers::States().end() || !change(it->second)) return;
    side = it->second.side;
  }
  timers::Follow(id, side);
}

// Reads the state of id under the lock; what read gives, or fallback for a
// timer that is gone.
template <class Reader, class Result>
Result Read(uint64_t id, Reader read, Result fallback) {
  std::lock_guard<std::mutex> lock(timers::Lock());
  auto it = timers::States().find(id);
  return it == timers::States().end() ? fallback : read(it->second);
}

}  // namespace

Timer::Timer() {
  std::shared_ptr<timers::Side> side;
  {
    std::lock_guard<std::mutex> lock(timers::Lock());
    side = timers::MakeSide();
    id_ = ++g_lastId;
    timers::States()[id_].side = side;
  }
  timers::Follow(id_, side);
}

Timer::~Timer() {
  std::shared_ptr<timers::Side> side;
  {
    std::lock_guard<std::mutex> lock(timers::Lock());
    auto it = timers::States().find(id_);
    if (it == timers::States().end()) return;
    side = std::move(it->second.side);
    timers::States().erase(it);
  }
  timers::Follow(id_, side);
}

void Timer::SetInterval(uint32_t milliseconds) {
  Update(id_, [&](timers::State& state) {
    state.interval = milliseconds;
    return true;
  });
}

uint32_t Timer::Interval() const {
  return Read(id_, [](const timers::State& state) { return state.interval; }, uint32_t{0});
}

void Timer::SetOnTimer(std::function<void()> handler) {
  auto shared = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
  Update(id_, [&](timers::State& state) {
    state.handler = std::move(shared);
    return false;
  });
}

void Timer::SetEnabled(bool enabled) {
  Update(id_, [&](timers::State& state) {
    const bool wasEnabled = state.enabled;
    state.enabled = enabled;
    // Enabling restarts the interval; disabling an enabled timer stops it.
    return enabled || wasEnabled;
  });
}

bool Timer::Enabled() const {
  return Read(id_, [](const timers::State& state) { return state.enabled; }, false);
}

}  // namespace platform
