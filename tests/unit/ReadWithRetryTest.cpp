// Reads with retries: counted reads, pauses after every read that leaves
// bytes missing, and what reaches the caller's buffer.
#include <chrono>

#include "ReadyLibrary.h"
#include "commands/UtilityData.h"

using Call = PrinterSimulator::Call;
using Fault = PrinterSimulator::Fault;
using std::chrono::milliseconds;

namespace {

// Drives ReadWithRetry of G_UtilityData against the printer simulator and checks the reported
// count, the bytes in the caller's buffer and the times of the reads. A test that needs answers
// scripts them before the call; Read then makes the call and gathers its outcome, partly from its
// own variables and partly from the simulator's records. The gaps between those records, and from
// the last one to the return, show where the pauses fell. The last two tests call the library
// directly, to catch its exception and to check the plain read and the clearing.
class ReadWithRetry : public ReadyLibrary {
 protected:
  struct Outcome {
    int32_t got;
    std::vector<uint8_t> buf;
    std::vector<PrinterSimulator::Record> reads;
    std::chrono::steady_clock::time_point returned;
  };
  Outcome Read(int32_t want, int32_t maxRetries, int32_t sleepMs, size_t bufSize = 8) {
    // The count starts at -1 and the bytes at 0xEE, so whatever the call writes stands out from
    // what it leaves alone.
    Outcome o{-1, std::vector<uint8_t>(bufSize, 0xEE), {}, {}};
    G_UtilityData.Get()->ReadWithRetry(o.buf.data(), want, o.got, maxRetries, sleepMs);
    // Taken straight after the call, so that the gap from the last read to this time covers the
    // pause behind that read.
    o.returned = std::chrono::steady_clock::now();
    o.reads = sim.RecordsOf(Call::ReadData);
    return o;
  }
  // The pauses are sleeps, so each gap is at least as long as asked (a lower
  // bound only: nothing here depends on how fast the machine is).
  static void ExpectGapAtLeast(std::chrono::steady_clock::time_point from,
                               std::chrono::steady_clock::time_point to, int ms) {
    EXPECT_GE(to - from, milliseconds(ms));
  }
};

}  // namespace

TEST_F(ReadWithRetry, SilenceMakesOneReadAndOnePauseWhenNoRetryIsAllowed) {
  const Outcome o = Read(1, 0, 50);
  EXPECT_EQ(o.got, 0);
  EXPECT_EQ(o.buf, std::vector<uint8_t>(8, 0xEE)) << "the buffer stays untouched";
  ASSERT_EQ(o.reads.size(), 1u);
  EXPECT_EQ(o.reads[0].length, 1);
  ExpectGapAtLeast(o.reads[0].at, o.returned, 50);
}

TEST_F(ReadWithRetry, SilenceMakesMaxRetriesPlusOneReadsEachFollowedByAPause) {
  const Outcome o = Read(2, 3, 5);
  EXPECT_EQ(o.got, 0);
  ASSERT_EQ(o.reads.size(), 4u);
  // Four reads have three gaps between them; the pause behind the fourth shows only in the time of
  // the return, checked next.
  for (size_t i = 1; i < o.reads.size(); ++i) ExpectGapAtLeast(o.reads[i - 1].at, o.reads[i].at, 5);
  ExpectGapAtLeast(o.reads.back().at, o.returned, 5);
}

TEST_F(ReadWithRetry, AnswersInChunksArriveInOrder) {
  // The default step in the middle brings no bytes, so the missing count runs 4, 3, 3 and the
  // third read fills it.
  sim.ScriptReads({{{0x01}}, PrinterSimulator::ReadStep{}, {{0x02, 0x03, 0x04}}});
  const Outcome o = Read(4, 5, 20);
  EXPECT_EQ(o.got, 4);
  EXPECT_EQ(o.buf, (std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0xEE, 0xEE, 0xEE, 0xEE}));
  ASSERT_EQ(o.reads.size(), 3u) << "the read that completes the bytes ends the loop";
  EXPECT_EQ(o.reads[0].length, 4);
  EXPECT_EQ(o.reads[1].length, 3) << "each read asks for what is still missing";
  EXPECT_EQ(o.reads[2].length, 3);
  ExpectGapAtLeast(o.reads[0].at, o.reads[1].at, 20);
  ExpectGapAtLeast(o.reads[1].at, o.reads[2].at, 20);
}

TEST_F(ReadWithRetry, MoreThanAskedEndsTheLoopAndCopiesOnlyWhatWasWanted) {
  // Four bytes come with a reported count of 6. The count passes through as it is, while the last
  // four bytes of the buffer must keep 0xEE.
  sim.ScriptReads({{{0x0A, 0x0B, 0x0C, 0x0D}, 6}});
  const Outcome o = Read(4, 5, 20);
  EXPECT_EQ(o.got, 6) << "the count the host reported";
  EXPECT_EQ(o.buf, (std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x0D, 0xEE, 0xEE, 0xEE, 0xEE}));
  EXPECT_EQ(o.reads.size(), 1u);
}

TEST_F(ReadWithRetry, OnlyTheCountsMatterNotTheAnswers) {
  // The read answers false but delivers the one byte wanted, so the loop ends with its three
  // retries unused.
  sim.ScriptReads({{{0x07}, std::nullopt, false}});
  const Outcome o = Read(1, 3, 1);
  EXPECT_EQ(o.got, 1);
  EXPECT_EQ(o.buf[0], 0x07);
  EXPECT_EQ(o.reads.size(), 1u);
}

TEST_F(ReadWithRetry, ANegativeCountCountsAsNothing) {
  // Were -5 added to the total, the second read would ask for 7 bytes; it must still ask for 2.
  sim.ScriptReads({{{}, -5}, {{0x42, 0x43}}});
  const Outcome o = Read(2, 3, 1);
  EXPECT_EQ(o.got, 2);
  EXPECT_EQ(o.buf[0], 0x42);
  ASSERT_EQ(o.reads.size(), 2u);
  EXPECT_EQ(o.reads[1].length, 2);
}

TEST_F(ReadWithRetry, WithoutReadinessEveryReadGivesNothing) {
  G_AppIsReady = false;
  const Outcome o = Read(1, 2, 1);
  EXPECT_EQ(o.got, 0);
  EXPECT_TRUE(o.reads.empty()) << "the port is not reached before readiness";
}

TEST_F(ReadWithRetry, AFailingReadRaisesWithBothIdentifiers) {
  // The read's own guard raises when its first log line cannot be written.
  const Text path = platform::Utf8ToText(folder.File("missing/host.log"));
  Cmds_SetLogFile(reinterpret_cast<const TolvaneChar*>(path.c_str()));
  Cmds_SetIsDebug(1);
  std::vector<uint8_t> buf(4, 0xEE);
  int32_t got = -1;
  try {
    G_UtilityData.Get()->ReadWithRetry(buf.data(), 4, got, 3, 1);
    ADD_FAILURE() << "raised nothing";
  } catch (const TObjCmnException& e) {
    // A search from position 0 backwards can match only at the start, so this is a prefix test:
    // the identifier of the retry loop comes first and wraps the one of the read.
    EXPECT_EQ(std::string(e.what()).rfind("CmnException:ERRNO:20200729_160501,Msg:"
                                          "CmnException:ERRNO:20200712_131601,Msg:I/O error",
                                          0),
              0u)
        << e.what();
  }
  // The count went from -1 to 0, so it is reset even when the first read raises.
  EXPECT_EQ(got, 0);
  EXPECT_EQ(buf, std::vector<uint8_t>(4, 0xEE));
}

TEST_F(ReadWithRetry, ReadDataAndClearReadBuffer) {
  int32_t got = 9;
  uint8_t buf[4] = {};
  sim.ScriptReads({{{0x31, 0x32}}});
  EXPECT_TRUE(G_UtilityData.Get()->ReadData(buf, 4, got));
  EXPECT_EQ(got, 2);

  int32_t count = 99;
  sim.ScriptReads({{std::vector<uint8_t>(20, 0x55)}});
  EXPECT_FALSE(G_UtilityData.Get()->ClearReadBuffer(count)) << "always false";
  EXPECT_EQ(count, 20);
  sim.ScriptReads({{{0x01, 0x02}, std::nullopt, false}});
  EXPECT_FALSE(G_UtilityData.Get()->ClearReadBuffer(count));
  EXPECT_EQ(count, 20) << "a read that answers false leaves the count";
  const auto reads = sim.RecordsOf(Call::ReadData);
  ASSERT_EQ(reads.size(), 3u);
  // Index 0 is the plain ReadData call, so index 1 is the first clearing: one read of up to 512
  // bytes with the count passed in as 0, not the caller's 99.
  EXPECT_EQ(reads[1].length, 512);
  EXPECT_EQ(reads[1].actualLenIn, 0);
}
