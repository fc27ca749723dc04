// A host that ends a thread inside a callback of the library, as POSIX lets
// it: pthread_exit, or a cancellation acted upon at a cancellation point,
// inside the event callback of a download, inside a port callback of its
// worker, or inside a port callback under Cmds_WriteData on a thread of the
// host's own.  That thread ends, and nothing else: the process lives on, the
// event mutex is free for the next sender, the supervisor frees the ended
// worker as any ended one, and CmdsUnInit returns.
//
// A worker that ends inside the event callback holds the machine-wide event
// mutex then, so every case runs in a /dev/shm of its own.
#include <pthread.h>
#include <sched.h>

#include <atomic>

#include "ApartDownloadHost.h"

namespace {

using Sim = PrinterSimulator;

enum class Where { Event, WorkerPort, HostThreadPort };
enum class How { Exit, Cancel };

struct ThreadEnd {
  const char* name;
  Where where;
  How how;
};

void PrintTo(const ThreadEnd& c, std::ostream* os) { *os << c.name; }

const ThreadEnd kThreadEnds[] = {
    {"ExitInEvent", Where::Event, How::Exit},
    {"ExitInWorkerPort", Where::WorkerPort, How::Exit},
    {"ExitInHostThreadPort", Where::HostThreadPort, How::Exit},
    {"CancelInEvent", Where::Event, How::Cancel},
    {"CancelInWorkerPort", Where::WorkerPort, How::Cancel},
    {"CancelInHostThreadPort", Where::HostThreadPort, How::Cancel},
};

// What the host's callbacks do on the thread to be ended, once: on the
// event "4 OpenPortState:1", or on the first write (the worker's package-size
// query, or the host thread's own write).  After the port's state and before
// "proA.Max:", so the worker's events end there.
constexpr char kEndingEvent[] = "4 OpenPortState:1";
const std::vector<std::string> kEventsBeforeTheEnd = {"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                      "3 proA.Position:0", "4 OpenPortState:1"};

class ThreadEndInCallback : public ApartDownloadHost,
                            public ::testing::WithParamInterface<ThreadEnd> {
 protected:
  void TearDown() override {
    sim.SetEventHandler(nullptr);
    sim.SetPortHandler(nullptr);
    ApartDownloadHost::TearDown();
  }

  void Arm() {
    if (GetParam().where == Where::Event) {
      sim.SetEventHandler([this](const Sim::Event& e) {
        if (EventLines({e}).front() == kEndingEvent && armed_.exchange(false)) EndThisThread();
      });
    } else {
      sim.SetPortHandler([this](Sim::Call call) {
        if (call == Sim::Call::WriteData && armed_.exchange(false)) EndThisThread();
      });
    }
  }

  // Ends the calling thread as the case says.  To be cancelled it hands
  // itself to the test and waits at a cancellation point until then.  That
  // point is pthread_testcancel, not a call that blocks in the system:
  // ThreadSanitizer's stand-in for such a call loses its bookkeeping when the
  // cancellation unwinds through it, and reports races that are none.
  void EndThisThread() {
    if (GetParam().how == How::Exit) pthread_exit(nullptr);
    toCancel_.set_value(pthread_self());
    for (;;) {
      pthread_testcancel();
      sched_yield();
    }
  }

  // Cancels the thread that waits in EndThisThread, when the case cancels.
  void CancelWhenAsked() {
    if (GetParam().how != How::Cancel) return;
    auto thread = toCancel_.get_future();
    ASSERT_EQ(thread.wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "no callback came to the point where the thread is to end";
    ASSERT_EQ(pthread_cancel(thread.get()), 0);
  }

  // Ends a worker inside a callback of its download.
  void EndAWorker() {
    const size_t notFound = NotFoundCount();
    const StartResult started = Start(FontFile(1500));
    ASSERT_EQ(started.idLen, 32);
    CancelWhenAsked();
    ASSERT_TRUE(::WaitUntil([&] { return FreedCount() == 1; }, std::chrono::seconds(30)))
        << "the supervisor frees the ended worker";
    EXPECT_EQ(Events(), kEventsBeforeTheEnd) << "nothing after the end, no \"ThdFinished:1\"";
    EXPECT_FALSE(Stop(started.id)) << "freed already";
    EXPECT_EQ(NotFoundCount(), notFound + 1);
  }

  // Ends a thread of the host's own inside its Cmds_WriteData's callback.
  void EndAHostThread() {
    std::atomic<bool> returned{false};
    std::thread host([&] {
      const uint8_t bytes[] = {0x1B, 0x40, 0x0A};
      TOLVANE_FN(lib, Cmds_WriteData)(bytes, sizeof bytes);
      returned = true;
    });
    CancelWhenAsked();
    host.join();
    EXPECT_FALSE(returned) << "the write's thread ended inside the callback";
    EXPECT_EQ(sim.RecordsOf(Sim::Call::WriteData).size(), 0u) << "ended before its work";
  }

  size_t NotFoundCount() const { return LogLinesStartingWith(kStopNotFound).size(); }

 private:
  std::atomic<bool> armed_{true};
  std::promise<pthread_t> toCancel_;
};

}  // namespace

TEST_P(ThreadEndInCallback, EndsThatThreadAndTheLibraryGoesOn) {
  Arm();
  if (GetParam().where == Where::HostThreadPort) {
    EndAHostThread();
  } else {
    EndAWorker();
  }
  if (HasFatalFailure()) return;

  // The next download takes the event mutex and sends all its events.
  const size_t eventsBefore = sim.Events().size();
  const std::string next = FontFile(500, "next.bin");
  ASSERT_EQ(Start(next).idLen, 32);
  ASSERT_TRUE(::WaitUntil([&] { return FinishedCount() == 1; }, std::chrono::seconds(30)))
      << "the next download waits for the event mutex";
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::vector<std::string>(events.begin() + static_cast<std::ptrdiff_t>(eventsBefore), events.end()),
            Joined<std::string>({OpeningEventLines(1), AcceptedPackageLines(1, 0, 500, 500),
                                 SuccessEndLines()}));
  EXPECT_EQ(sim.ReceivedFont(), BytesOf(next));

  const ProcessDeadline deadline(std::chrono::seconds(30), "CmdsUnInit after a thread ended in a callback");
  ShutDown();
}

INSTANTIATE_TEST_SUITE_P(EachCallback, ThreadEndInCallback, ::testing::ValuesIn(kThreadEnds),
                         [](const auto& info) { return std::string(info.param.name); });
