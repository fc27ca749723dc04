// The port calls behind the ready gate: forwarding, the two guards and the
// log lines of the write and the read.
#include <filesystem>
#include <functional>

#include "ReadyLibrary.h"
#include "commands/PortLayer.h"

using Call = PrinterSimulator::Call;
using Fault = PrinterSimulator::Fault;

namespace {

// Ties a simulator call to the exported function that reaches it and to a way of emptying its
// slot, so that one loop can put every port call through the same failure.
struct PortCall {
  Call call;
  std::function<TolvaneBool()> invoke;
  std::function<void()> unregister;
};

// Every port call, invoked with arguments of its kind.
std::vector<PortCall> AllPortCalls() {
  // Static because the functions below capture nothing and run after this one has returned. The
  // values are shared, so a call sees what the one before it left there.
  static uint8_t data[4] = {1, 2, 3, 4};
  static int32_t state = 0, actual = 0;
  return {
      {Call::IsPortOpen, [] { return Cmds_IsPortOpen(); }, [] { Cmds_RegIoIsPortOpen(nullptr); }},
      {Call::OpenPort, [] { return Cmds_OpenPort(&state); }, [] { Cmds_RegIoOpenPort(nullptr); }},
      {Call::ClosePort, [] { return Cmds_ClosePort(&state); },
       [] { Cmds_RegIoClosePort(nullptr); }},
      {Call::WriteData, [] { return Cmds_WriteData(data, 4); },
       [] { Cmds_RegIoWriteData(nullptr); }},
      {Call::ReadData, [] { return Cmds_ReadData(data, 4, &actual); },
       [] { Cmds_RegIoReadData(nullptr); }},
      {Call::ReadBuf, [] { return Cmds_ReadBuf(1, 2, 3, 4, 5, 6); },
       [] { Cmds_RegIoReadBuf(nullptr); }},
      {Call::ReadDataEOF, [] { return Cmds_ReadDataEOF(1, 2, 3, 4); },
       [] { Cmds_RegIoReadDataEOF(nullptr); }},
      {Call::ReadBufEOF, [] { return Cmds_ReadBufEOF(1, 2, 3, 4, 5, 6, 7, 8); },
       [] { Cmds_RegIoReadBufEOF(nullptr); }},
  };
}

std::string Hex(const std::vector<uint8_t>& bytes) { return PrinterSimulator::Hex(bytes); }

// Multiples of 7 cut to a byte: 0, 7, 14 and so on, with 37 * 7 = 259 giving 3. Neighbours differ,
// so a shifted or repeated byte shows up in the hex.
std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  return bytes;
}

class PortBridge : public ReadyLibrary {};

}  // namespace

TEST_F(PortBridge, EachCallForwardsItsArgumentsAndTheAnswer) {
  // Any value but 0, so that the clearing before the host is called can be seen in the record.
  int32_t state = 7;
  EXPECT_EQ(Cmds_IsPortOpen(), 0) << "the simulated port starts closed";
  EXPECT_EQ(Cmds_OpenPort(&state), 1);
  EXPECT_EQ(state, 1) << "the host's code comes back";
  EXPECT_EQ(Cmds_IsPortOpen(), 1);
  const uint8_t data[] = {0x1B, 0x1B, 0x00};
  EXPECT_EQ(Cmds_WriteData(data, 3), 1);
  uint8_t buf[8] = {};
  // A value the callback would not produce here: the record must show 77 going in, and 2 must come
  // out.
  int32_t actual = 77;
  sim.ScriptReads({{{0xAA, 0xBB}}});
  EXPECT_EQ(Cmds_ReadData(buf, 8, &actual), 1);
  EXPECT_EQ(actual, 2);
  EXPECT_EQ(buf[0], 0xAA);
  // Each argument is different and no two calls share one, so a swapped or dropped argument cannot
  // go unseen.
  EXPECT_EQ(Cmds_ReadBuf(11, 12, 13, 14, 15, 16), 1);
  EXPECT_EQ(Cmds_ReadDataEOF(21, 22, 23, 24), 1);
  EXPECT_EQ(Cmds_ReadBufEOF(31, 32, 33, 34, 35, 36, 37, 38), 1);
  state = 9;
  EXPECT_EQ(Cmds_ClosePort(&state), 1);

  const auto records = sim.Records();
  // The records follow the order of the calls, with the two IsPortOpen calls at 0 and 2; hence
  // open is 1, write 3, read 4 and close 8.
  ASSERT_EQ(records.size(), 9u);
  EXPECT_EQ(records[1].stateIn, 0) << "State is 0 when the host is called";
  EXPECT_EQ(records[3].bytes, (std::vector<uint8_t>{0x1B, 0x1B, 0x00}));
  EXPECT_EQ(records[3].length, 3);
  EXPECT_EQ(records[4].length, 8);
  EXPECT_EQ(records[4].actualLenIn, 77) << "ActualLen goes to the host as the caller left it";
  EXPECT_EQ(records[5].values, (std::vector<intptr_t>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(records[6].values, (std::vector<intptr_t>{21, 22, 23, 24}));
  EXPECT_EQ(records[7].values, (std::vector<intptr_t>{31, 32, 33, 34, 35, 36, 37, 38}));
  EXPECT_EQ(records[8].stateIn, 0);
}

TEST_F(PortBridge, ACallbackThatAnswersFalseGivesFalse) {
  for (const PortCall& c : AllPortCalls()) {
    // The fault belongs to one call, so each pass sets it for the call it is about to make.
    sim.SetFault(c.call, Fault::ReturnFalse);
    EXPECT_EQ(c.invoke(), 0) << PrinterSimulator::CallName(c.call);
  }
  EXPECT_EQ(sim.Records().size(), 8u) << "every callback was called";
}

TEST_F(PortBridge, ACallbackThatThrowsGivesFalseAndRaisesNothing) {
  for (const PortCall& c : AllPortCalls()) {
    sim.SetFault(c.call, Fault::Throw);
    // An exception thrown by the host's callback must end inside the library: the caller gets 0.
    EXPECT_EQ(c.invoke(), 0) << PrinterSimulator::CallName(c.call);
  }
  const auto records = sim.Records();
  ASSERT_EQ(records.size(), 8u);
  // The mark shows that the 0 came from a callback that was entered and threw, not from an empty
  // slot.
  for (const auto& r : records) EXPECT_TRUE(r.raised);
}

TEST_F(PortBridge, AnEmptySlotGivesFalseWithoutACall) {
  for (const PortCall& c : AllPortCalls()) {
    // Registering null empties the slot, so the simulator must not hear of the call that follows.
    c.unregister();
    EXPECT_EQ(c.invoke(), 0) << PrinterSimulator::CallName(c.call);
  }
  EXPECT_TRUE(sim.Records().empty());
}

TEST_F(PortBridge, TheInternalLayerClearsStateFirst) {
  // With this fault the host gives no new state, so the 0 below comes from the clearing itself.
  sim.SetFault(Call::OpenPort, Fault::ReturnFalse);
  int32_t state = 5;
  EXPECT_FALSE(DoCmds_OpenPort(state));
  EXPECT_EQ(state, 0);
  EXPECT_EQ(sim.Records().at(0).stateIn, 0);
  state = 5;
  EXPECT_TRUE(DoCmds_ClosePort(state));
  EXPECT_EQ(sim.Records().at(1).stateIn, 0);
}

TEST_F(PortBridge, WriteLogLinesCarryTheBytesBelowOneHundred) {
  // Must come before the calls, since the log lines are the whole result here.
  LogToFile();
  // The two sizes stand on either side of the limit: 99 bytes are shown in hex, 100 only by their
  // length.
  const std::vector<uint8_t> bytes99 = Counting(99), bytes100 = Counting(100);
  ASSERT_EQ(Cmds_WriteData(bytes99.data(), 99), 1);
  ASSERT_EQ(Cmds_WriteData(bytes100.data(), 100), 1);
  sim.SetFault(Call::WriteData, Fault::ReturnFalse);
  // An answer of false keeps the Res line but drops the WData(Succ) line; the throw after it puts
  // the except line in place of both.
  EXPECT_EQ(Cmds_WriteData(bytes99.data(), 2), 0);
  sim.SetFault(Call::WriteData, Fault::Throw);
  EXPECT_EQ(Cmds_WriteData(bytes99.data(), 1), 0);
  Cmds_RegIoWriteData(nullptr);
  // With an empty slot only the first line is written. A length of 0 is below the limit, so
  // DataHex stands there with nothing after it.
  EXPECT_EQ(Cmds_WriteData(bytes99.data(), 0), 0);
  const std::string hex99 = Hex(bytes99);
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{
                "    Cmds_WriteData - BeforeWrite:,tmpfPByteLen1:99,DataHex:" + hex99,
                "        (LogId:20200719_085801)Cmds_WriteData____x,Res:true",
                "        WData(Succ):,DataHex:" + hex99,
                "    Cmds_WriteData - BeforeWrite:,tmpfPByteLen1:100",
                "        (LogId:20200719_085801)Cmds_WriteData____x,Res:true",
                "        WData(Succ):",
                "    Cmds_WriteData - BeforeWrite:,tmpfPByteLen1:2,DataHex:00 07",
                "        (LogId:20200719_085801)Cmds_WriteData____x,Res:false",
                "    Cmds_WriteData - BeforeWrite:,tmpfPByteLen1:1,DataHex:00",
                "        Cmds_WriteData,...except,when WriteData,"
                "Msg:simulated failure of WriteData",
                "    Cmds_WriteData - BeforeWrite:,tmpfPByteLen1:0,DataHex:",
            }));
  // Two digits for each byte and a space between them: 99 * 2 + 98 = 296.
  EXPECT_EQ(hex99.size(), 99u * 3 - 1);
}

TEST_F(PortBridge, ReadLogLinesShowTheBufferBeforeAndAfter) {
  LogToFile();
  // A filler that makes the line before the read show the caller's own buffer.
  std::vector<uint8_t> buf(10, 0xEE);
  int32_t actual = 3;
  // The host reports 120 bytes for a request of 10: the line shows 10.
  sim.ScriptReads({{Counting(10), 120}});
  ASSERT_EQ(Cmds_ReadData(buf.data(), 10, &actual), 1);
  EXPECT_EQ(actual, 120);
  // One byte is delivered, yet the answer is false: ActualLen becomes 1, but the line after the
  // read says only Fail and shows no bytes.
  sim.ScriptReads({{{0x41}, std::nullopt, false}});
  EXPECT_EQ(Cmds_ReadData(buf.data(), 2, &actual), 0);
  sim.SetFault(Call::ReadData, Fault::Throw);
  // The throw leaves just the line before the read, which still shows length 1 and the byte 41
  // from the failed read.
  EXPECT_EQ(Cmds_ReadData(buf.data(), 1, &actual), 0);
  EXPECT_EQ(LogMessages(),
            (std::vector<std::string>{
                "    Cmds_ReadData - BeforeRead:,ActualLen:3,ExpectLen:10,DataHex:" +
                    Hex(std::vector<uint8_t>(10, 0xEE)),
                "    (LogId:20200719_085801)Cmds_ReadData____x,Res:true ,ActualLen:120",
                "    Cmds_ReadData - AfterRead,RData(Succ):,ActualLen:120,ExpectLen:10,AfterRead,"
                "tmpvLen1:10,DataHex:" +
                    Hex(Counting(10)),
                "    Cmds_ReadData - BeforeRead:,ActualLen:120,ExpectLen:2,DataHex:00 07",
                "    (LogId:20200719_085801)Cmds_ReadData____x,Res:false ,ActualLen:1",
                "    Cmds_ReadData - AfterRead,RData(Fail):",
                "    Cmds_ReadData - BeforeRead:,ActualLen:1,ExpectLen:1,DataHex:41",
            }));
}

TEST_F(PortBridge, ReadLogLinesDropTheHexPartFromOneHundredBytes) {
  LogToFile();
  std::vector<uint8_t> buf(100, 0);
  int32_t actual = 0;
  // One scripted read for each call below, again on either side of the limit.
  sim.ScriptReads({{Counting(99)}, {Counting(100)}});
  ASSERT_EQ(Cmds_ReadData(buf.data(), 99, &actual), 1);
  ASSERT_EQ(Cmds_ReadData(buf.data(), 100, &actual), 1);
  const auto lines = LogMessages();
  // Three lines for each read: before, answer and after. So 0 and 2 belong to the 99 bytes, 3 and
  // 5 to the 100.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "    Cmds_ReadData - BeforeRead:,ActualLen:0,ExpectLen:99,DataHex:" +
                          Hex(std::vector<uint8_t>(99, 0)));
  EXPECT_EQ(lines[2],
            "    Cmds_ReadData - AfterRead,RData(Succ):,ActualLen:99,ExpectLen:99,AfterRead,"
            "tmpvLen1:99,DataHex:" +
                Hex(Counting(99)));
  EXPECT_EQ(lines[3], "    Cmds_ReadData - BeforeRead:,ActualLen:99,ExpectLen:100");
  EXPECT_EQ(lines[5],
            "    Cmds_ReadData - AfterRead,RData(Succ):,ActualLen:100,ExpectLen:100,AfterRead,"
            "tmpvLen1:100");
}

TEST_F(PortBridge, AReadWithoutCallbackWritesOnlyItsFirstLine) {
  LogToFile();
  Cmds_RegIoReadData(nullptr);
  uint8_t buf[1] = {0x5A};
  int32_t actual = 0;
  // The first line is written before the slot is looked at; with no callback there is no answer to
  // report and no second line.
  EXPECT_EQ(Cmds_ReadData(buf, 1, &actual), 0);
  EXPECT_EQ(LogMessages(),
            std::vector<std::string>{
                "    Cmds_ReadData - BeforeRead:,ActualLen:0,ExpectLen:1,DataHex:5A"});
}

TEST_F(PortBridge, ALogLineThatFailsOutsideTheCallbackRaisesWithTheCallsIdentifier) {
  // The folder does not exist, and an append makes only the file, so every log line fails.
  const std::string log = folder.File("missing/host.log");
  const Text path = platform::Utf8ToText(log);
  Cmds_SetLogFile(reinterpret_cast<const TolvaneChar*>(path.c_str()));
  Cmds_SetIsDebug(1);
  const uint8_t data[] = {1};
  int32_t actual = 0;
  uint8_t buf[1] = {};
  // Gives the text of the library's own exception. Another type is not caught and fails the test,
  // so the identifiers are compared only on what callers are meant to see.
  const auto messageOf = [](const std::function<void()>& call) -> std::string {
    try {
      call();
    } catch (const TObjCmnException& e) {
      return e.what();
    }
    return "raised nothing";
  };
  const std::string write = messageOf([&] { Cmds_WriteData(data, 1); });
  const std::string read = messageOf([&] { Cmds_ReadData(buf, 1, &actual); });
  // A search that may match only at 0 is a test of the beginning: the call's identifier must come
  // first, followed by the I/O error.
  EXPECT_EQ(write.rfind("CmnException:ERRNO:20200711_113501,Msg:I/O error", 0), 0u) << write;
  EXPECT_NE(write.find("missing/host.log"), std::string::npos);
  EXPECT_EQ(read.rfind("CmnException:ERRNO:20200712_131601,Msg:I/O error", 0), 0u) << read;
  EXPECT_TRUE(sim.Records().empty()) << "the first line comes before the callback";
  EXPECT_EQ(Cmds_IsPortOpen(), 0) << "the calls without log lines are not affected";
}

TEST_F(PortBridge, ALogLineThatFailsAfterTheCallbackKeepsItsAnswer) {
  // The log's folder disappears while the host reads: the result lines fail
  // inside the inner guard, which drops the failure.
  std::filesystem::create_directory(folder.File("logs"));
  const Text path = platform::Utf8ToText(folder.File("logs/host.log"));
  Cmds_SetLogFile(reinterpret_cast<const TolvaneChar*>(path.c_str()));
  Cmds_SetIsDebug(1);
  // Static because the callback is a plain function pointer and its lambda can capture nothing.
  static std::string doomed;
  doomed = folder.File("logs");
  Cmds_RegIoReadData([](uint8_t*, int32_t, int32_t* actualLen) TOLVANE_STDCALL -> TolvaneBool {
    // The folder was there for the first line, which would raise if it failed, and is gone for the
    // lines after the answer.
    std::filesystem::remove_all(doomed);
    *actualLen = 0;
    return 1;
  });
  uint8_t buf[1] = {};
  int32_t actual = 0;
  // The host's true must come through although its result could not be logged.
  EXPECT_EQ(Cmds_ReadData(buf, 1, &actual), 1);
}
