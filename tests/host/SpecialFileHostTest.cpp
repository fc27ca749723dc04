// A font file or a host log that names no regular file (a FIFO on POSIX, a
// device on Windows): the download fails as for a file that cannot be
// opened and ends by itself, and the setters that log fail as for a log
// that cannot be written, instead of waiting for ever for a FIFO's other
// end.
#include "FontDownloadHost.h"
#include "SpecialFiles.h"

TEST_F(FontDownloadHost, ANonRegularFontFileFailsTheDownloadWhichEndsByItself) {
  NoRegularFile special(folder, "font.bin");
  const StartResult started = Start(special.Path());
  ASSERT_EQ(started.idLen, 32) << started.msg;
  ASSERT_TRUE(WaitUntil([&] { return FinishedCount() == 1; })) << "the worker waits on the file";
  EXPECT_EQ(Events(), (std::vector<std::string>{"3 LblPInfo.Visible:1", "3 proA.Visible:1", "1",
                                                "3 proA.Position:0", "4 OpenPortState:1",
                                                "4 ThdFinished:1"}));
  const std::string id = started.id;
  EXPECT_TRUE(RunBounded([this, id] { Stop(id); }).ended) << "a stop waits for the worker";
  ShutDown();
  EXPECT_TRUE(sim.FontPackets().empty());
  EXPECT_FALSE(sim.PortOpen());
  const auto errors = LogLinesStartingWith("    (ERROR)(Tolvane)ERRNO:20200719_132101!,ExceptionMsg:");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("not a regular file"), std::string::npos) << errors[0];
  EXPECT_EQ(LogLinesStartingWith("    (UtilityFlag)(Tolvane),xxxx before SyncDownResState_2 is not do:").size(),
            1u);
}

// Each setter that writes the host log, with the log named first and the
// debug switch on.
struct LoggingSetterCase {
  const char* name;
  void (*call)(HostLibrary& lib, const HostText& logFile);
};

void PrintTo(const LoggingSetterCase& c, std::ostream* os) { *os << c.name; }

class NonRegularLogFile : public HostTest, public ::testing::WithParamInterface<LoggingSetterCase> {};

TEST_P(NonRegularLogFile, ASetterThatLogsRaisesTheLogFailureInsteadOfWaiting) {
  TempFolder folder;
  NoRegularFile special(folder, "host.log");
  StartWithLog(special.Path());
  const HostText logFile = U(special.Path());
  const auto call = GetParam().call;
  HostLibrary* library = &lib;
  const BoundedOutcome outcome = RunBounded([call, library, logFile] { call(*library, logFile); });
  ASSERT_TRUE(outcome.ended) << "the log line waits on the file";
  ASSERT_TRUE(outcome.raised);
  EXPECT_EQ(outcome.message.rfind("CmnException:", 0), std::string::npos) << "the setter has no guard";
  EXPECT_NE(outcome.message.find("I/O error: cannot open file \"" + special.Path() + "\""), std::string::npos)
      << outcome.message;
  TOLVANE_FN(lib, CmdsUnInit)();
}

INSTANTIATE_TEST_SUITE_P(
    Setters, NonRegularLogFile,
    ::testing::Values(
        LoggingSetterCase{"SetPrinterDefName",
                          [](HostLibrary& lib, const HostText&) {
                            const HostText name = FromUtf8("E9");
                            TOLVANE_FN(lib, Cmds_SetPrinterDefName)(name.c_str());
                          }},
        LoggingSetterCase{"SetPrinterBasName",
                          [](HostLibrary& lib, const HostText&) {
                            const HostText name = FromUtf8("E9");
                            TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str());
                          }},
        // Naming an existing log writes its start lines at once.
        LoggingSetterCase{"SetLogFile",
                          [](HostLibrary& lib, const HostText& logFile) {
                            TOLVANE_FN(lib, Cmds_SetLogFile)(logFile.c_str());
                          }}),
    [](const auto& info) { return std::string(info.param.name); });
