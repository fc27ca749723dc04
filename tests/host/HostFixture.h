// The fixture of every host test: the library loaded with dlopen for the
// test, exports resolved by name, texts in UTF-16 as a host passes them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostLibrary.h"
#include "HostLog.h"
#include "TestSupport.h"

class HostTest : public ::testing::Test {
 protected:
  HostLibrary lib;

  // A host's text argument.
  static HostText U(const std::string& utf8) { return FromUtf8(utf8); }
  static std::string S(const HostText& text) { return ToUtf8(text); }

  // Message of the TObjCmnException that call raises; fails the test when it
  // raises nothing or something else.
  template <class Call>
  static std::string CmnMessageOf(Call call) {
    try {
      call();
    } catch (const TObjCmnException& e) {
      EXPECT_EQ(std::string(e.what()), ToUtf8(e.Message()));
      return e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "raised another exception: " << e.what();
      return {};
    }
    ADD_FAILURE() << "raised nothing";
    return {};
  }

  // The usual start: CmdsInit, a log file in folder and the debug switch on.
  void StartWithLog(const std::string& logFile) {
    TOLVANE_FN(lib, CmdsInit)();
    const HostText path = U(logFile);
    TOLVANE_FN(lib, Cmds_SetLogFile)(path.c_str());
    // The catalogue's debug copies go beside the log, not into the current folder.
    const HostText folder = U(logFile.substr(0, logFile.rfind(kHostDelimiter) + 1));
    TOLVANE_FN(lib, Cmds_SetBaseDbgPath)(folder.c_str());
    TOLVANE_FN(lib, Cmds_SetIsDebug)(1);
  }

  // Places the marker that the timed query's first tick renames in folder,
  // the library's debug folder (StartWithLog makes the log's folder that);
  // the name the tick gives it.
  static std::string PlaceTheTimersMarker(const TempFolder& folder) {
    WriteFile(folder.File("Test01Falg.txt"), "");
    return folder.File("Test01Falg --RenameByExe.txt");
  }

  // The messages of the host-log lines, checking the layout of every line read.
  static std::vector<std::string> HostLogMessages(const std::string& logFile,
                                                  LogLines which = LogLines::All) {
    return ::HostLogMessages(logFile, which);
  }
};
