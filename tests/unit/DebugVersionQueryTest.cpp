// The timed version query: the 1000 ms timer of the service object, which
// ticks only while the thread that called CmdsInit dispatches messages.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "ReadyLibrary.h"

using Call = PrinterSimulator::Call;

namespace {

// Puts a marker file into the debug folder, lets the thread that initialised the library dispatch
// messages, and judges what a timer tick did by the simulated port's calls, the files and the log.
// Each test shares the folder and simulator that SetUp prepares, and SetUp must set the debug
// folder before a tick looks for the marker. Waiting comes in two forms: one stops as soon as a
// condition holds, the other lets enough ticks pass to show that nothing more happens.
const char kVersionQueryHex[] =
    "1B 1C 26 20 56 31 20 67 65 74 76 61 6C 20 22 76 65 72 73 69 6F 6E 22 0D 0A";

class DebugVersionQuery : public ReadyLibrary {
 protected:
  void SetUp() override {
    ReadyLibrary::SetUp();
    LogToFile();
    std::filesystem::create_directory(folder.File("dbg"));
    // The closing slash is needed, because the marker's name is appended to this text as it
    // stands.
    SetDebugFolder(folder.File("dbg/"));
  }
  void SetDebugFolder(const std::string& path) {
    const Text text = platform::Utf8ToText(path);
    Cmds_SetBaseDbgPath(reinterpret_cast<const TolvaneChar*>(text.c_str()));
  }
  std::string Marker() const { return folder.File("dbg/Test01Falg.txt"); }
  std::string Renamed() const { return folder.File("dbg/Test01Falg --RenameByExe.txt"); }

  // Dispatches messages on this thread until done() holds; false after a
  // generous bound.
  static bool DispatchUntil(const std::function<bool()>& done) {
    return WaitUntil(
        [&] {
          // The condition is tested before dispatching, so one that already holds runs no further
          // tick.
          if (done()) return true;
          TolvaneProcessMessages();
          return false;
        },
        std::chrono::seconds(15));
  }
  // Dispatches long enough for two more ticks.
  static void DispatchForTwoTicks() {
    // Ticks come 1000 ms apart, so 2500 ms spans two of them with 500 ms to spare, wherever in the
    // period the wait begins.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < end) {
      TolvaneProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool QueryWritten() const { return !sim.RecordsOf(Call::WriteData).empty(); }

  // The port traffic of one query, in order.
  void ExpectOneQuery() const {
    // Comparing the whole call list also rules out a second query, which would append its own
    // calls.
    EXPECT_EQ(sim.Calls(), (std::vector<Call>{Call::IsPortOpen, Call::OpenPort, Call::IsPortOpen,
                                              Call::WriteData, Call::ReadData, Call::ClosePort,
                                              Call::IsPortOpen}));
    const auto writes = sim.RecordsOf(Call::WriteData);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(PrinterSimulator::Hex(writes[0].bytes), kVersionQueryHex);
    EXPECT_EQ(writes[0].length, 25);
    const auto reads = sim.RecordsOf(Call::ReadData);
    ASSERT_EQ(reads.size(), 1u);
    // The read asks for 9 bytes, one more than the 8 of the simulator's answer, so a short read is
    // the normal case here.
    EXPECT_EQ(reads[0].length, 9);
  }
};

}  // namespace

TEST_F(DebugVersionQuery, TheMarkerRunsOneQueryAndIsRenamed) {
  WriteFile(Marker(), "x");
  ASSERT_TRUE(DispatchUntil([&] { return QueryWritten(); }));
  ASSERT_TRUE(DispatchUntil([&] { return Exists(Renamed()); }));
  EXPECT_FALSE(Exists(Marker()));
  // Ticks after the rename find no marker and must leave the port alone.
  DispatchForTwoTicks();
  ExpectOneQuery();
  // The answer shows only in the read's log lines.
  const auto lines = LogMessages();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "...FTmA_Timer..."), 1);
  const std::string answer = PrinterSimulator::Hex(PrinterSimulator::Bytes("V2.10.05"));
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "    Cmds_ReadData - AfterRead,RData(Succ):,ActualLen:8,ExpectLen:9,"
                      "AfterRead,tmpvLen1:8,DataHex:" +
                          answer),
            lines.end());
}

TEST_F(DebugVersionQuery, AFailedRenameKeepsTheQueryOffForGood) {
  WriteFile(Marker(), "x");
  // A file already under the new name makes the rename fail. The marker then stays for later ticks
  // to find, yet they must not query again.
  WriteFile(Renamed(), "earlier");
  ASSERT_TRUE(DispatchUntil([&] { return QueryWritten(); }));
  DispatchForTwoTicks();
  ExpectOneQuery();
  EXPECT_TRUE(Exists(Marker())) << "the move never replaces the target";
  EXPECT_EQ(ReadFile(Renamed()), "earlier");
}

TEST_F(DebugVersionQuery, DebugOffLeavesMarkerAndPortAlone) {
  Cmds_SetIsDebug(0);
  WriteFile(Marker(), "x");
  DispatchForTwoTicks();
  EXPECT_TRUE(sim.Records().empty());
  EXPECT_TRUE(Exists(Marker()));
}

TEST_F(DebugVersionQuery, TheFolderTextIsAPrefixOfTheMarkersName) {
  SetDebugFolder(folder.File("dbg"));  // no trailing delimiter
  WriteFile(Marker(), "x");
  DispatchForTwoTicks();
  EXPECT_TRUE(sim.Records().empty()) << "looked for as dbgTest01Falg.txt beside the folder";
  // Folder text "dbg" plus the marker's name gives a file next to the folder, and only that one is
  // acted on.
  WriteFile(folder.File("dbgTest01Falg.txt"), "x");
  ASSERT_TRUE(
      DispatchUntil([&] { return Exists(folder.File("dbgTest01Falg --RenameByExe.txt")); }));
  EXPECT_TRUE(Exists(Marker()));
}

TEST_F(DebugVersionQuery, OnlyTheThreadThatStartedTheLibraryRunsTheTicks) {
  WriteFile(Marker(), "x");
  // The helper is static, so it can be the thread's function without the fixture. This thread
  // dispatches nothing until the join, so any port call before then would come from the other
  // thread.
  std::thread other(DispatchForTwoTicks);
  other.join();
  EXPECT_TRUE(sim.Records().empty());
  ASSERT_TRUE(DispatchUntil([&] { return Exists(Renamed()); }));
  ExpectOneQuery();
}

TEST_F(DebugVersionQuery, NoTickAfterShutDown) {
  WriteFile(Marker(), "x");
  CmdsUnInit();
  DispatchForTwoTicks();
  EXPECT_TRUE(sim.Records().empty());
  // Balances the CmdsUnInit above, so the test ends with the library initialised as it began.
  CmdsInit();
}
