// A host that stops a download from inside a callback of the library: its
// event handler, or its port, stops the download whose event or port call it
// is handling, or another one.  The stop must not wait there, and the library
// must stay usable after it.
#include <atomic>
#include <future>
#include <mutex>
#include <optional>

#include "FontDownloadHost.h"

namespace {

using Sim = PrinterSimulator;

// Something one thread gives out once and others wait for, at most a minute.
template <class T>
class Handover {
 public:
  void Give(T value) { promise_.set_value(std::move(value)); }
  std::optional<T> Take() const {
    if (future_.wait_for(std::chrono::seconds(60)) != std::future_status::ready) return {};
    return future_.get();
  }

 private:
  std::promise<T> promise_;
  std::shared_future<T> future_ = promise_.get_future().share();
};

// What the handlers share with the test lives as long as the fixture, so that
// a test that fails early leaves no handler of a running download with
// nothing to reach; the shut-down comes first.
class StopInCallback : public FontDownloadHost {
 protected:
  // The job id of the download to stop, once its start has returned.
  Handover<std::string> jobId;
  std::atomic<bool> stopCalled{false};
  // What a stop called from a handler answered, once it has returned.
  std::atomic<int> stopAnswer{-1};
  // Stops the download of jobId, once only.
  void StopFromHandler() {
    if (stopCalled.exchange(true)) return;
    const std::optional<std::string> id = jobId.Take();
    if (id) stopAnswer = Stop(*id) ? 1 : 0;
  }

  // The library still starts, stops and shuts down: a stop by id from the
  // host's own thread waits for its download's end as ever.
  void StartStopAndShutDown() {
    sim.SetEventHandler(nullptr);
    sim.SetPortHandler(nullptr);
    const int finished = FinishedCount();
    const StartResult next = Start(FontFile(1500, "next.bin"));
    ASSERT_EQ(next.idLen, 32);
    EXPECT_TRUE(Stop(next.id));
    EXPECT_EQ(FinishedCount(), finished + 1) << "the stop returned after \"ThdFinished:1\"";
    ShutDown();
  }

  // The first thread that calls the port waits there until Release, at most
  // a minute.
  void HoldTheFirstThread() {
    {
      std::lock_guard<std::mutex> guard(heldLock_);
      if (!held_) {
        held_ = std::this_thread::get_id();
        holding_.Give(true);
      }
      if (*held_ != std::this_thread::get_id()) return;
    }
    HoldUntilReleased();
  }
  std::thread::id HeldThread() {
    std::lock_guard<std::mutex> guard(heldLock_);
    return held_.value_or(std::thread::id());
  }

  std::atomic<int> writes_{0};
  Handover<bool> holding_;

 private:
  std::mutex heldLock_;
  std::optional<std::thread::id> held_;
};

struct OwnStop {
  const char* name;
  std::string trigger;              // the event on which the handler stops the download
  std::vector<std::string> events;  // all that the host hears of the download
};

void PrintTo(const OwnStop& c, std::ostream* os) { *os << c.name; }

// A 1500-byte file goes in two packages; the stop is seen before the next
// package, so a stop at an event of the first package lets its progress event
// through.
const std::vector<std::string> kStoppedBeforeThePackages =
    Joined<std::string>({OpeningEventLines(2), {"4 ThdFinished:1"}});
const std::vector<std::string> kStoppedAfterTheFirstPackage = Joined<std::string>(
    {OpeningEventLines(2), AcceptedPackageLines(2, 0, 1500, 1024), {"4 ThdFinished:1"}});

const OwnStop kOwnStops[] = {
    {"ControlProperty", "3 LblPInfo.Visible:1", kStoppedBeforeThePackages},
    {"Signal", "1", kStoppedBeforeThePackages},
    {"PortState", "4 OpenPortState:1", kStoppedBeforeThePackages},
    {"PackageState", "4 DownPkgResponseState:1", kStoppedAfterTheFirstPackage},
    {"Progress", AcceptedPackageLines(2, 0, 1500, 1024)[1], kStoppedAfterTheFirstPackage},
};

class StopOwnDownloadFromItsEvent : public StopInCallback,
                                    public ::testing::WithParamInterface<OwnStop> {};

}  // namespace

TEST_P(StopOwnDownloadFromItsEvent, AnswersAtOnceAndTheDownloadEndsAfterTheEvent) {
  const std::string trigger = GetParam().trigger;
  sim.SetEventHandler([this, trigger](const Sim::Event& e) {
    if (EventLines({e}).front() == trigger) StopFromHandler();
  });
  const StartResult started = Start(FontFile(1500));
  ASSERT_EQ(started.idLen, 32);
  jobId.Give(started.id);
  ASSERT_TRUE(WaitForFinished());
  EXPECT_EQ(stopAnswer, 1);
  EXPECT_EQ(Events(), GetParam().events) << "\"ThdFinished:1\" last, and no \"DownResState\"";
  // Still listed after its stop, it is freed once, as any ended download is.
  ASSERT_TRUE(WaitUntil([&] { return !LogLinesStartingWith(kSupervisorLine).empty(); }));
  EXPECT_FALSE(Stop(started.id));
  StartStopAndShutDown();
  EXPECT_EQ(LogLinesStartingWith(kSupervisorLine).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EachKind, StopOwnDownloadFromItsEvent, ::testing::ValuesIn(kOwnStops),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop from inside a port callback that the worker makes is seen at the
// answer's first read: the answer is refused unread and the download abandoned.
TEST_F(StopInCallback, AStopFromThePortOfItsOwnDownloadAnswersAtOnce) {
  sim.SetPortHandler([this](Sim::Call call) {
    // The package-size query, then the first packet.
    if (call == Sim::Call::WriteData && ++writes_ == 2) StopFromHandler();
  });
  const StartResult started = Start(FontFile(1500));
  ASSERT_EQ(started.idLen, 32);
  jobId.Give(started.id);
  ASSERT_TRUE(WaitForFinished());
  EXPECT_EQ(stopAnswer, 1);
  EXPECT_EQ(Events(), Joined<std::string>({OpeningEventLines(2),
                                           {"4 DownPkgResponseState:0", "4 ThdFinished:1"}}));
  StartStopAndShutDown();
}

// The stopped download waits for the event mutex, which the stopping one
// holds while its handler runs.
TEST_F(StopInCallback, AStopOfAnotherDownloadFromAnEventAnswersAtOnce) {
  // The download to be stopped is held in its first port call, after its
  // opening events, until the other's handler stops it.
  sim.SetPortHandler([this](Sim::Call) { HoldTheFirstThread(); });
  const StartResult stopped = Start(FontFile(1500, "stopped.bin"));
  ASSERT_EQ(stopped.idLen, 32);
  jobId.Give(stopped.id);
  ASSERT_TRUE(holding_.Take());
  sim.SetEventHandler([this](const Sim::Event& e) {
    if (e.kind != 2) return;
    Release();
    StopFromHandler();
  });
  ASSERT_EQ(Start(FontFile(500, "stopping.bin")).idLen, 32);
  ASSERT_TRUE(WaitForFinished(2));
  EXPECT_EQ(stopAnswer, 1);
  const std::thread::id held = HeldThread();

  std::thread::id stoppingThread;
  for (const Sim::Event& e : sim.Events()) {
    if (e.thread != held) stoppingThread = e.thread;
  }
  EXPECT_EQ(EventsOf(stoppingThread), Joined<std::string>({OpeningEventLines(1),
                                                           AcceptedPackageLines(1, 0, 500, 500),
                                                           SuccessEndLines()}));
  // Its port phase met the other download's: whether it found the port open
  // depends on their interleaving, but it sent no package.
  const std::vector<std::string> events = EventsOf(held);
  const std::vector<std::string> opening = OpeningEventLines(2);
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 4),
            std::vector<std::string>(opening.begin(), opening.begin() + 4));
  EXPECT_EQ(events.back(), "4 ThdFinished:1");
  for (const std::string& line : events) {
    EXPECT_NE(line.rfind("4 DownResState", 0), 0u) << line;
    EXPECT_NE(line.rfind("2 ", 0), 0u) << line;
  }
  StartStopAndShutDown();
}

// A download is stopped once.  A second stop from inside the callback, and a
// stop from the host's thread while the stopped download still ends (held
// in its first port call, past the callback), find no download to stop.
TEST_F(StopInCallback, AStoppedDownloadIsFoundByNoLaterStop) {
  std::atomic<int> secondAnswer{-1};
  sim.SetEventHandler([this, &secondAnswer](const Sim::Event& e) {
    if (EventLines({e}).front() != "3 LblPInfo.Visible:1") return;
    StopFromHandler();
    const std::optional<std::string> id = jobId.Take();
    if (id) secondAnswer = Stop(*id) ? 1 : 0;
  });
  sim.SetPortHandler([this](Sim::Call) { HoldTheFirstThread(); });
  const StartResult started = Start(FontFile(1500));
  ASSERT_EQ(started.idLen, 32);
  jobId.Give(started.id);
  ASSERT_TRUE(holding_.Take());
  EXPECT_EQ(stopAnswer, 1);
  EXPECT_EQ(secondAnswer, 0);
  // A stop that waited for the held download would wait for a minute at
  // each of its port calls: it is let go after a while all the same.
  std::promise<void> stopReturned;
  std::thread releaser([this, returned = stopReturned.get_future()] {
    returned.wait_for(std::chrono::seconds(20));
    Release();
  });
  EXPECT_FALSE(Stop(started.id)) << "the stopped download is still listed, and answers false at once";
  stopReturned.set_value();
  releaser.join();
  ASSERT_TRUE(WaitForFinished());
  EXPECT_EQ(Events(), kStoppedBeforeThePackages);
  EXPECT_EQ(LogLinesStartingWith(kStopSucc).size(), 1u);
  EXPECT_EQ(LogLinesStartingWith(kStopNotFound).size(), 2u);
  StartStopAndShutDown();
}

// A port callback that raised has returned all the same: a stop from its
// thread afterwards is a stop from outside any callback, and waits for the
// download's end.
TEST_F(StopInCallback, AfterAPortCallbackRaisedAStopFromItsThreadWaitsForTheDownload) {
  sim.SetFault(Sim::Call::WriteData, Sim::Fault::Throw);
  const uint8_t bytes[] = {0x1B, 0x40};
  ASSERT_EQ(TOLVANE_FN(lib, Cmds_WriteData)(bytes, sizeof bytes), 0);
  ASSERT_TRUE(sim.RecordsOf(Sim::Call::WriteData).at(0).raised);
  sim.SetFault(Sim::Call::WriteData, Sim::Fault::None);
  sim.SetPortHandler([this](Sim::Call) { HoldTheFirstThread(); });
  const StartResult started = Start(FontFile(1500));
  ASSERT_EQ(started.idLen, 32);
  ASSERT_TRUE(holding_.Take());
  // The download is let go once the stop has had a moment to begin its
  // wait; a stop that does not wait returns before that.
  std::thread releaser([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Release();
  });
  EXPECT_TRUE(Stop(started.id));
  EXPECT_EQ(FinishedCount(), 1) << "the stop returned before \"ThdFinished:1\"";
  releaser.join();
  StartStopAndShutDown();
}
