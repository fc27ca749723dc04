// The timers' bookkeeping that every side shares (Timer.cpp): each timer's
// interval, enabled flag and handler under one lock, by a number that grows
// with every timer made.  Each side's Timer.cpp keeps beside it what the
// system needs of a timer (its Side: the owning thread, and when it is due or
// which window ticks it), and brings the system in line with a change.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform::timers {

// What a side keeps of each timer; each side defines it.
struct Side;

struct State {
  uint32_t interval = 1000;
  bool enabled = true;
  // Shared, so that a tick keeps its handler while the timer is changed or
  // freed inside it.
  std::shared_ptr<const std::function<void()>> handler;
  std::shared_ptr<Side> side;
};

// The lock that guards every timer's state, the sides' parts among them.
std::mutex& Lock();
// Under Lock(): the timers, in the order in which they were made.
std::map<uint64_t, State>& States();

// Each side's, called under Lock() for a timer that the calling thread is
// making: the side's part of it.
std::shared_ptr<Side> MakeSide();
// Each side's, called without the lock after the state of id changed in a
// way that the system's timer follows (made, freed, given an interval,
// enabled, disabled): the interval starts anew from now.  side is the
// timer's part, also when the timer is freed.
void Follow(uint64_t id, const std::shared_ptr<Side>& side);

}  // namespace platform::timers
