// Font downloads as a host sees them: the packets the printer receives, the
// events in their order and the host-log lines.
#include <algorithm>
#include <regex>

#include "FontDownloadHost.h"

namespace {

using Sim = PrinterSimulator;

// Least significant byte first, whatever the machine's own byte order: 1500 is 0x05DC and gives DC
// 05 00 00. The value is made unsigned first, so the shifts are plain bit moves for negative
// values too.
std::vector<uint8_t> Le32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
          static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

// The packet the printer must receive for data at offset.
std::vector<uint8_t> Packet(const std::vector<uint8_t>& font, int32_t offset, int32_t length) {
  // The layout is the command, then offset, length and checksum as four little-endian bytes each,
  // then the data. The checksum covers the data alone. The caller keeps offset + length within the
  // font, as the iterators are not checked.
  std::vector<uint8_t> packet = Sim::DoCommand("font_download");
  const std::vector<uint8_t> data(font.begin() + offset, font.begin() + offset + length);
  for (int32_t v : {offset, length, static_cast<int32_t>(Sim::Checksum(data))}) {
    const std::vector<uint8_t> bytes = Le32(v);
    packet.insert(packet.end(), bytes.begin(), bytes.end());
  }
  packet.insert(packet.end(), data.begin(), data.end());
  return packet;
}

// Counts whole-line matches, so a log line with its indent or one more character is not counted.
int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return Count(lines, line) > 0;
}

}  // namespace

// How the file is cut into packages for a package-size answer of the printer.
struct PackageCase {
  // Also becomes the last part of the test's name, so it must be unique in the suite and hold only
  // letters, digits and underscores.
  const char* name;
  size_t fileSize;
  std::vector<uint8_t> sizeAnswer;  // the answer to "pack_length"
  int32_t packageSize;              // what the download then uses
  // They must add up to fileSize, because their running sum is the offset of the next expected
  // packet.
  std::vector<int32_t> lengths;     // the data lengths of the packets
};

// GoogleTest finds this overload through the type's namespace and prints the case's name in a
// failure message instead of the raw bytes of the struct.
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.name; }

class PackageCases : public FontDownloadHost, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(PackageCases, TheFileGoesInPackagesOfTheReportedSize) {
  const PackageCase& c = GetParam();
  // Set before the start, since the worker asks for the package size on its own thread soon after
  // it begins.
  sim.SetGetValReply("pack_length", c.sizeAnswer);
  const std::string path = FontFile(c.fileSize);
  const std::vector<uint8_t> font = BytesOf(path);
  Download(path);

  const int total = static_cast<int>(c.lengths.size());
  // The expected writes are the size query, one packet for each length, and the printer reset at
  // the end. The comparison is of whole vectors, so an extra or repeated write fails too.
  std::vector<std::vector<uint8_t>> writes{Sim::GetValCommand("pack_length")};
  std::vector<std::string> events = OpeningEventLines(total);
  int32_t offset = 0;
  for (int i = 0; i < total; ++i) {
    writes.push_back(Packet(font, offset, c.lengths[i]));
    // Moved on before the event lines are built, because those report the bytes sent including
    // this package: 1024, 2048 and 2500 for the 2500-byte file.
    offset += c.lengths[i];
    const auto accepted = AcceptedPackageLines(total, i, static_cast<int>(c.fileSize), offset);
    events.insert(events.end(), accepted.begin(), accepted.end());
  }
  writes.push_back(Sim::DoCommand("reset_printer"));
  events = Joined<std::string>({events, SuccessEndLines()});
  EXPECT_EQ(Writes(), writes);
  EXPECT_EQ(Events(), events);
  EXPECT_EQ(sim.ReceivedFont(), font);
  // Needed beside the comparison of the received font: it shows that no packet was malformed or
  // refused on the way.
  for (const Sim::FontPacket& p : sim.FontPackets()) EXPECT_TRUE(p.Valid() && p.kept);

  const std::vector<std::string> log = LogMessages();
  // The cast keeps the remainder in signed arithmetic. 2500 gives 452 and 2048 gives 0, while a
  // file of 1 byte gives 1 as its only package is the short one.
  const std::string rest = std::to_string(static_cast<int32_t>(c.fileSize) % c.packageSize);
  EXPECT_TRUE(Contains(log, "    PackageSize:" + std::to_string(c.packageSize)));
  EXPECT_TRUE(Contains(log, "    TotalPackage:" + std::to_string(total)));
  EXPECT_TRUE(Contains(log, "    LastPackageNum:" + rest));
  // Only the last answer is read in the passes with their 100 ms pauses.
  EXPECT_EQ(Count(log, "        ...Execute_Part_DownloadFile_Package_ReadResponse_2____x...,i=0"), 1);
  // Each package but the last has its answer on the first try of the other loop. For the one-byte
  // file that makes 0 such lines.
  EXPECT_EQ(Count(log, "        ...Execute_Part_DownloadFile_Package_ReadResponse_2____x ... after"
                       ",tryReadCount=0"),
            total - 1);
  // The sum is 200 for one package as for three, because the answers before the last add no pause
  // to it.
  EXPECT_TRUE(Contains(log, "    (UtilityFlag)(Tolvane),M_UtilityRes_SleepReadResponseSum:200"));
}

// The size answer is little-endian: 00 04 00 00 is 1024 and 00 02 00 00 is 512, which cuts 1500
// into 512, 512 and 476. The two bytes 00 02 alone are not taken as 512; an incomplete answer
// counts like none and gives 1024. NoRest guards against an empty third package when the size
// divides the file evenly.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PackageCases,
    ::testing::Values(
        PackageCase{"ALastShortPackage", 2500, {0x00, 0x04, 0x00, 0x00}, 1024, {1024, 1024, 452}},
        PackageCase{"NoRest", 2048, {0x00, 0x04, 0x00, 0x00}, 1024, {1024, 1024}},
        PackageCase{"Reported512", 1500, {0x00, 0x02, 0x00, 0x00}, 512, {512, 512, 476}},
        PackageCase{"OneByteFile", 1, {0x00, 0x04, 0x00, 0x00}, 1024, {1}},
        PackageCase{"AShortAnswerMeans1024", 1500, {0x00, 0x02}, 1024, {1024, 476}},
        PackageCase{"NoAnswerMeans1024", 1500, {}, 1024, {1024, 476}}),
    [](const auto& info) { return std::string(info.param.name); });

// The result is 0 for a started download just as for a missing file, so a host has to tell them
// apart by the id's length, 32 against 0, or by the message.
TEST_F(FontDownloadHost, AStartedDownloadAnswersFalseWithAnEmptyMessageAndAJobId) {
  const StartResult r = Start(FontFile(10));
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.msg, "");
  EXPECT_EQ(r.msgLen, 0);
  EXPECT_EQ(r.idLen, 32);
  EXPECT_TRUE(std::regex_match(r.id, std::regex("[0-9A-F]{32}"))) << r.id;
  // The next FontFile call rewrites the same font.bin, so the first worker must be done with it.
  // The second download is left to TearDown, whose shut-down waits for it.
  ASSERT_TRUE(WaitForFinished());
  EXPECT_NE(Start(FontFile(10)).id, r.id) << "every download has an id of its own";
}

TEST_F(FontDownloadHost, TheHostLogTracesEveryStep) {
  // With the port open at the start, the worker closes it before it opens it. The expected log
  // therefore begins with a check, a close and an open, where a closed port gives only the check
  // and the open.
  sim.SetPortOpen(true);
  const std::string path = FontFile(1500);
  const std::vector<uint8_t> font = BytesOf(path);
  Download(path);

  const std::string I = "    ", J = "        ", id = "(LogId:20200719_085801)";
  const std::string stars = I + "********************";
  // The three lines logged for one write. The bytes appear in hex only below 100, so the 8-byte
  // and command-sized texts are spelled out while a packet with 1024 data bytes shows its count
  // and an empty "WData(Succ):".
  const auto write = [&](const std::vector<uint8_t>& bytes) -> std::vector<std::string> {
    const std::string n = std::to_string(bytes.size());
    const std::string hex = bytes.size() < 100 ? ",DataHex:" + Sim::Hex(bytes) : "";
    return {I + "Cmds_WriteData - BeforeWrite:,tmpfPByteLen1:" + n + hex,
            J + id + "Cmds_WriteData____x,Res:true", J + "WData(Succ):" + hex};
  };
  // The lines logged for one read. Below 100 wanted bytes the buffer is also shown before the
  // read, still all zero; the 512-byte clearing read leaves that out. After the read only the
  // bytes that arrived are shown, so an empty answer ends in a bare "DataHex:".
  const auto read = [&](int want, const std::vector<uint8_t>& got) -> std::vector<std::string> {
    const std::string w = std::to_string(want), n = std::to_string(got.size());
    const std::string before = want < 100 ? ",DataHex:" + Sim::Hex(std::vector<uint8_t>(want)) : "";
    return {I + "Cmds_ReadData - BeforeRead:,ActualLen:0,ExpectLen:" + w + before,
            I + id + "Cmds_ReadData____x,Res:true ,ActualLen:" + n,
            I + "Cmds_ReadData - AfterRead,RData(Succ):,ActualLen:" + n + ",ExpectLen:" + w +
                ",AfterRead,tmpvLen1:" + n + ",DataHex:" + Sim::Hex(got)};
  };
  const std::string command = "\x1B\x1C& V1 do \"font_download\"";
  // The lines for one accepted package. For index 1, offset 1024 and length 476 they start with
  // 476 bytes unsent and 1024 sent, and end with 0 and 1500. readLine is the one part that depends
  // on the package's place, since the last answer is read by a different loop.
  const auto package = [&](int index, int32_t offset, int32_t length, const std::string& readLine) {
    const std::string i = std::to_string(index), n = std::to_string(length);
    const std::string left = std::to_string(1500 - offset), sent = std::to_string(offset);
    const std::string after = std::to_string(offset + length);
    const std::string step = I + "Execute_Part_DownloadFile_Package____x - ";
    return Joined<std::string>(
        {{"", stars, stars,
          I + "BeforeDownCurrPackage,CurrPkgIdx(0~...):" + i + ",CurrPacketLengthNum:" + n +
              ",UnDownSizeNum:" + left + ",DownedSizeNum:" + sent + ",Fs1.Position:" + sent +
              ",Fs1.Size:1500",
          I + "Cmd1_WNum:27",
          I + "    Cmd1_HexStr:" + Sim::Hex(Sim::DoCommand("font_download")) + ",Cmd1_Str:" + command,
          I + "    Cmd1_Str:" + command, step + "Before WriteData"},
         write(Packet(font, offset, length)),
         {step + "Before Execute_Part_DownloadFile_Package_SleepBeforeReadResponse",
          step + "Before Execute_Part_DownloadFile_Package_ReadResponse"},
         read(8, Sim::Accepting()),
         {J + "...Execute_Part_DownloadFile_Package_ReadResponse_2____x" + readLine,
          J + "...Execute_Part_DownloadFile_Package_ReadResponse_2____x ...end ,0",
          step + "After Execute_Part_DownloadFile_Package_ReadResponse,Res:true",
          I + "tmpvDownedSizeNum=" + after + ",tmpvCurrPacketLengthNum:" + n,
          I + "After_DownCurrPackage:,CurrPkgIdx(0~...):" + i + ",CurrPacketLengthNum:" + n +
              ",UnDownSizeNum:" + std::to_string(1500 - offset - length) + ",DownedSizeNum:" +
              after + ",UnDownSizeNum+DownedSizeNum:1500,Fs1.Position:" + after +
              ",Fs1.Size:1500,Res:true"}});
  };
  // The expected order follows the worker: port opened, leftover input cleared, size asked, counts
  // worked out, two packages, end report, printer reset, port closed, counters. The reset comes
  // after the success report and before the close, as it still needs the port.
  const std::vector<std::string> expected = Joined<std::string>(
      {{I + id + " after __DoCmds_IsPortOpen,res:true",
        I + id + " after __DoCmds_ClosePort,res:true,ClosePortState:01_Succ",
        I + id + " after __DoCmds_OpenPort,res:true,PortOpenState:01_Succ",
        I + id + " after __DoCmds_IsPortOpen,res:true", I + id + " ,xxxx ExitFlag:false"},
       read(512, {}),
       {I + "...Execute_PrtDownFontLibFontDownload,ClearReadBuffer...,tmpvRResNum:0", "", stars,
        stars},
       write(Sim::GetValCommand("pack_length")), read(4, Le32(1024)),
       {I + "...Execute_GetDevPackageSize...tmpvDevPackageSize:[1024]", I + "FileSize:1500",
        I + "PackageSize:1024", I + "TotalPackage:2", I + "LastPackageNum:476"},
       package(0, 0, 1024, " ... after,tryReadCount=0"), package(1, 1024, 476, "...,i=0"),
       {"", stars, stars, I + id + " Down End! Succ!",
        I + "Down End! Succ! ,DownRes:,UnDownSizeNum:0,DownedSizeNum:1500,"
            "UtilityRes_PkgRepeatTimeMaxNum:0,UtilityRes_PkgRepeatTimeStr:,"
            "UtilityRes_PkgReadResponseRepeatTimeStr:",
        I + "Execute_Part_DownloadFile_ResetPrinter - before"},
       write(Sim::DoCommand("reset_printer")),
       {I + id + "(UUID:20200719_131901) after __DoCmds_ClosePort,res:true,ClosePortState:01_Succ",
        I + id + " after __DoCmds_IsPortOpen,res:false", "", stars, stars, I + "Thd End!",
        I + "(UtilityFlag)(Tolvane),M_UtilityRes_DownSeconds:#",
        I + "(UtilityFlag)(Tolvane),M_UtilityRes_SleepSum:300",
        I + "(UtilityFlag)(Tolvane),M_UtilityRes_SleepReadResponseSum:200",
        I + "(UtilityFlag)(Tolvane),M_UtilityRes_PrtRwIdTimeSum:#",
        I + "(UtilityFlag)(Tolvane),xxxx before SyncDownResState_2:"}});

  // The worker's lines, from its first to its last; the seconds and the
  // milliseconds spent in port calls depend on the machine.
  static const std::regex kMeasured("(DownSeconds|PrtRwIdTimeSum):[0-9]+$");
  std::vector<std::string> worker;
  bool inWorker = false;
  for (const std::string& m : LogMessages()) {
    // Lines before the worker's first one come from the host's own calls and are skipped. Once
    // set, the flag stays set, so the later repeat of that same line is kept like the others.
    inWorker = inWorker || m == expected.front();
    // Turns the measured numbers into the '#' that the expected lines carry, so the other counters
    // are still compared exactly.
    if (inWorker) worker.push_back(std::regex_replace(m, kMeasured, "$1:#"));
    // Stops before the lines of the worker's freeing and the shut-down. If the last line never
    // comes, the rest of the log is collected and the comparison fails.
    if (m == expected.back()) break;
  }
  EXPECT_EQ(worker, expected);
}

// With 0 bytes the count is 0 packages, and although nothing is left unsent the download reports
// DownResState:0 and "Fail". Success thus needs more than an unsent size of 0.
TEST_F(FontDownloadHost, AnEmptyFileEndsIncompleteWithoutPackets) {
  Download(FontFile(0));
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 OpenPortState:1",
                                                "3 proA.Max:0", "4 DownResState:0",
                                                "4 ThdFinished:1"}));
  // The size query still goes out, because the package size is asked for before the file is cut
  // up.
  EXPECT_EQ(Writes(), std::vector<std::vector<uint8_t>>{Sim::GetValCommand("pack_length")})
      << "no packet and no reset";
  const std::vector<std::string> log = LogMessages();
  EXPECT_TRUE(Contains(log, "    (LogId:20200719_085801) Down End! Fail!"));
  EXPECT_TRUE(Contains(log, "    Down End! Fail! ,DownRes:,UnDownSizeNum:0,DownedSizeNum:0,"
                            "UtilityRes_PkgRepeatTimeMaxNum:0,UtilityRes_PkgRepeatTimeStr:,"
                            "UtilityRes_PkgReadResponseRepeatTimeStr:"));
  EXPECT_TRUE(Contains(log, "    (UtilityFlag)(Tolvane),xxxx before SyncDownResState_2 is not do:"));
  EXPECT_TRUE(LogLinesStartingWith("    Execute_Part_DownloadFile_ResetPrinter").empty());
}

// A package size below zero sends nothing and ends incomplete, also when the
// file is smaller than the size's magnitude and the count comes out at one.
struct NegativeSizeCase {
  const char* name;
  int32_t packageSize;
  const char* maxEvent;  // the package count as the formula gives it
  // Division truncates toward zero, so the remainder keeps the sign of the file size: 2500 is -2 *
  // -1024 + 452, and the rest is 452, not a negative number.
  const char* rest;
};

void PrintTo(const NegativeSizeCase& c, std::ostream* os) { *os << c.name; }

class NegativeSizeCases : public FontDownloadHost,
                          public ::testing::WithParamInterface<NegativeSizeCase> {};

TEST_P(NegativeSizeCases, APackageSizeBelowZeroSendsNothingAndEndsIncomplete) {
  const NegativeSizeCase& c = GetParam();
  sim.SetPackageSize(c.packageSize);
  Download(FontFile(2500));
  // Only the proA.Max event differs between the cases. Both a count of -1 and a count of 1 lead to
  // the same end, so the count alone does not decide whether packets are sent.
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 OpenPortState:1",
                                                c.maxEvent, "4 DownResState:0",
                                                "4 ThdFinished:1"}));
  EXPECT_TRUE(sim.FontPackets().empty());
  EXPECT_EQ(Writes(), std::vector<std::vector<uint8_t>>{Sim::GetValCommand("pack_length")})
      << "no packet and no reset";
  const std::vector<std::string> log = LogMessages();
  EXPECT_TRUE(Contains(log, std::string("    LastPackageNum:") + c.rest));
  EXPECT_TRUE(Contains(log, "    (LogId:20200719_085801) Down End! Fail!"));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, NegativeSizeCases,
    ::testing::Values(
        // 2500 div -1024 is -2, and the rest 452 adds one package.
        NegativeSizeCase{"CountBelowZero", -1024, "3 proA.Max:-1", "452"},
        // 2500 div -4096 is 0, and the rest 2500 adds one package.
        NegativeSizeCase{"CountOfOne", -4096, "3 proA.Max:1", "2500"}),
    [](const auto& info) { return std::string(info.param.name); });

// The count cannot be worked out with a size of 0, so the worker leaves by an exception. Neither
// proA.Max nor DownResState is sent, but the closing steps still run and the host still hears
// "ThdFinished:1".
TEST_F(FontDownloadHost, APackageSizeOfZeroFailsTheDownloadAndClosesThePort) {
  sim.SetPackageSize(0);
  Download(FontFile(2500));
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 OpenPortState:1",
                                                "4 ThdFinished:1"}))
      << "no proA.Max";
  EXPECT_TRUE(sim.FontPackets().empty());
  const std::vector<Sim::Call> calls = sim.Calls();
  ASSERT_GE(calls.size(), 2u);
  // The last call is the check that follows the close, so the close itself is the one before it.
  EXPECT_EQ(calls[calls.size() - 2], Sim::Call::ClosePort);
  EXPECT_FALSE(sim.PortOpen());
  const std::vector<std::string> log = LogMessages();
  // This line belongs to the normal way out, which the exception skips; the counter lines below
  // are written either way.
  EXPECT_TRUE(LogLinesStartingWith("    Thd End!").empty());
  const auto errors = LogLinesStartingWith("    (ERROR)(Tolvane)ERRNO:20200719_132101!,ExceptionMsg:");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("package size of 0"), std::string::npos) << errors[0];
  const auto counters = LogLinesStartingWith("    (UtilityFlag)(Tolvane),");
  // Four counters and the closing "is not do" line. The assertion also guards the index 4 used
  // below.
  ASSERT_EQ(counters.size(), 5u);
  EXPECT_EQ(counters[4], "    (UtilityFlag)(Tolvane),xxxx before SyncDownResState_2 is not do:");
  // Gives a line's place in the log so that two can be compared. Both lines were taken from this
  // finished log, so neither search runs to the end.
  const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line); };
  EXPECT_LT(at(counters[4]), at(errors[0])) << "the failure is logged after the closing steps";
}

TEST_F(FontDownloadHost, APacketRefusedOnceIsSentAgainFromTheSameOffset) {
  // The script holds one answer and so covers the first packet only; the packets after it are
  // accepted as usual.
  sim.ScriptPacketAnswers({{Sim::Refusing()}});
  const std::string path = FontFile(1500);
  Download(path);
  const std::vector<Sim::FontPacket> packets = sim.FontPackets();
  // The three packets are offset 0 refused, offset 0 again and accepted, then offset 1024.
  ASSERT_EQ(packets.size(), 3u);
  EXPECT_EQ(packets[0].offset, 0);
  EXPECT_FALSE(packets[0].kept);
  EXPECT_EQ(packets[1].offset, 0);
  EXPECT_TRUE(packets[1].kept);
  EXPECT_EQ(packets[2].offset, 1024);
  // The refused data must not be in the received font, or the first 1024 bytes would appear twice.
  EXPECT_EQ(sim.ReceivedFont(), BytesOf(path));
  // A refusal sends a single event and no progress lines, so the host's progress does not move
  // until the repeat is accepted.
  EXPECT_EQ(Events(), Joined<std::string>({OpeningEventLines(2), {"4 DownPkgResponseState:0"},
                                           AcceptedPackageLines(2, 0, 1500, 1024),
                                           AcceptedPackageLines(2, 1, 1500, 1500),
                                           SuccessEndLines()}));
  const std::vector<std::string> log = LogMessages();
  // Reading the package had moved the file to 1024. It is set back to the number of bytes accepted
  // so far, 0, so that the repeat reads the same data.
  EXPECT_TRUE(Contains(log, "    Set Fs1.Position:,oldPos:1024,newPos:0,DownedSizeNum:0"));
  // A refused package leaves both sums unchanged, 1500 unsent and 0 sent, even though the file's
  // position is already 1024.
  EXPECT_TRUE(Contains(log, "    After_DownCurrPackage:,CurrPkgIdx(0~...):0,CurrPacketLengthNum:1024,"
                            "UnDownSizeNum:1500,DownedSizeNum:0,UnDownSizeNum+DownedSizeNum:1500,"
                            "Fs1.Position:1024,Fs1.Size:1500,Res:false"));
  // One repeat was needed, so the maximum is 1 and the list of repeats holds a single entry behind
  // its leading comma.
  EXPECT_TRUE(Contains(log, "    Down End! Succ! ,DownRes:,UnDownSizeNum:0,DownedSizeNum:1500,"
                            "UtilityRes_PkgRepeatTimeMaxNum:1,UtilityRes_PkgRepeatTimeStr:,1,"
                            "UtilityRes_PkgReadResponseRepeatTimeStr:"));
}

// One sending and three repeats, each answered by a refusal event. After the fourth the second
// package is never tried, and no DownResState is sent.
TEST_F(FontDownloadHost, APacketAlwaysRefusedIsSentFourTimesAndTheDownloadIsAbandoned) {
  sim.SetPacketAnswer(Sim::PacketAnswer{Sim::Refusing()});
  Download(FontFile(1500));
  const std::vector<Sim::FontPacket> packets = sim.FontPackets();
  ASSERT_EQ(packets.size(), 4u);
  for (const Sim::FontPacket& p : packets) EXPECT_EQ(p.offset, 0);
  EXPECT_EQ(Events(), Joined<std::string>({OpeningEventLines(2),
                                           {"4 DownPkgResponseState:0", "4 DownPkgResponseState:0",
                                            "4 DownPkgResponseState:0", "4 DownPkgResponseState:0",
                                            "4 ThdFinished:1"}}));
  // The last write is the fourth packet: an abandoned download does not reset the printer.
  EXPECT_NE(Writes().back(), Sim::DoCommand("reset_printer"));
  EXPECT_EQ(sim.Calls().back(), Sim::Call::IsPortOpen);
  EXPECT_FALSE(sim.PortOpen());
  // Neither the success nor the failure report is written, unlike for an empty file, which does
  // reach the failure report.
  EXPECT_TRUE(LogLinesStartingWith("    Down End!").empty());
}

TEST_F(FontDownloadHost, AnAnswerInTwoChunksTakesTwoReads) {
  // The 8-byte answer arrives as 3 bytes and then 5, so the first read returns an incomplete
  // answer that is neither accepted nor refused yet.
  sim.ScriptPacketAnswers({{Sim::Accepting(), {3, 5}}});
  Download(FontFile(1500));
  EXPECT_EQ(Events(), Joined<std::string>({OpeningEventLines(2), {"4 DownPkgResponseReadTimeNum:2"},
                                           AcceptedPackageLines(2, 0, 1500, 1024),
                                           AcceptedPackageLines(2, 1, 1500, 1500),
                                           SuccessEndLines()}));
  std::vector<int32_t> asked;
  for (const auto& r : sim.RecordsOf(Sim::Call::ReadData)) asked.push_back(r.length);
  // In order: 512 to clear the buffer, 4 for the package size, 8 for the first answer, of which 3
  // arrive, 8 - 3 = 5 for its rest, and 8 for the second package's answer.
  EXPECT_EQ(asked, (std::vector<int32_t>{512, 4, 8, 5, 8})) << "the second read asks for the rest";
  const std::vector<std::string> log = LogMessages();
  // The extra read is listed apart from packet repeats: the repeat maximum stays 0 because the
  // packet was sent only once.
  EXPECT_TRUE(Contains(log, "    Down End! Succ! ,DownRes:,UnDownSizeNum:0,DownedSizeNum:1500,"
                            "UtilityRes_PkgRepeatTimeMaxNum:0,UtilityRes_PkgRepeatTimeStr:,"
                            "UtilityRes_PkgReadResponseRepeatTimeStr:,1"));
  EXPECT_TRUE(Contains(log, "        ...Execute_Part_DownloadFile_Package_ReadResponse_2____x ..."
                            ",tryReadCount=1"));
  // The closing number counts the reads beyond the first: 1 here, 0 for an answer that arrives
  // whole.
  EXPECT_TRUE(Contains(log, "        ...Execute_Part_DownloadFile_Package_ReadResponse_2____x ...end ,1"));
}

TEST_F(FontDownloadHost, APortThatDoesNotOpenSkipsTheTransferAndIsClosedAgain) {
  // The call reports failure without raising, so the worker goes on by its exit flag and not
  // through an exception.
  sim.SetFault(Sim::Call::OpenPort, Sim::Fault::ReturnFalse);
  Download(FontFile(1500));
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 OpenPortState:0",
                                                "4 ThdFinished:1"}));
  // No read or write lies between the two halves, so the printer is never asked for its package
  // size. ClosePort is called even though the port check before it found nothing open.
  EXPECT_EQ(sim.Calls(), (std::vector<Sim::Call>{Sim::Call::IsPortOpen, Sim::Call::OpenPort,
                                                 Sim::Call::IsPortOpen, Sim::Call::ClosePort,
                                                 Sim::Call::IsPortOpen}));
  const std::vector<std::string> log = LogMessages();
  // The flag set after the failed opening is what skips the transfer; the second line shows its
  // value where the transfer would begin.
  EXPECT_TRUE(Contains(log, "    (LogId:20200719_085801) ,xxxx set ExitFlag to true, old:false"));
  EXPECT_TRUE(Contains(log, "    (LogId:20200719_085801) ,xxxx ExitFlag:true"));
  EXPECT_TRUE(Contains(log, "    (LogId:20200719_085801) after __DoCmds_OpenPort,res:false,"
                            "PortOpenState:00_Unknown"));
}

// With debugging on and a host log that cannot be written, the worker's own
// trace lines are lost but none of its events: the host still learns the
// port's state and, above all, that the download has ended.  The port calls
// still raise for their log lines, so the transfer fails at the first read.
struct UnwritableLogCase {
  const char* name;
  Sim::Fault openPort;
  // The event's text without the leading "4 ", which the test puts in front.
  std::string portState;
};

void PrintTo(const UnwritableLogCase& c, std::ostream* os) { *os << c.name; }

class UnwritableLogCases : public FontDownloadHost,
                           public ::testing::WithParamInterface<UnwritableLogCase> {};

TEST_P(UnwritableLogCases, EveryEventStillReachesTheHost) {
  const UnwritableLogCase& c = GetParam();
  sim.SetFault(Sim::Call::OpenPort, c.openPort);
  // The parent folder does not exist, so opening the log file fails on each attempt.
  const HostText log = U(folder.File("no-such-folder/host.log"));
  // Called before the download, so the worker has no log from its first line on. WaitUntil goes on
  // reading the fixture's own log file, which gets no supervisor line from this download; a lost
  // "ThdFinished:1" would therefore show only at the one-minute limit.
  TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
  Download(FontFile(1500));
  // Even with the port open there is no proA.Max, since the transfer ends before a package count
  // is known.
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 " + c.portState,
                                                "4 ThdFinished:1"}));
  // The calls are the same in both cases. With the open port the first read fails on its log line
  // before it reaches the port, so no ReadData is recorded.
  EXPECT_EQ(sim.Calls(), (std::vector<Sim::Call>{Sim::Call::IsPortOpen, Sim::Call::OpenPort,
                                                 Sim::Call::IsPortOpen, Sim::Call::ClosePort,
                                                 Sim::Call::IsPortOpen}))
      << "the port is closed again";
  EXPECT_FALSE(Exists(folder.File("no-such-folder")));
}

// The two cases separate the lost log from the port's state: one has a working port and the other
// a port that also refuses to open, and only the reported state may differ.
INSTANTIATE_TEST_SUITE_P(Ports, UnwritableLogCases,
                         ::testing::Values(UnwritableLogCase{"PortOpens", Sim::Fault::None, "OpenPortState:1"},
                                           UnwritableLogCase{"PortStaysClosed", Sim::Fault::ReturnFalse,
                                                             "OpenPortState:0"}),
                         [](const auto& info) { return std::string(info.param.name); });
