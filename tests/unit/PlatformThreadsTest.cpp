// The platform's threads, waits, critical section and timers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "platform/CriticalSection.h"
#include "platform/Thread.h"
#include "platform/Timer.h"
#include "platform/Waits.h"

using namespace std::chrono_literals;
using platform::WaitResult;

namespace {

// A body that runs until it is told to stop, which lets a test see each stage of a thread's life.
// The counters are atomic because the test reads them while the body runs; raise is a plain bool
// and must be set before Start.
class CountingThread : public platform::Thread {
 public:
  std::atomic<int> runs{0};
  std::atomic<bool> sawTerminate{false};
  bool raise = false;

 protected:
  void Execute() override {
    // Counted before the failure, so an entry shows even when the body raises.
    ++runs;
    if (raise) throw std::runtime_error("body failed");
    while (!Terminated()) std::this_thread::sleep_for(1ms);
    // Reached only by leaving the loop, never by the failing path.
    sawTerminate = true;
  }
};

// Gives n separate handles, none of them signalled, so a wait on them can only time out until a
// test signals one.
std::vector<platform::WaitHandle> Handles(size_t n) {
  std::vector<platform::WaitHandle> handles;
  for (size_t i = 0; i < n; ++i) handles.push_back(std::make_shared<platform::Waitable>());
  return handles;
}

}  // namespace

TEST(Thread, IsCreatedSuspendedAndRunsItsBodyOnceWhenStarted) {
  CountingThread thread;
  // Time enough for a thread that had wrongly started to show itself in the count.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(thread.runs, 0);
  thread.WaitFor();  // never started: nothing to wait for
  EXPECT_FALSE(thread.Finished());
  thread.Start();
  // A second start must change nothing; the count of 1 below proves it.
  thread.Start();
  const platform::WaitHandle handle = thread.Handle();
  // The body loops until Terminate, so the handle is still unsignalled after 20 ms.
  EXPECT_FALSE(platform::WaitForOne(*handle, 20));
  // Must come before WaitFor, which would otherwise wait on a loop that does not end.
  thread.Terminate();
  thread.WaitFor();
  EXPECT_EQ(thread.runs, 1);
  EXPECT_TRUE(thread.sawTerminate);
  EXPECT_TRUE(thread.Finished());
  EXPECT_TRUE(handle->IsSignalled());
}

// An exception that escaped from a thread's function would end the whole process, so getting past
// WaitFor already shows that it was caught.
TEST(Thread, AFailingBodyEndsOnlyItsThread) {
  CountingThread thread;
  thread.raise = true;
  thread.Start();
  thread.WaitFor();
  EXPECT_TRUE(thread.Finished());
  EXPECT_FALSE(thread.sawTerminate);
}

TEST(Thread, ItsHandleOutlivesIt) {
  platform::WaitHandle handle;
  {
    CountingThread thread;
    // Taken before the thread starts and used after the object is gone, so the handle must share
    // ownership of what it points to.
    handle = thread.Handle();
    thread.Start();
    thread.Terminate();
    thread.WaitFor();
  }
  // A timeout of 0 only asks for the state: the signal must still be there.
  EXPECT_TRUE(platform::WaitForOne(*handle, 0));
}

TEST(WaitForAny, AcceptsOneToSixtyFourHandlesAndFailsAtOnceBeyond) {
  const struct {
    size_t count;
    WaitResult::Kind kind;
  } kCases[] = {{0, WaitResult::Failed},
                {1, WaitResult::TimedOut},
                {64, WaitResult::TimedOut},
                {65, WaitResult::Failed},
                {200, WaitResult::Failed}};
  for (const auto& c : kCases) {
    auto handles = Handles(c.count);
    const auto start = std::chrono::steady_clock::now();
    // A minute's timeout for the failing counts makes a wait visible: if the call waited before it
    // failed, the 30 s limit below would be passed. Valid counts need only 10 ms to time out.
    EXPECT_EQ(platform::WaitForAny(handles, c.kind == WaitResult::Failed ? 60000 : 10).kind, c.kind)
        << c.count;
    if (c.kind == WaitResult::Failed) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "no wait before failing";
    }
  }
  auto withNil = Handles(3);
  // One null among valid handles makes the whole wait fail.
  withNil[1] = nullptr;
  EXPECT_EQ(platform::WaitForAny(withNil, 10).kind, WaitResult::Failed);
}

TEST(WaitForAny, GivesTheLowestSignalledIndex) {
  auto handles = Handles(64);
  handles[40]->Signal();
  handles[63]->Signal();
  WaitResult r = platform::WaitForAny(handles, -1);
  EXPECT_EQ(r.kind, WaitResult::Signalled);
  EXPECT_EQ(r.index, 40u);
  // 40 and 63 stay signalled, so the answer 7 shows that the index decides and not the order of
  // the signals.
  handles[7]->Signal();
  r = platform::WaitForAny(handles, 0);
  EXPECT_EQ(r.index, 7u) << "a signal stays";
}

TEST(WaitForAny, WakesWhenAnotherThreadSignals) {
  auto handles = Handles(3);
  std::thread signaller([&] {
    std::this_thread::sleep_for(20ms);
    handles[2]->Signal();
  });
  // The minute is only an upper limit; the signal comes after about 20 ms. Because signals stay,
  // it is also found if it comes before the wait begins.
  const WaitResult r = platform::WaitForAny(handles, 60000);
  signaller.join();
  EXPECT_EQ(r.kind, WaitResult::Signalled);
  EXPECT_EQ(r.index, 2u);
}

// The other thread notes how often this one still holds the section when it
// gets it: one that got it too early shows a count above 0 however late it
// came, so the check does not hang on a pause being long enough for the
// other thread to start.  The first pause only covers the other thread's
// step from its flag into Enter, which it is already running; the second a
// waiter's wake-up, which a fault would have made immediate.
TEST(CriticalSection, TheHolderEntersAgainAndOthersWait) {
  platform::CriticalSection section;
  section.Enter();
  section.Enter();
  std::atomic<int> held{2};
  std::atomic<bool> entering{false};
  int heldWhenEntered = -1;
  std::thread other([&] {
    entering = true;
    platform::CriticalSectionGuard guard(section);
    heldWhenEntered = held.load();
  });
  while (!entering) std::this_thread::yield();
  std::this_thread::sleep_for(30ms);
  held = 1;
  section.Leave();
  std::this_thread::sleep_for(10ms);
  held = 0;
  section.Leave();
  other.join();
  EXPECT_EQ(heldWhenEntered, 0) << "others wait while it is held, also once of twice";
}

// Interval 200 ms: after 450 ms two intervals have passed, yet the first dispatch gives one tick
// and the second none. The other thread dispatches 250 ms later, when the timer is due again, and
// still must not run it; the tick comes with the next dispatch here.
TEST(Timer, TicksOnlyWhileItsThreadDispatchesAndOncePerDispatch) {
  int ticks = 0;
  platform::Timer timer;
  timer.SetInterval(200);
  timer.SetOnTimer([&] { ++ticks; });
  std::this_thread::sleep_for(450ms);
  EXPECT_EQ(ticks, 0) << "no dispatch, no tick";
  platform::ProcessMessages();
  EXPECT_EQ(ticks, 1) << "elapsed intervals give one tick";
  platform::ProcessMessages();
  EXPECT_EQ(ticks, 1) << "the next interval starts with the tick";
  std::thread other([] {
    std::this_thread::sleep_for(250ms);
    platform::ProcessMessages();
  });
  other.join();
  EXPECT_EQ(ticks, 1) << "another thread does not run it";
  platform::ProcessMessages();
  EXPECT_EQ(ticks, 2);
}

TEST(Timer, DisabledOrWithoutIntervalItDoesNotTick) {
  int ticks = 0;
  platform::Timer disabled, zero;
  disabled.SetInterval(1);
  disabled.SetOnTimer([&] { ++ticks; });
  disabled.SetEnabled(false);
  zero.SetInterval(0);
  zero.SetOnTimer([&] { ++ticks; });
  EXPECT_EQ(zero.Interval(), 0u);
  EXPECT_FALSE(disabled.Enabled());
  std::this_thread::sleep_for(20ms);
  platform::ProcessMessages();
  EXPECT_EQ(ticks, 0);
  disabled.SetEnabled(true);
  std::this_thread::sleep_for(20ms);
  platform::ProcessMessages();
  // Once enabled it ticks; a second tick may fall due while a loaded
  // machine is still dispatching the first.
  EXPECT_GE(ticks, 1);
}

TEST(Timer, FreedInsideItsOwnTickItNeverTicksAgain) {
  int ticks = 0;
  auto timer = std::make_unique<platform::Timer>();
  timer->SetInterval(1);
  timer->SetOnTimer([&] {
    ++ticks;
    // Destroys the timer, and with it its handler, while that handler is running. The dispatch
    // must not touch the timer after the handler returns.
    timer.reset();
  });
  std::this_thread::sleep_for(10ms);
  platform::ProcessMessages();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(timer, nullptr);
  std::this_thread::sleep_for(10ms);
  platform::ProcessMessages();
  EXPECT_EQ(ticks, 1);
}

TEST(Timer, ATimerFreedByAnEarlierTickOfTheSameDispatchDoesNotRun) {
  int freedTicks = 0;
  auto freeing = std::make_unique<platform::Timer>();  // the older one runs first
  auto freed = std::make_unique<platform::Timer>();
  freeing->SetInterval(1);
  freed->SetInterval(1);
  // Both timers are due in the same dispatch, so the second is already gone when its turn comes
  // and must be skipped.
  freeing->SetOnTimer([&] { freed.reset(); });
  freed->SetOnTimer([&] { ++freedTicks; });
  std::this_thread::sleep_for(10ms);
  platform::ProcessMessages();
  EXPECT_EQ(freed, nullptr);
  EXPECT_EQ(freedTicks, 0);
}

TEST(Timer, AFailingTickReachesTheDispatcherAndTheTimerGoesOn) {
  int ticks = 0;
  platform::Timer timer;
  timer.SetInterval(1);
  timer.SetOnTimer([&] {
    ++ticks;
    throw std::runtime_error("tick failed");
  });
  std::this_thread::sleep_for(10ms);
  // The exception passes out through the dispatch to its caller; the second round shows that the
  // timer stayed armed.
  EXPECT_THROW(platform::ProcessMessages(), std::runtime_error);
  std::this_thread::sleep_for(10ms);
  EXPECT_THROW(platform::ProcessMessages(), std::runtime_error);
  EXPECT_EQ(ticks, 2);
}

// A timer belongs to the thread that made it: changed or freed on another
// thread, it follows the change on its own thread's next dispatch.
TEST(Timer, ChangedOrFreedOnAnotherThreadItFollowsOnItsOwnThread) {
  int ticks = 0;
  auto timer = std::make_unique<platform::Timer>();
  timer->SetInterval(1);
  timer->SetOnTimer([&] { ++ticks; });
  // Dispatches on the calling thread, which made the timer, until done answers true or the time is
  // up.
  const auto dispatchFor = [](std::chrono::milliseconds time, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (!done() && std::chrono::steady_clock::now() < end) {
      platform::ProcessMessages();
      std::this_thread::sleep_for(5ms);
    }
  };
  std::thread([&] { timer->SetEnabled(false); }).join();
  EXPECT_FALSE(timer->Enabled());
  // A condition that is never met makes it dispatch for the full 200 ms, some 200 times the
  // interval.
  dispatchFor(200ms, [] { return false; });
  EXPECT_EQ(ticks, 0) << "disabled on another thread";
  std::thread([&] { timer->SetEnabled(true); }).join();
  // Ten seconds is only the limit for a slow machine; the loop ends with the first tick.
  dispatchFor(10s, [&] { return ticks > 0; });
  EXPECT_GT(ticks, 0) << "enabled again on another thread";
  std::thread([&] { timer.reset(); }).join();
  // One dispatch is allowed for the timer to follow its freeing, so the count is taken after it.
  platform::ProcessMessages();
  const int ticksWhenFreed = ticks;
  dispatchFor(200ms, [] { return false; });
  EXPECT_EQ(ticks, ticksWhenFreed) << "freed on another thread";
}

#if defined(_WIN32)
// The library's dispatch runs inside a host's program, whose loop is the one
// to end on WM_QUIT.
TEST(Timer, TheDispatchLeavesTheQuitMessageToTheHostsLoop) {
  int ticks = 0;
  platform::Timer timer;
  timer.SetInterval(1);
  timer.SetOnTimer([&] { ++ticks; });
  std::this_thread::sleep_for(30ms);
  // The exit code 7 comes back as the message's wParam, which shows that the host gets its own
  // quit message and not one made anew.
  PostQuitMessage(7);
  platform::ProcessMessages();
  MSG message{};
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
  platform::ProcessMessages();
  // Counts over both dispatches, since the tick may come in either.
  EXPECT_GT(ticks, 0) << "the dispatch goes on once the host has taken it";
}
#endif
