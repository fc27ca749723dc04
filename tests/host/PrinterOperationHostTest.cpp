// The printer operations that the library runs over the host's port: the
// configuration page by its text and by 1B 1B 00, and one value read by a
// numeric getkey command, with the printer simulator behind the port.
#include <algorithm>
#include <functional>

#include "HostFixture.h"
#include "PrinterSimulator.h"

namespace {

using Call = PrinterSimulator::Call;
using Calls = std::vector<Call>;

// Opening asks for the port's state before and after OpenPort. Operations told not to open or
// close ask for the state once instead.
const Calls kOpen = {Call::IsPortOpen, Call::OpenPort, Call::IsPortOpen};
const Calls kClose = {Call::ClosePort, Call::IsPortOpen};

// Puts the parts end to end, so an expected sequence reads as open, the traffic, close.
Calls Join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Sequences are compared as text so that a failed check prints the calls by name.
std::string Names(const Calls& calls) {
  std::string text;
  for (Call c : calls) text += std::string(PrinterSimulator::CallName(c)) + " ";
  return text;
}

const std::string kConfigPageText = "! UTILITIES\r\nR-SELFPRINT\r\nPRINT\r\n";
// What a text and a length hold when a call has not written them. No real length is negative, so
// -7 cannot be mistaken for an answer.
const std::string kUntouchedText(9, '#');
constexpr int32_t kUntouchedLen = -7;

// Reads as nine '#' until something is written, which tells "not written" from "written as empty".
// A short answer without its terminator shows as well: "255" would read as "255######".
struct TextBuffer {
  TextBuffer() {
    std::fill(std::begin(chars), std::end(chars), TolvaneChar('#'));
    chars[kUntouchedText.size()] = 0;
  }
  TolvaneChar chars[64];
};

struct GetValAnswer {
  int result, done;
  std::string value;
  int32_t len;
  bool operator==(const GetValAnswer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GetValAnswer& a) {
  return out << "{" << a.result << ", " << a.done << ", \"" << a.value << "\", " << a.len << "}";
}

// A refused or failed read still writes its outputs: the text becomes empty and the length 0, not
// the untouched marks.
const GetValAnswer kNoValue{0, 0, "", 0};

// texts and lens run in parallel, one pair for each output of the command; the printing below
// indexes both by the same number.
struct ByNoAnswer {
  int result, done;
  int32_t state;
  std::vector<std::string> texts;
  std::vector<int32_t> lens;
  bool operator==(const ByNoAnswer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ByNoAnswer& a) {
  out << "{" << a.result << ", " << a.done << ", " << a.state << ",";
  for (size_t i = 0; i < a.texts.size(); ++i) out << " \"" << a.texts[i] << "\"/" << a.lens[i];
  return out << "}";
}

// The state is -1 when the command did not run and 1 when it did. All five texts are emptied and
// their lengths set to 0.
const ByNoAnswer kNotRun{0, 0, -1, {"", "", "", "", ""}, {0, 0, 0, 0, 0}};

class PrinterOperationHostTest : public HostTest {
 protected:
  PrinterSimulator sim;
  TempFolder folder;

  // The callbacks are registered before CmdsInit, so they are there even for the case that never
  // starts the library.
  void SetUp() override { sim.Register(RegistrationsOf(lib)); }

  // CmdsInit and, unless asked otherwise, readiness, with debugging off so
  // that the catalogue build logs nothing.
  void Start(bool ready = true) {
    TOLVANE_FN(lib, CmdsInit)();
    if (!ready) return;
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ASSERT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 1);
  }
  // Runs after every case, also the one without CmdsInit, so a shut-down without a start must be
  // harmless. The simulator is a member and still exists while the library shuts down.
  void TearDown() override { TOLVANE_FN(lib, CmdsUnInit)(); }

  // The host log from now on, into path.
  void LogTo(const std::string& path) {
    const HostText text = U(path);
    TOLVANE_FN(lib, Cmds_SetLogFile)(text.c_str());
    TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  }
  std::string LogFile() const { return folder.File("host.log"); }

  // The base name; with derive, also the configuration-print method from it.
  void SetBaseName(const std::string& name, bool derive = true) {
    const HostText text = U(name);
    TOLVANE_FN(lib, Cmds_SetPrinterBasName)(text.c_str());
    if (derive) TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)();
  }

  std::pair<int, int> PrintConfig() {
    TolvaneBool done = 7;
    const TolvaneBool result = TOLVANE_FN(lib, Cmds_PrtExecuteCmd_PrintConfigInfo)(&done);
    return {result, done};
  }

  // The two 0x5A5A arguments are marks: the expected command is built from the key number and the
  // area alone, so either mark reaching the bytes sent would show.
  GetValAnswer GetVal(bool openClose, int32_t kind, const TolvaneChar* key, int32_t area,
                      int32_t maxRetries = 3, int32_t sleepMs = 1) {
    TolvaneBool done = 7;
    TextBuffer value;
    int32_t len = kUntouchedLen;
    const TolvaneBool result = TOLVANE_FN(lib, Cmds_PrtExecuteCmd_GetVal)(
        &done, openClose ? 1 : 0, kind, key, 0x5A5A, area, 0x5A5A, maxRetries, sleepMs,
        value.chars, &len);
    return {result, done, S(value.chars), len};
  }

  ByNoAnswer ByNo(const TolvaneChar* cmdNo, bool openClose) {
    TolvaneBool done = 7;
    int32_t state = 7;
    // Each output has its own buffer and length, so a value written to the wrong pair is seen.
    TextBuffer t[5];
    int32_t l[5] = {kUntouchedLen, kUntouchedLen, kUntouchedLen, kUntouchedLen, kUntouchedLen};
    const TolvaneBool result = TOLVANE_FN(lib, Cmds_PrtExecuteCmdByNo)(
        cmdNo, openClose ? 1 : 0, &done, &state, t[0].chars, &l[0], t[1].chars, &l[1], t[2].chars,
        &l[2], t[3].chars, &l[3], t[4].chars, &l[4]);
    return {result,
            done,
            state,
            {S(t[0].chars), S(t[1].chars), S(t[2].chars), S(t[3].chars), S(t[4].chars)},
            {l[0], l[1], l[2], l[3], l[4]}};
  }

  // Empty unless there was exactly one write, so comparing the bytes also checks that nothing was
  // sent twice.
  std::vector<uint8_t> Written() const {
    const auto writes = sim.RecordsOf(Call::WriteData);
    return writes.size() == 1 ? writes.front().bytes : std::vector<uint8_t>{};
  }
};

}  // namespace

// ---- the configuration page by its text

TEST_F(PrinterOperationHostTest, MethodOnePrintsTheConfigurationPageBetweenOpenAndClose) {
  Start();
  SetBaseName("VR-U750");
  LogTo(LogFile());
  sim.SetPortOpen(true);  // opened again whatever its state
  EXPECT_EQ(PrintConfig(), std::make_pair(1, 1));
  EXPECT_EQ(Names(sim.Calls()), Names(Join({kOpen, {Call::WriteData}, kClose})));
  EXPECT_EQ(Written(), PrinterSimulator::Bytes(kConfigPageText));
  // Line by line with the line ends: 13 + 13 + 7 = 33 bytes.
  EXPECT_EQ(Written().size(), 33u);
  EXPECT_FALSE(sim.PortOpen());
  const auto log = HostLogMessages(LogFile());
  // Must stop the test here, as back() on an empty list is undefined.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "xxx Cmds_PrtExecuteCmd_PrintConfigInfo____x ,IsDone:true");
}

TEST_F(PrinterOperationHostTest, TheConfigurationPageIsDoneWhateverTheWriteAnswered) {
  Start();
  SetBaseName("VR-U750");
  // Done tells that the page was sent on its way, not that the port accepted it: a refused write
  // and a throwing callback both give 1, and the port is still closed.
  for (auto fault : {PrinterSimulator::Fault::ReturnFalse, PrinterSimulator::Fault::Throw}) {
    sim.Clear();
    sim.SetFault(Call::WriteData, fault);
    EXPECT_EQ(PrintConfig(), std::make_pair(1, 1));
    EXPECT_EQ(Names(sim.Calls()), Names(Join({kOpen, {Call::WriteData}, kClose})));
  }
}

TEST_F(PrinterOperationHostTest, OtherMethodsLeaveThePortAloneAndLogNotDone) {
  Start();
  LogTo(LogFile());
  SetBaseName("VR-U750", false);  // the method stays 0 until it is derived
  EXPECT_EQ(PrintConfig(), std::make_pair(0, 0));
  for (const char* name : {"C66T", "E9", "WS400", ""}) {  // methods 2, 0, 0, 0
    SetBaseName(name);
    EXPECT_EQ(PrintConfig(), std::make_pair(0, 0)) << name;
  }
  EXPECT_TRUE(sim.Records().empty());
  std::vector<std::string> notDone;
  for (const std::string& line : HostLogMessages(LogFile())) {
    // Keeps only lines that begin with the mark; switching the log on or setting names may add
    // others.
    if (line.rfind("xxx ", 0) == 0) notDone.push_back(line);
  }
  // One line for the call before the method was derived and one for each of the four names: 1 + 4
  // = 5.
  EXPECT_EQ(notDone, std::vector<std::string>(
                         5, "xxx Cmds_PrtExecuteCmd_PrintConfigInfo____x ,IsDone:false"));
}

TEST_F(PrinterOperationHostTest, BeforeReadinessTheConfigurationPageIsDoneWithoutPortTraffic) {
  Start(false);
  SetBaseName("VR-U750");
  // The method comes from the base name even before readiness, so the operation takes its normal
  // path and reports done, while the port calls beneath it do nothing.
  EXPECT_EQ(PrintConfig(), std::make_pair(1, 1));
  EXPECT_TRUE(sim.Records().empty());
}

// ---- one value by a numeric getkey command

TEST_F(PrinterOperationHostTest, GetValReadsTheAnswerByteAfterAPause) {
  Start();
  using Step = PrinterSimulator::ReadStep;
  // The first read brings nothing and the second brings FF. The byte is taken as unsigned and
  // written in decimal, so the answer is "255" with length 3. Three retries would allow four
  // reads, but reading stops at the first byte.
  sim.ScriptReads({Step(std::vector<uint8_t>{}), Step(std::vector<uint8_t>{0xFF})});
  EXPECT_EQ(GetVal(true, 1, HOST_TEXT("KN__bt_small_app"), 0, 3, 20), (GetValAnswer{1, 1, "255", 3}));
  EXPECT_EQ(Names(sim.Calls()),
            Names(Join({kOpen, {Call::WriteData, Call::ReadData, Call::ReadData}, kClose})));
  EXPECT_EQ(Written(), PrinterSimulator::GetKeyCommand(115, 0));
  // Hex writes three characters a byte, so 45 skips the first 15 bytes. The rest holds key number
  // 115 as 00 73, high byte first, and then area 00. Spelled out here, it does not lean on the
  // simulator's own command builder.
  EXPECT_EQ(PrinterSimulator::Hex(Written()).substr(45), "00 73 00 01");
  for (const auto& read : sim.RecordsOf(Call::ReadData)) EXPECT_EQ(read.length, 1);
  EXPECT_FALSE(sim.PortOpen());
}

TEST_F(PrinterOperationHostTest, GetValAsksEachKeyByItsNumberInTheGivenArea) {
  Start();
  sim.SetKeyValue(106, 42);
  struct Case {
    const TolvaneChar* key;
    int32_t area;
    int16_t keyNo;
    uint8_t areaByte;
    GetValAnswer expected;
  };
  // Only the low byte of the area is sent: 258 is 0x102 and goes out as 02. Key 106 answers the 42
  // set above, and key 115, which was given no value, answers 0.
  const Case cases[] = {
      {HOST_TEXT("KN__bt_need_pwd"), 258, 106, 0x02, {1, 1, "42", 2}},
      {HOST_TEXT("KN__bt_small_app"), 7, 115, 0x07, {1, 1, "0", 1}},
  };
  for (const Case& c : cases) {
    // Clears the records only; the key value set before the loop stays, or the first case could
    // not read 42.
    sim.Clear();
    EXPECT_EQ(GetVal(false, 1, c.key, c.area), c.expected) << S(c.key);
    EXPECT_EQ(Names(sim.Calls()), Names({Call::IsPortOpen, Call::WriteData, Call::ReadData}));
    EXPECT_EQ(Written(), PrinterSimulator::GetKeyCommand(c.keyNo, c.areaByte)) << S(c.key);
  }
}

TEST_F(PrinterOperationHostTest, GetValSendsNothingForOtherKindsAndKeys) {
  Start();
  struct Case {
    int32_t kind;
    const TolvaneChar* key;
  };
  // A known key with another kind, a name not accepted for kind 1, a known name in lower case, an
  // empty key and a null one.
  const Case cases[] = {
      {2, HOST_TEXT("KN__bt_small_app")}, {0, HOST_TEXT("KN__bt_need_pwd")}, {1, HOST_TEXT("KN__manu_id")},
      {1, HOST_TEXT("kn__bt_need_pwd")},  {1, HOST_TEXT("")},                {1, nullptr},
  };
  for (const Case& c : cases) {
    for (bool openClose : {true, false}) {
      sim.Clear();
      EXPECT_EQ(GetVal(openClose, c.kind, c.key, 0), kNoValue) << c.kind << " " << openClose;
      // The port is opened and closed even though nothing is sent, so a refused key still costs
      // that traffic.
      const Calls expected = openClose ? Join({kOpen, kClose}) : Calls{Call::IsPortOpen};
      EXPECT_EQ(Names(sim.Calls()), Names(expected)) << c.kind << " " << openClose;
    }
  }
}

// A silent printer, and a read callback that fails: the port call answers
// such a read false, so it counts as an empty one and raises nothing.
TEST_F(PrinterOperationHostTest, GetValGivesUpAfterTheRetriesAndClosesThePort) {
  Start();
  // Each entry sets up one cause of empty reads. The second switches the silence off first, so
  // that the throwing callback is the only reason left.
  const std::function<void()> noAnswers[] = {
      [&] { sim.SetSilent(true); },
      [&] {
        sim.SetSilent(false);
        sim.SetFault(Call::ReadData, PrinterSimulator::Fault::Throw);
      },
  };
  for (const auto& noAnswer : noAnswers) {
    noAnswer();
    // The limit counts the repeats after the first read: 0 gives one read and 2 gives three. The
    // command itself is written once in either case.
    for (int32_t maxRetries : {0, 2}) {
      // Leaves the silence or the fault in force, so one set-up serves both limits.
      sim.Clear();
      EXPECT_EQ(GetVal(true, 1, HOST_TEXT("KN__bt_need_pwd"), 0, maxRetries, 1), kNoValue);
      const Calls reads(static_cast<size_t>(maxRetries + 1), Call::ReadData);
      EXPECT_EQ(Names(sim.Calls()), Names(Join({kOpen, {Call::WriteData}, reads, kClose})));
    }
  }
  // Shows that the last reads really failed in the callback and were not just empty.
  EXPECT_TRUE(sim.RecordsOf(Call::ReadData).back().raised);
}

TEST_F(PrinterOperationHostTest, BeforeReadinessGetValReadsNothing) {
  Start(false);
  EXPECT_EQ(GetVal(true, 1, HOST_TEXT("KN__bt_need_pwd"), 0), kNoValue);
  EXPECT_TRUE(sim.Records().empty());
}

// ---- the numbered command

TEST_F(PrinterOperationHostTest, TheNumberedCommandSendsTheSelfTestBytesForCapabilityThree) {
  Start();
  // The method need not be derived: the numbered command goes by the catalogue's capability value
  // for the base name.
  SetBaseName("WS400", false);
  // The return value stays 0 although the command ran; done and state tell that it did. The first
  // text repeats the bytes sent, three pairs and two blanks, hence length 8.
  EXPECT_EQ(ByNo(HOST_TEXT("CMD9999030101"), true),
            (ByNoAnswer{0, 1, 1, {"1B 1B 00", "", "", "", ""}, {8, 0, 0, 0, 0}}));
  EXPECT_EQ(Names(sim.Calls()), Names(Join({kOpen, {Call::WriteData}, kClose})));
  EXPECT_EQ(Written(), (std::vector<uint8_t>{0x1B, 0x1B, 0x00}));

  sim.Clear();
  EXPECT_EQ(ByNo(HOST_TEXT("CMD9999030101"), false).state, 1);
  EXPECT_EQ(Names(sim.Calls()), Names({Call::IsPortOpen, Call::WriteData}));
}

TEST_F(PrinterOperationHostTest, TheNumberedCommandRunsOnlyForItsNumberAndTheCatalogueValue) {
  Start();
  struct Case {
    const char* baseName;
    const TolvaneChar* cmdNo;
  };
  // The number must match exactly: another case, another last digit, a leading blank or a null
  // each keep it from running. The last three rows have the right number but a base name without
  // the needed catalogue value.
  const Case cases[] = {
      {"WS400", HOST_TEXT("cmd9999030101")},
      {"WS400", HOST_TEXT("CMD9999030102")},
      {"WS400", HOST_TEXT(" CMD9999030101")},
      {"WS400", nullptr},
      {"E9", HOST_TEXT("CMD9999030101")},       // 3 by the fixed rule, but no catalogue row
      {"VR-U750", HOST_TEXT("CMD9999030101")},  // 1 by the fixed rule
      {"", HOST_TEXT("CMD9999030101")},
  };
  for (const Case& c : cases) {
    SetBaseName(c.baseName, false);
    sim.Clear();
    // The null number is replaced for the message only; the call itself receives the null.
    EXPECT_EQ(ByNo(c.cmdNo, false), kNotRun) << c.baseName << " " << S(c.cmdNo ? c.cmdNo : HOST_TEXT(""));
    // The port's state is asked even when the command is then refused.
    EXPECT_EQ(Names(sim.Calls()), Names({Call::IsPortOpen}));
  }
}

TEST_F(PrinterOperationHostTest, BeforeReadinessTheNumberedCommandFindsNoCapability) {
  Start(false);
  // WS400 is the name that lets the command run once the library is ready, so only the catalogue,
  // not yet built, makes the difference.
  SetBaseName("WS400", false);
  EXPECT_EQ(ByNo(HOST_TEXT("CMD9999030101"), true), kNotRun);
  EXPECT_TRUE(sim.Records().empty());
}

TEST_F(PrinterOperationHostTest, BeforeCmdsInitTheOperationsNeedingServiceObjectsFailGuarded) {
  SetBaseName("VR-U750");  // configuration-print method 1
  const std::string notStarted = ",Msg:The library is not started (CmdsInit)";
  TolvaneBool done = 7;
  EXPECT_EQ(CmnMessageOf([&] { TOLVANE_FN(lib, Cmds_PrtExecuteCmd_PrintConfigInfo)(&done); }),
            "CmnException:ERRNO:20200724_112501" + notStarted);
  // The 7 has become 0, so the output is cleared before the exception leaves the call.
  EXPECT_EQ(done, 0);
  // The message is the guard's own number followed by the common text, which tells the two
  // operations apart though the cause is the same.
  EXPECT_EQ(CmnMessageOf([&] { GetVal(true, 1, HOST_TEXT("KN__bt_need_pwd"), 0); }),
            "CmnException:ERRNO:20200729_102601" + notStarted);
  SetBaseName("WS400", false);
  EXPECT_EQ(ByNo(HOST_TEXT("CMD9999030101"), true), kNotRun) << "it needs no service object";
  EXPECT_TRUE(sim.Records().empty());
}

// ---- the guards

TEST_F(PrinterOperationHostTest, AFailureInsideRaisesWithTheGuardTextAfterClosingThePort) {
  Start();
  SetBaseName("VR-U750");  // configuration-print method 1
  // Keeps method 1 derived from VR-U750 but takes WS400's capability, so one set-up lets all three
  // operations get as far as their write.
  SetBaseName("WS400", false);
  // Set only after Start, so that the start itself does not meet the log that cannot be opened.
  LogTo(folder.File("missing/host.log"));  // the write's log line fails
  TolvaneBool done = 7;
  int32_t state = 7, len = kUntouchedLen;
  // One buffer and one length serve all the outputs of all the cases, so a single early write
  // anywhere would spoil the checks at the end.
  TextBuffer text;
  struct Case {
    const char* guard;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"ERRNO:20200724_112501",
       [&] { TOLVANE_FN(lib, Cmds_PrtExecuteCmd_PrintConfigInfo)(&done); }},
      {"ERRNO:20200729_102601",
       [&] {
         TOLVANE_FN(lib, Cmds_PrtExecuteCmd_GetVal)(&done, 1, 1, HOST_TEXT("KN__bt_need_pwd"), 0, 0, 0, 3, 1,
                                                    text.chars, &len);
       }},
      {"ERRNO:20200930_093801",
       [&] {
         TOLVANE_FN(lib, Cmds_PrtExecuteCmdByNo)(HOST_TEXT("CMD9999030101"), 1, &done, &state, text.chars,
                                                 &len, text.chars, &len, text.chars, &len,
                                                 text.chars, &len, text.chars, &len);
       }},
  };
  for (const Case& c : cases) {
    sim.Clear();
    done = 7;
    const std::string message = CmnMessageOf(c.call);
    // Two guards wrap the failure, the operation's outside and the port write's inside, and each
    // puts its number in front of the text it caught.
    const std::string prefix = std::string("CmnException:") + c.guard +
                               ",Msg:CmnException:ERRNO:20200711_113501,Msg:";
    EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
    EXPECT_GT(message.size(), prefix.size()) << "the failure's own message follows";
    // No WriteData is recorded, as the log line fails before the callback is reached. The port is
    // closed all the same, before the exception gets to the host.
    EXPECT_EQ(Names(sim.Calls()), Names(Join({kOpen, kClose}))) << c.guard;
    EXPECT_EQ(done, 0) << c.guard;
  }
  // Only the numbered command has a state. It set the 7 to -1 before failing, unlike the texts and
  // lengths.
  EXPECT_EQ(state, -1);
  EXPECT_EQ(len, kUntouchedLen) << "the texts are written only at the end";
  EXPECT_EQ(S(text.chars), kUntouchedText);
}
