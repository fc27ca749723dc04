// The setters and the host log as a host sees them: line layout, CR LF, the
// time-stamp forms, nil arguments and failures to write.
#include "HostFixture.h"

namespace {

// Log lines are in the ANSI code page, which may lack the Chinese letters.
const std::regex kStartLine(
    ForCodePage<std::string>("运行时间", R"(\?\?\?\?)").insert(0, R"(^\(RUNTIME\)\()") +
    R"(\)\(Tolvane\.dll\):\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}-\d{3}$)");

}  // namespace

// CmdsInit is never called here, so there is no CmdsUnInit at the end either. The raised message
// alone would not show that the switch was stored; the log line written by the next setter does.
TEST_F(HostTest, SetIsDebugBeforeCmdsInitRaisesButTakesEffect) {
  TempFolder folder;
  const HostText log = U(folder.File("host.log"));
  TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
  EXPECT_EQ(CmnMessageOf([&] { TOLVANE_FN(lib, Cmds_SetIsDebug)(1); }),
            "CmnException:ERRNO:20200711_134901");
  const HostText name = U("S86Q");
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str());
  // This entry can only appear with debug on: DebugOffNeverTouchesTheLog makes the same setter
  // call without the switch and finds no file.
  EXPECT_EQ(HostLogMessages(folder.File("host.log")),
            std::vector<std::string>{"(SetPrinterBasName:)(...)(Tolvane.dll):S86Q"});
}

TEST_F(HostTest, PrinterNameLinesAndNilKeepsTheName) {
  TempFolder folder;
  StartWithLog(folder.File("host.log"));
  const HostText name = U("VR-B510");
  TOLVANE_FN(lib, Cmds_SetPrinterDefName)(name.c_str());
  TOLVANE_FN(lib, Cmds_SetPrinterDefName)(nullptr);
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str());
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(nullptr);
  // An empty text, as distinct from the nil above; both are logged with nothing after the colon.
  const HostText empty;
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(empty.c_str());
  // Each Cmds_SetPrinterDefName call adds two entries, an empty message and then the tagged one,
  // while Cmds_SetPrinterBasName adds one: 2 * 2 + 3 = 7.
  EXPECT_EQ(HostLogMessages(folder.File("host.log")),
            (std::vector<std::string>{"", "(SetPrinterDefName:)(...)(Tolvane.dll):VR-B510", "",
                                      "(SetPrinterDefName:)(...)(Tolvane.dll):",
                                      "(SetPrinterBasName:)(...)(Tolvane.dll):VR-B510",
                                      "(SetPrinterBasName:)(...)(Tolvane.dll):",
                                      "(SetPrinterBasName:)(...)(Tolvane.dll):"}));
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(HostTest, EveryLineEndsWithCrLfAndTheFileIsOnlyAppended) {
  TempFolder folder;
  const std::string path = folder.File("host.log");
  // Content from before the library starts, so that truncating the file instead of appending to it
  // would show.
  WriteFile(path, "kept\r\n");
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  const HostText log = U(path);
  TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());  // existing: an empty line and the start line
  const std::string content = ReadFile(path);
  // These checks are fatal because the indexing below relies on them: once the six kept bytes are
  // there, back() and size() - 2 are in range.
  ASSERT_EQ(content.substr(0, 6), "kept\r\n");
  ASSERT_EQ(content.back(), '\n');
  ASSERT_EQ(content[content.size() - 2], '\r');
  const std::vector<std::string> lines = CrLfLines(content);
  ASSERT_EQ(lines.size(), 3u);
  const std::string tags = ":(UtilityFlag)(Tolvane):";
  // The first 23 characters have the width of a date-time with milliseconds (10 + 1 + 12) and are
  // not checked here. Nothing may follow the tags on this line, which makes its message empty.
  EXPECT_EQ(lines[1].substr(23), tags);
  // The tags are 24 characters long, so the message starts at 23 + 24 = 47. A shorter line makes
  // substr throw, which also fails the test.
  EXPECT_TRUE(std::regex_match(lines[2].substr(23 + tags.size()), kStartLine)) << lines[2];
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(HostTest, SetLogFileOfAMissingFileWritesNothingUntilTheNextLine) {
  TempFolder folder;
  const std::string path = folder.File("new.log");
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  const HostText log = U(path);
  TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
  // Has to be checked before the next setter runs, since that call creates the file.
  EXPECT_FALSE(Exists(path));
  const HostText name = U("E9");
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str());
  // A single entry: the start line skipped for the missing file is not made up for later.
  EXPECT_EQ(HostLogMessages(path),
            std::vector<std::string>{"(SetPrinterBasName:)(...)(Tolvane.dll):E9"});
  TOLVANE_FN(lib, CmdsUnInit)();
}

TEST_F(HostTest, DebugOffNeverTouchesTheLog) {
  TempFolder folder;
  const std::string path = folder.File("host.log");
  TOLVANE_FN(lib, CmdsInit)();
  const HostText log = U(path), name = U("E9");
  TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
  TOLVANE_FN(lib, Cmds_SetPrinterDefName)(name.c_str());
  TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str());
  TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
  TOLVANE_FN(lib, CmdsUnInit)();
  EXPECT_FALSE(Exists(path));
}

TEST_F(HostTest, AnUnwritableLogRaisesAnInputOutputFailureAfterStoring) {
  TempFolder folder;
  // Naming a log in a folder that does not exist must not raise yet; only the setter below, which
  // writes a line, does.
  StartWithLog(folder.File("no-such-folder/host.log"));
  const HostText name = U("E9");
  try {
    TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str());
    ADD_FAILURE() << "raised nothing";
  } catch (const TObjCmnException& e) {
    // Tried ahead of the general handler, so that the library's own exception type fails the test
    // whatever its message says.
    ADD_FAILURE() << "the setter has no guard: " << e.what();
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("I/O error"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("no-such-folder/host.log"), std::string::npos);
  }
  // The failed write must not have created the missing folder on the way.
  EXPECT_FALSE(Exists(folder.File("no-such-folder")));
  TOLVANE_FN(lib, CmdsUnInit)();
}

// Nothing may go to a file of the library's own choosing either: the working
// folder, where a relative or default name would land, stays empty.
TEST_F(HostTest, NoLogFileNamedWritesNothingAndRaisesNothing) {
  TempFolder folder;
  // Declared after folder and therefore destroyed before it.
  ScopedWorkingFolder inFolder(folder.Path());
  TOLVANE_FN(lib, CmdsInit)();
  TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  const HostText name = U("E9");
  EXPECT_NO_THROW(TOLVANE_FN(lib, Cmds_SetPrinterDefName)(name.c_str()));
  EXPECT_NO_THROW(TOLVANE_FN(lib, Cmds_SetPrinterBasName)(name.c_str()));
  EXPECT_NO_THROW(TOLVANE_FN(lib, Cmds_DoAfterInitPara_SetPermission)());
  TOLVANE_FN(lib, CmdsUnInit)();
  // Looked at only after CmdsUnInit, so a file written during shutdown would be caught too.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}
