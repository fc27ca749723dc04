// A host whose event callback raises.  The download that sent the event
// lets the event mutex go with the failure, so the events of other downloads
// reach the host while that download goes on (here held in its closing port
// call).  A sender that kept the mutex would hold every other sender until
// its thread ended: the case runs in a /dev/shm of its own.
#include <atomic>
#include <stdexcept>

#include "ApartDownloadHost.h"

namespace {

using Sim = PrinterSimulator;

class RaisingEvent : public ApartDownloadHost {};

// Set on the thread whose event callback raised.
thread_local bool t_raised = false;

}  // namespace

TEST_F(RaisingEvent, OtherDownloadsEventsArriveWhileTheFailedSenderGoesOn) {
  std::atomic<bool> raised{false};
  std::promise<std::thread::id> failed;
  std::promise<void> holding;
  sim.SetEventHandler([&](const Sim::Event& e) {
    if (EventLines({e}).front() != "4 OpenPortState:1" || raised.exchange(true)) return;
    t_raised = true;
    failed.set_value(std::this_thread::get_id());
    throw std::runtime_error("the host's event handler fails");
  });
  // The failed download closes the port after its failure, and is held there.
  sim.SetPortHandler([&](Sim::Call call) {
    if (call != Sim::Call::ClosePort || !t_raised) return;
    t_raised = false;
    holding.set_value();
    HoldUntilReleased();
  });
  ASSERT_EQ(Start(FontFile(1500, "failing.bin")).idLen, 32);
  std::future<void> held = holding.get_future();
  ASSERT_EQ(held.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  const std::thread::id failedThread = failed.get_future().get();

  const std::string other = FontFile(500, "other.bin");
  ASSERT_EQ(Start(other).idLen, 32);
  EXPECT_TRUE(::WaitUntil([&] { return FinishedCount() == 1; }, std::chrono::seconds(20)))
      << "the other download's events wait for the event mutex";
  Release();
  ASSERT_TRUE(WaitForFinished(2));

  EXPECT_EQ(EventsOf(failedThread),
            (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                      "3 proA.Position:0", "4 OpenPortState:1", "4 ThdFinished:1"}));
  std::vector<std::string> others;
  for (const Sim::Event& e : sim.Events()) {
    if (e.thread != failedThread) others.push_back(EventLines({e}).front());
  }
  EXPECT_EQ(others, Joined<std::string>({OpeningEventLines(1), AcceptedPackageLines(1, 0, 500, 500),
                                         SuccessEndLines()}));
  EXPECT_EQ(sim.ReceivedFont(), BytesOf(other));
  ShutDown();
}
