// File names that are not well-formed UTF-16 name no file on POSIX, whose
// file names are bytes: their UTF-8 would carry U+FFFD for each lone
// surrogate and so name the neighbouring file, which exists in every case
// here and is left alone.
#include "FontDownloadHost.h"
#include "InvalidFileNames.h"

namespace {

class InvalidFileNamesFromTheHost : public FontDownloadHost,
                                    public ::testing::WithParamInterface<InvalidFileName> {
 protected:
  HostText BadPath(const char16_t* extension) const {
    return U(folder.Prefix()) + GetParam().units + extension;
  }
  std::string NeighbourPath(const std::string& extension) const {
    return folder.File(GetParam().neighbour + extension);
  }
};

}  // namespace

TEST_P(InvalidFileNamesFromTheHost, NamesNoFontFile) {
  WriteFile(NeighbourPath(".fnt"), std::string(100, 'x'));
  ExpectNoFileAndNothingStarted(Start(BadPath(u".fnt")));
}

// Named as the log, it is not found (no start line goes anywhere), and the
// first line to be written raises the log's failure.
TEST_P(InvalidFileNamesFromTheHost, NamesNoLogFile) {
  const std::string neighbour = NeighbourPath(".log");
  WriteFile(neighbour, "the neighbour's own line\r\n");
  const HostText bad = BadPath(u".log");
  TOLVANE_FN(lib, Cmds_SetLogFile)(bad.c_str());
  const HostText model = U("E9");
  std::string message;
  try {
    TOLVANE_FN(lib, Cmds_SetPrinterDefName)(model.c_str());
    ADD_FAILURE() << "the line was written somewhere";
  } catch (const std::exception& e) {
    message = e.what();
  }
  // The message is a text: its UTF-8 shows each lone surrogate as U+FFFD.
  EXPECT_EQ(message, "I/O error: cannot open file \"" + neighbour + "\": The name is not valid UTF-16.");
  EXPECT_EQ(ReadFile(neighbour), "the neighbour's own line\r\n");
  const HostText log = U(LogFile());
  TOLVANE_FN(lib, Cmds_SetLogFile)(log.c_str());
}

INSTANTIATE_TEST_SUITE_P(Names, InvalidFileNamesFromTheHost, ::testing::ValuesIn(kInvalidFileNames),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

class InvalidDebugFolder : public HostTest, public ::testing::WithParamInterface<InvalidFileName> {
 protected:
  TempFolder folder;
};

}  // namespace

// Named as the debug folder, it takes no database copy: the build raises the
// copy's failure, and the neighbouring folder stays empty.
TEST_P(InvalidDebugFolder, TakesNoDatabaseCopy) {
  StartWithLog(folder.File("host.log"));
  const std::string neighbour = folder.File(GetParam().neighbour);
  std::filesystem::create_directory(neighbour);
  const HostText bad = U(folder.Prefix()) + GetParam().units + U(kSep);
  TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(bad.c_str());
  std::string message;
  try {
    TOLVANE_FN(lib, Cmds_TrySetAppToReady)();
    ADD_FAILURE() << "the copies were written somewhere";
  } catch (const std::exception& e) {
    message = e.what();
  }
  // The message is a text: its UTF-8 shows each lone surrogate as U+FFFD.
  EXPECT_EQ(message.substr(0, message.find(neighbour)), "Failed to open database \"");
  EXPECT_EQ(message.substr(message.size() - 32), "\": The name is not valid UTF-16.");
  EXPECT_TRUE(std::filesystem::is_empty(neighbour));
  EXPECT_EQ(TOLVANE_FN(lib, Cmds_GetAppIsReady)(), 0);
  TOLVANE_FN(lib, CmdsUnInit)();
}

INSTANTIATE_TEST_SUITE_P(Names, InvalidDebugFolder, ::testing::ValuesIn(kInvalidFileNames),
                         [](const auto& info) { return std::string(info.param.name); });
