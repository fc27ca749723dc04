// Starting and stopping font downloads as a host does: the job id, the stop
// by id, the freeing of ended downloads and the shut-down.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

#include "FontDownloadHost.h"

namespace {

using Sim = PrinterSimulator;

// The bytes go through unsigned char because std::tolower is undefined for a negative char. Digits
// stay as they are, so "9AF0" becomes "9af0".
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

TEST_F(FontDownloadHost, AMissingFileStartsNothing) {
  ExpectNoFileAndNothingStarted(Start(folder.File("missing.bin")));
}

// Built on HostTest, not FontDownloadHost, because that fixture's SetUp calls
// Cmds_TrySetAppToReady. Here CmdsInit alone runs, so the library is initialised but not ready.
TEST_F(HostTest, BeforeReadinessADownloadStartsNothing) {
  TempFolder folder;
  PrinterSimulator sim;
  sim.Register(RegistrationsOf(lib));
  TOLVANE_FN(lib, CmdsInit)();
  const std::string path = folder.File("font.bin");
  WriteFile(path, std::string(100, 'x'));
  const HostText file = U(path);
  // The '#' marks tell written from untouched: after the refused start msg[0] must have become a
  // terminator and both lengths 0, while id[0] must still be '#'.
  TolvaneChar msg[16] = {TolvaneChar('#'), TolvaneChar('#')};
  uint8_t id[40] = {'#'};
  int32_t msgLen = -1, idLen = -1;
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_PrtDown_FontLib_font_download)(file.c_str(), msg, &msgLen, id,
                                                                  &idLen),
            0);
  EXPECT_EQ(msg[0], TolvaneChar('\0'));
  EXPECT_EQ(msgLen, 0);
  EXPECT_EQ(idLen, 0);
  EXPECT_EQ(id[0], '#');
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_TRUE(sim.Events().empty());
}

TEST_F(HostTest, AStopBeforeCmdsInitRaises) {
  const HostText id = U("0123456789ABCDEF0123456789ABCDEF");
  const std::string message = CmnMessageOf(
      [&] { TOLVANE_FN(lib, Cmds_PrtDown_FontLib_font_download__Stop)(id.c_str()); });
  // rfind with position 0 can match at the start only, so this is a prefix test; the text after
  // "Msg:" is left open.
  EXPECT_EQ(message.rfind("CmnException:ERRNO:20200718_180001,Msg:", 0), 0u) << message;
}

TEST_F(FontDownloadHost, AStopByIdEndsTheDownloadBeforeItReturns) {
  sim.SetSilent(true);  // the worker waits for answers that never come
  const StartResult started = Start(FontFile(1500));
  ASSERT_EQ(started.idLen, 32);
  // A transfer reads 512 bytes to clear the buffer, then 4 for the package size, then 8 for a
  // packet's answer. Waiting for the 8 puts the stop inside the first package, after its packet
  // was written.
  ASSERT_TRUE(WaitUntil([&] {
    for (const auto& r : sim.RecordsOf(Sim::Call::ReadData)) {
      if (r.length == 8) return true;
    }
    return false;
  }));
  EXPECT_FALSE(Stop(Lower(started.id))) << "ids are compared exactly";
  EXPECT_TRUE(Stop(started.id));
  const std::vector<std::string> events = Events();
  // Without two events, end() - 2 below would point before the vector's start.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(events.end() - 2, events.end()),
            (std::vector<std::string>{"4 DownPkgResponseState:0", "4 ThdFinished:1"}))
      << "the answer is judged on what arrived, and the host hears the end before the stop returns";
  EXPECT_EQ(sim.Calls().back(), Sim::Call::IsPortOpen);
  EXPECT_FALSE(sim.PortOpen()) << "the port was closed";
  EXPECT_FALSE(Stop(started.id)) << "a stopped download is gone";
  EXPECT_FALSE(Stop(""));
  ShutDown();
  EXPECT_EQ(FinishedCount(), 1);
  // The four lines belong to the four stops in order: lower-case id, right id, the same id again,
  // empty id. They are read after ShutDown, when the log is complete.
  EXPECT_EQ(LogLinesStartingWith("... PrtDown_FontLib_font_download__Stop____x"),
            (std::vector<std::string>{kStopNotFound, kStopSucc, kStopNotFound, kStopNotFound}));
  EXPECT_TRUE(LogLinesStartingWith("    Down End!").empty()) << "a stopped transfer is abandoned";
}

TEST_F(FontDownloadHost, ADownloadThatEndsByItselfIsFreedAndItsIdForgotten) {
  const StartResult started = Start(FontFile(100));
  ASSERT_EQ(started.idLen, 32);
  // Waiting for "ThdFinished:1" would be too early: the worker sends it before its end, so a stop
  // could still find the job. The supervisor's line shows that the worker has been freed.
  ASSERT_TRUE(WaitUntil([&] { return !LogLinesStartingWith(kSupervisorLine).empty(); }));
  EXPECT_FALSE(Stop(started.id));
  ShutDown();
  EXPECT_EQ(Events().back(), "4 ThdFinished:1");
  EXPECT_EQ(LogLinesStartingWith(kSupervisorLine).size(), 1u);
  EXPECT_EQ(LogLinesStartingWith("... PrtDown_FontLib_font_download__Stop____x"),
            std::vector<std::string>{kStopNotFound});
}

TEST_F(FontDownloadHost, ShutDownStopsRunningDownloadsTheLaterStartedFirst) {
  sim.SetSilent(true);
  // The opening event names the thread of each worker, in the order in which the workers began.
  const auto startedThreads = [&] {
    std::vector<std::thread::id> threads;
    for (const Sim::Event& e : sim.Events()) {
      if (e.texts[1].bytes == "LblPInfo.Visible:1") threads.push_back(e.thread);
    }
    return threads;
  };
  ASSERT_EQ(Start(FontFile(1500, "first.bin")).idLen, 32);
  // The second download starts only once the first has been heard, which makes threads[0] the
  // earlier worker and threads[1] the later one.
  ASSERT_TRUE(WaitUntil([&] { return startedThreads().size() == 1; }));
  ASSERT_EQ(Start(FontFile(1500, "second.bin")).idLen, 32);
  ASSERT_TRUE(WaitUntil([&] { return startedThreads().size() == 2; }));
  const std::vector<std::thread::id> threads = startedThreads();
  ShutDown();
  std::vector<std::thread::id> finished;
  for (const Sim::Event& e : sim.Events()) {
    if (e.texts[1].bytes == "ThdFinished:1") finished.push_back(e.thread);
  }
  EXPECT_EQ(finished, (std::vector<std::thread::id>{threads[1], threads[0]}));
  EXPECT_TRUE(LogLinesStartingWith(kSupervisorLine).empty()) << "neither had ended by itself";
}

TEST_F(FontDownloadHost, AShutDownWhileThePackageSizeIsAwaitedEndsTheDownloadCleanly) {
  sim.SetGetValReply("pack_length", {});  // the query fails
  // The read of the package size is held until the shut-down has begun, and
  // well beyond: the shut-down frees the catalogue before it stops the
  // worker, which under a sanitizer on a loaded machine took longer than the
  // query's own 100 ms wait.
  std::atomic<bool> shuttingDown = false;
  std::atomic<int> reads = 0;
  sim.SetPortHandler([&](Sim::Call call) {
    // The count rises for reads only, since the call's kind is tested first. reads++ yields the
    // old value: 0 lets the clearing read pass, 1 holds the package-size read, and later reads
    // pass again.
    if (call != Sim::Call::ReadData || reads++ != 1) return;  // the first read empties the buffer
    WaitUntil([&] { return shuttingDown.load(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  });
  ASSERT_EQ(Start(FontFile(1500)).idLen, 32);
  // The first write is the package-size query, so from here the worker is heading for the read
  // that the handler holds.
  ASSERT_TRUE(WaitUntil([&] { return !sim.RecordsOf(Sim::Call::WriteData).empty(); }));
  shuttingDown = true;
  ShutDown();  // the worker goes on while the service object is being freed
  // The handler refers to locals of this test, while sim outlives them until the fixture is
  // destroyed.
  sim.SetPortHandler(nullptr);
  // A failed query leaves the package size at 1024, so 1500 bytes still announce 2 packages before
  // the stop takes effect.
  EXPECT_EQ(Events(), Joined<std::string>({OpeningEventLines(2), {"4 ThdFinished:1"}}))
      << "the stop is seen before the first package";
  EXPECT_TRUE(sim.FontPackets().empty());
  EXPECT_FALSE(sim.PortOpen());
}
