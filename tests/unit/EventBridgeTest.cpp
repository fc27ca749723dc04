// Events as the host's callback receives them: the 29 arguments.
#include <atomic>
#include <chrono>
#include <thread>

#include "ReadyLibrary.h"
#include "TestSupport.h"
#include "commands/EventBridge.h"
#include "commands/EventMutex.h"

using Fault = PrinterSimulator::Fault;

namespace {

// Sends communication events straight through SendCommunicationEvent and inspects what the
// simulated host's callback recorded: fixed numbers, the event kind, and seven texts each passed
// as bytes with a count. Further tests cover the callback's answer, its exception and its absence,
// then the mutex that serialises senders. The mutex lives only as long as the service object, so
// its test shuts the library down last and starts it again.
class EventBridge : public ReadyLibrary {};

// The tests that use this send 2 and 1 as second and third argument, which come back as codeA and
// codeB; the fourth comes back as kind.
void ExpectFixedArguments(const PrinterSimulator::Event& e, int32_t kind) {
  EXPECT_FALSE(e.nilField);
  EXPECT_FALSE(e.nilIntPtrs);
  EXPECT_EQ(e.oneViaPtr, 1);
  EXPECT_EQ(e.one, 1);
  EXPECT_EQ(e.codeA, 2);
  EXPECT_EQ(e.codeB, 1);
  EXPECT_EQ(e.kind, kind);
  EXPECT_EQ(e.zero1, 0);
  EXPECT_EQ(e.zero2, 0);
}

}  // namespace

TEST_F(EventBridge, AnEventWithoutTextsPassesNilPointersAndZeroCounts) {
  EXPECT_TRUE(SendCommunicationEvent(u"", 2, 1, 1));
  const auto events = sim.Events();
  ASSERT_EQ(events.size(), 1u);
  ExpectFixedArguments(events[0], 1);
  for (const auto& text : events[0].texts) {
    EXPECT_TRUE(text.nilBytes);
    EXPECT_FALSE(text.nilCountPtr) << "the count pointers still point at a 0";
    EXPECT_EQ(text.countViaPtr, 0);
    EXPECT_EQ(text.count, 0);
  }
}

TEST_F(EventBridge, TextsComeAsTheirBytesWithoutTerminators) {
  EXPECT_TRUE(SendCommunicationEvent(u"3,0,2500,1024", 2, 1, 2, u"TotalPackage:3", u"CurrPkgIdx:0",
                                     u"", u"DownedSizeNum:1024", u"abc", u"中"));
  const auto events = sim.Events();
  ASSERT_EQ(events.size(), 1u);
  ExpectFixedArguments(events[0], 2);
  const struct {
    const char* bytes;
    int32_t count;
  } kTexts[] = {{"3,0,2500,1024", 13},      {"TotalPackage:3", 14},
                {"CurrPkgIdx:0", 12},       {"", 0},
                {"DownedSizeNum:1024", 18}, {"abc", 3},
                // In the ANSI code page, which may lack the character.
                {ForCodePage<const char*>("\xE4\xB8\xAD", "?"), ForCodePage(3, 1)}};
  // Counts are bytes, not characters: "3,0,2500,1024" gives 13, and the single Chinese character
  // gives 3 in UTF-8.
  for (int i = 0; i < 7; ++i) {
    const auto& text = events[0].texts[i];
    EXPECT_EQ(text.bytes, kTexts[i].bytes) << i;
    EXPECT_EQ(text.count, kTexts[i].count) << i;
    EXPECT_EQ(text.countViaPtr, kTexts[i].count) << i;
    // An empty text arrives as a null pointer, not as a pointer to an empty string.
    EXPECT_EQ(text.nilBytes, kTexts[i].count == 0) << i;
  }
}

TEST_F(EventBridge, TheHostsAnswerAndFailureReachTheSender) {
  sim.SetEventFault(Fault::ReturnFalse);
  EXPECT_FALSE(SendCommunicationEvent(u"", 2, 1, 4, u"ThdFinished:1"));
  sim.SetEventFault(Fault::Throw);
  EXPECT_THROW(SendCommunicationEvent(u"", 2, 1, 4, u"ThdFinished:1"), std::runtime_error);
  // The host was called both times; its refusal and its exception came after the event was
  // recorded.
  EXPECT_EQ(sim.Events().size(), 2u);
}

TEST_F(EventBridge, NoEventCallbackMeansNoEvent) {
  EXPECT_EQ(Cmds_RegCommunicationED(nullptr), 1);
  EXPECT_FALSE(SendCommunicationEvent(u"x", 2, 1, 4, u"y"));
  EXPECT_TRUE(sim.Events().empty());
}

TEST_F(EventBridge, EventsNeedNoReadiness) {
  G_AppIsReady = false;
  EXPECT_TRUE(SendCommunicationEvent(u"", 2, 1, 3, u"proA.Visible:1"));
  EXPECT_EQ(sim.Events().size(), 1u);
}

// The other thread notes how often this one still holds the mutex when it
// gets it: one that got it too early shows a count above 0 however late it
// came, so the check does not hang on a pause being long enough for the
// other thread to start.  The first pause only covers the other thread's
// step from its flag into the wait, which it is already running; the second a
// waiter's wake-up, which a fault would have made immediate.
TEST_F(EventBridge, TheEventMutexIsHeldByOneThreadAtATime) {
  ASSERT_TRUE(WaitCedMutex());
  ASSERT_TRUE(WaitCedMutex()) << "its holder may take it again";
  std::atomic<int> held{2};
  std::atomic<bool> waiting{false};
  int heldWhenTaken = -1;
  std::thread other([&] {
    waiting = true;
    if (WaitCedMutex()) {
      heldWhenTaken = held.load();
      ReleaseCedMutex();
    }
  });
  while (!waiting) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  held = 1;
  EXPECT_TRUE(ReleaseCedMutex());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  held = 0;
  EXPECT_TRUE(ReleaseCedMutex());
  EXPECT_FALSE(ReleaseCedMutex()) << "released more often than taken";
  other.join();
  EXPECT_EQ(heldWhenTaken, 0) << "another thread waits while this one holds it, also once of twice";
  CmdsUnInit();
  EXPECT_FALSE(WaitCedMutex()) << "no handle once the service object is gone";
  EXPECT_FALSE(ReleaseCedMutex());
  CmdsInit();
}
