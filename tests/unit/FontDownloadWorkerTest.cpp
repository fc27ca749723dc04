// The font download worker run on its own, without the worker list, where
// its settings, faults of the port and of the file, and stops are easier to
// reach than from a host.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "FontDownloadEvents.h"
#include "ReadyLibrary.h"
#include "commands/EventMutex.h"
#include "commands/ThdPrtDown_FontLib_font_download.h"
#include "commands/UtilityData.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"

namespace {

using Sim = PrinterSimulator;
using Worker = TThdPrtDown_FontLib_font_download;

// Runs the font download worker on its own thread against the simulated port and reads the outcome
// from the packets, events, log lines and the worker's public fields. A test writes a font file,
// creates a worker for it, changes settings, and only then starts it and waits for its end. Port
// answers and faults are scripted on the simulator before the start, because the worker consumes
// them in order. A few tests skip the thread or the port to reach the checksum, the file reading
// or the event mutex directly.
class FontWorker : public ReadyLibrary {
 protected:
  void SetUp() override {
    ReadyLibrary::SetUp();
    LogToFile();
  }

  std::string Font(size_t size, const std::string& name = "font.bin") {
    const std::string path = folder.File(name);
    std::string bytes(size, '\0');
    // Since 13 is odd, the pattern 1, 14, 27 and so on passes through all 256 byte values before
    // it repeats, so neighbouring bytes differ.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 13 + 1);
    WriteFile(path, bytes);
    return path;
  }
  static std::unique_ptr<Worker> NewWorker(const std::string& path) {
    auto worker = std::make_unique<Worker>(*G_UtilityData.Get());
    worker->FileName = platform::Utf8ToText(path);
    return worker;
  }
  // Returns once the thread has ended, so tests can read the worker's fields afterwards without a
  // lock.
  static void Run(Worker& worker) {
    worker.Start();
    worker.WaitFor();
  }
  std::vector<std::string> Events() const { return EventLines(sim.Events()); }
  std::vector<std::string> LogLinesStartingWith(const std::string& text) const {
    std::vector<std::string> lines;
    for (const std::string& m : LogMessages()) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      if (m.rfind(text, 0) == 0) lines.push_back(m);
    }
    return lines;
  }
  // The reads of the answers: all reads after the package-size query.
  std::vector<int32_t> AnswerReads() const {
    std::vector<int32_t> asked;
    const auto reads = sim.RecordsOf(Sim::Call::ReadData);
    // Starts at 2 to skip the clearing read and the package-size read; with two reads or fewer the
    // result is empty.
    for (size_t i = 2; i < reads.size(); ++i) asked.push_back(reads[i].length);
    return asked;
  }
};

}  // namespace

TEST(Crc32, StartsFromZeroAndEndsInverted) {
  // This is a plain test without the fixture, so it starts and stops the library itself.
  CmdsInit();
  const TUtilityData& service = *G_UtilityData.Get();
  const auto crc = [&](const std::string& text, int32_t start, int32_t count) {
    return service.Crc32(reinterpret_cast<const uint8_t*>(text.data()), start, count);
  };
  EXPECT_EQ(crc("123456789", 0, 9), 0xD202D277u) << "the common CRC-32 would give CBF43926";
  EXPECT_EQ(crc("abc", 0, 3), 0x359A672Fu);
  // With a start value of zero, no input leaves zero, and the final inversion turns it into
  // FFFFFFFF. Zero bytes leave the state at zero too, so five of them give the same result.
  EXPECT_EQ(crc("", 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(crc(std::string(5, '\0'), 0, 5), 0xFFFFFFFFu);
  EXPECT_EQ(crc("xx123456789yy", 2, 9), 0xD202D277u) << "only count bytes from start";
  // One byte reaches exactly one entry of the table: all 256 against the bitwise form.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(crc(one, 0, 1), Sim::Checksum({static_cast<uint8_t>(b)})) << b;
  }
  CmdsUnInit();
}

// How often a packet that is always refused is written.
struct RetryCase {
  int32_t pkgRetryNum;
  // One first send plus the retries, which are capped at six: 3 gives 4 writes, 10 gives 7, and 0
  // gives 1.
  size_t writes;
};

// Gives the test framework a readable value to print when a case fails.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.pkgRetryNum; }

class RetryCases : public FontWorker, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryCases, ARefusedPacketIsSentAgainAtMostSixTimes) {
  sim.SetPacketAnswer(Sim::PacketAnswer{Sim::Refusing()});
  auto worker = NewWorker(Font(1500));
  worker->PkgRetryNum = GetParam().pkgRetryNum;
  Run(*worker);
  // Font packets count every attempt. The file would need a second packet, but a refused first one
  // ends the download, so these are all sends of the same packet.
  EXPECT_EQ(sim.FontPackets().size(), GetParam().writes);
  EXPECT_EQ(worker->PkgRepeatTimeMaxNum, static_cast<int32_t>(GetParam().writes));
  // The count is kept as text with a leading comma, so four writes give ",4".
  EXPECT_EQ(worker->PkgRepeatTimeStr, u"," + platform::IntToText(GetParam().writes));
  EXPECT_FALSE(worker->DownSucc);
  EXPECT_EQ(Events().back(), "4 ThdFinished:1");
}

INSTANTIATE_TEST_SUITE_P(Counts, RetryCases,
                         ::testing::Values(RetryCase{3, 4}, RetryCase{10, 7}, RetryCase{0, 1}),
                         [](const auto& info) {
                           return "PkgRetryNum" + std::to_string(info.param.pkgRetryNum);
                         });

// Whether an answer to a packet accepts it.
struct AnswerCase {
  const char* name;
  std::vector<uint8_t> answer;
  bool accepted;
};

void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

class AnswerCases : public FontWorker, public ::testing::WithParamInterface<AnswerCase> {};

// Acceptance needs eight bytes that begin with 1B 1C 26 and end in 00; the four between may hold
// anything. A refusal must show both in the worker's result and in the event sent to the host.
TEST_P(AnswerCases, OnlyEightBytesWithTheirFrameAccept) {
  sim.ScriptPacketAnswers({Sim::PacketAnswer{GetParam().answer}});
  auto worker = NewWorker(Font(1500));
  // Without retries a refused answer ends the download after one write, so the packet count alone
  // tells the two outcomes apart.
  worker->PkgRetryNum = 0;
  worker->PkgReadMoreNum = 1;  // a short answer is given up after two reads
  Run(*worker);
  EXPECT_EQ(worker->DownSucc, GetParam().accepted);
  // 1500 bytes take two packets. Only the first answer is scripted; the second packet gets the
  // simulator's usual answer.
  EXPECT_EQ(sim.FontPackets().size(), GetParam().accepted ? 2u : 1u);
  const std::vector<std::string> events = Events();
  EXPECT_TRUE(std::find(events.begin(), events.end(), std::string("4 DownPkgResponseState:") +
                                                          (GetParam().accepted ? "1" : "0")) !=
              events.end());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerCases,
    ::testing::Values(
        AnswerCase{"MiddleBytesAreNotExamined", {0x1B, 0x1C, 0x26, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, true},
        AnswerCase{"LastByteNotZero", {0x1B, 0x1C, 0x26, 0x00, 0x00, 0x00, 0x00, 0x01}, false},
        AnswerCase{"SevenBytes", {0x1B, 0x1C, 0x26, 0x00, 0x00, 0x00, 0x00}, false},
        AnswerCase{"ThirdByteWrong", {0x1B, 0x1C, 0x27, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        AnswerCase{"FirstByteWrong", {0x00, 0x1C, 0x26, 0x00, 0x00, 0x00, 0x00, 0x00}, false},
        AnswerCase{"Nothing", {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A read of the answer that goes wrong on the port's side, then the printer's
// answer at the next read.
struct ReadFaultCase {
  const char* name;
  Sim::ReadStep first;
  std::vector<int32_t> answerReads;  // the bytes each read of the answer asks for
};

void PrintTo(const ReadFaultCase& c, std::ostream* os) { *os << c.name; }

class ReadFaultCases : public FontWorker, public ::testing::WithParamInterface<ReadFaultCase> {};

TEST_P(ReadFaultCases, TheAnswerIsReadOnRegardless) {
  // The clearing read and the package-size read come first; the printer
  // sends no package size, so that nothing of it waits before the answer.
  sim.SetGetValReply("pack_length", {});
  // The two plain steps use up the clearing and package-size reads, so the fault falls on the
  // first read of the packet's answer.
  sim.ScriptReads({Sim::ReadStep{}, Sim::ReadStep{}, GetParam().first});
  auto worker = NewWorker(Font(100));
  Run(*worker);
  EXPECT_TRUE(worker->DownSucc);
  // A read that counts as nothing leaves all 8 bytes outstanding, so the next read asks for 8
  // again.
  EXPECT_EQ(AnswerReads(), GetParam().answerReads);
}

// The failed read carries a valid accepting answer, which must be dropped because the call
// reported failure. A count of -5 must not raise the number still wanted to 13. A count of 120 is
// cut to the 8 asked for, which completes the answer in one read.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReadFaultCases,
    ::testing::Values(
        ReadFaultCase{"ARaisingReadCountsAsNone", Sim::ReadStep({}, std::nullopt, true, true), {8, 8}},
        ReadFaultCase{"AFailedReadCountsAsNone", Sim::ReadStep(Sim::Accepting(), std::nullopt, false),
                      {8, 8}},
        ReadFaultCase{"ANegativeCountCountsAsNone", Sim::ReadStep({}, -5), {8, 8}},
        ReadFaultCase{"ACountAboveTheAskedIsTheAsked", Sim::ReadStep(Sim::Accepting(), 120), {8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontWorker, AStopBeforeTheStartLeavesOnlyTheClosingLinesAndThdFinished) {
  auto worker = NewWorker(Font(100));
  // The thread still runs after an early stop, but goes straight to its closing part, so every sum
  // in the log is 0 and the host still learns that it finished.
  worker->Stop();
  Run(*worker);
  EXPECT_TRUE(sim.Records().empty());
  EXPECT_EQ(Events(), std::vector<std::string>{"4 ThdFinished:1"});
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "    (UtilityFlag)(Tolvane),M_UtilityRes_DownSeconds:0",
                               "    (UtilityFlag)(Tolvane),M_UtilityRes_SleepSum:0",
                               "    (UtilityFlag)(Tolvane),M_UtilityRes_SleepReadResponseSum:0",
                               "    (UtilityFlag)(Tolvane),M_UtilityRes_PrtRwIdTimeSum:0",
                               "    (UtilityFlag)(Tolvane),xxxx before SyncDownResState_2 is not do:"}));
}

TEST_F(FontWorker, AFileGoneWhenTheWorkerRunsTouchesNoPort) {
  // The file is never created, so the worker must notice its absence before it opens the port.
  auto worker = NewWorker(folder.File("gone.bin"));
  Run(*worker);
  EXPECT_TRUE(sim.Records().empty());
  EXPECT_EQ(Events(), std::vector<std::string>{"4 ThdFinished:1"});
  EXPECT_EQ(LogLinesStartingWith("    Thd End!").size(), 1u);
}

TEST_F(FontWorker, AFileHeldExclusivelyElsewhereFailsTheDownload) {
  const std::string path = Font(1500);
  // The holder stays open until the test ends, so the worker's own attempt to open the file fails.
  platform::ExclusiveReadFile holder(platform::Utf8ToText(path));
  auto worker = NewWorker(path);
  Run(*worker);
  EXPECT_TRUE(sim.FontPackets().empty());
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 OpenPortState:1",
                                                "4 ThdFinished:1"}));
  // The events show that the port was opened before the file failed, so the worker has to close it
  // on the error path.
  EXPECT_FALSE(sim.PortOpen());
  const auto errors = LogLinesStartingWith("    (ERROR)(Tolvane)ERRNO:20200719_132101!,ExceptionMsg:");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Cannot open file"), std::string::npos) << errors[0];
}

TEST_F(FontWorker, AFileTooLargeForA32BitCountIsNotCutShort) {
  const std::string path = folder.File("huge.bin");
  // The file must exist before it can be resized.
  WriteFile(path, "");
  // Cut to 32 bits, this size would become 100, and the download would seem to succeed with a tiny
  // part of the file.
  std::filesystem::resize_file(path, (uint64_t{1} << 32) + 100);  // sparse: costs no space
  auto worker = NewWorker(path);
  Run(*worker);
  EXPECT_TRUE(sim.FontPackets().empty()) << "100 bytes would have gone as the whole file";
  EXPECT_FALSE(worker->DownSucc);
  EXPECT_EQ(LogLinesStartingWith("    (ERROR)(Tolvane)ERRNO:20200719_132101!").size(), 1u);
}

TEST_F(FontWorker, AFileShorterThanThePackageFailsBeforeAnyWrite) {
  const std::string path = Font(50);
  auto worker = NewWorker(path);
  platform::ExclusiveReadFile file(platform::Utf8ToText(path));
  // Called directly on this thread, without Start, so the exception reaches the test. The package
  // asks for 100 bytes of a 50-byte file, and the read comes before the write, so the port sees
  // nothing.
  EXPECT_THROW(worker->Execute_Part_DownloadFile_Package(file, 100, 0, 0, 1),
               platform::EInOutError);
  EXPECT_TRUE(sim.RecordsOf(Sim::Call::WriteData).empty());
}

namespace {

// What an event callback saw of the event mutex at each event: whether the
// sender owned it, and whether the test had let it go by then.
struct MutexAtEvent {
  std::string text1;
  bool senderOwned;
  bool testReleased;
};
std::mutex g_probeLock;
std::vector<MutexAtEvent> g_mutexAtEvents;
std::atomic<bool> g_testReleased{false};

TolvaneBool TOLVANE_STDCALL ProbeTheEventMutex(uint8_t*, int32_t*, int32_t, uint8_t*, int32_t*, int32_t,
                                               int32_t, int32_t*, int32_t*, int32_t*, int32_t*,
                                               uint8_t* text1, int32_t*, int32_t text1Len, uint8_t*,
                                               int32_t*, int32_t, uint8_t*, int32_t*, int32_t, uint8_t*,
                                               int32_t*, int32_t, uint8_t*, int32_t*, int32_t, uint8_t*,
                                               int32_t*, int32_t) {
  // Only an owner can release it; taken again at once, the sender's own
  // release after the call stays its match.
  const bool owned = ReleaseCedMutex();
  if (owned) WaitCedMutex();
  std::lock_guard<std::mutex> lock(g_probeLock);
  g_mutexAtEvents.push_back({std::string(reinterpret_cast<const char*>(text1), static_cast<size_t>(text1Len)),
                             owned, g_testReleased.load()});
  return 1;
}

}  // namespace

// The sender is seen owning the mutex in its call, and the call comes after
// this test let the mutex go: both hold whenever the worker reaches its
// event, so no pause has to be long enough.  (The pause only makes it likely
// that the worker is already waiting when the mutex is let go.)
TEST_F(FontWorker, EventsWaitForTheEventMutex) {
  g_mutexAtEvents.clear();
  g_testReleased = false;
  ASSERT_EQ(Cmds_RegCommunicationED(&ProbeTheEventMutex), 1);
  auto worker = NewWorker(folder.File("gone.bin"));
  ASSERT_TRUE(WaitCedMutex());
  worker->Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  g_testReleased = true;
  EXPECT_TRUE(ReleaseCedMutex());
  worker->WaitFor();
  ASSERT_EQ(g_mutexAtEvents.size(), 1u);
  EXPECT_EQ(g_mutexAtEvents[0].text1, "ThdFinished:1");
  EXPECT_TRUE(g_mutexAtEvents[0].senderOwned) << "the worker sends while it owns the mutex";
  EXPECT_TRUE(g_mutexAtEvents[0].testReleased) << "the worker waits while another holds the mutex";
  EXPECT_TRUE(WaitCedMutex()) << "and it released the mutex after its event";
  EXPECT_TRUE(ReleaseCedMutex());
}
