// Every unit test starts, and leaves the process, with the library as it is
// right after load, whatever the tests before it did or failed to undo: the
// unit tests share one statically linked library per process, and it is run
// whole, repeated and shuffled as well as one test per process.
//
// The state is reset before and after each test (the second so that a test
// that fails halfway does not leave its log path, its callbacks or its
// running threads to the next one's set-up).  The values are the load values
// of the globals; a global added to the library belongs here too.
#include <gtest/gtest.h>

#include "catalogue/PermissionRules.h"
#include "commands/CallbackSlots.h"
#include "runtime/Globals.h"
#include "runtime/Singleton.h"
#include "runtime/Tolvane.h"

namespace {

void ResetToLoadState() {
  // Off first, so that shutting down writes no log line anywhere.
  G_IsDebug = false;
  for (SettingText* text : {&G_PrinterDefName, &G_PrinterBasName, &G_ToolType, &G_OemCo,
                            &G_BaseDbgPath, &G_LogFile}) {
    text->Set(Text());
  }
  // Frees whatever singletons a test left made, and with them its threads
  // and timer; with none made it frees nothing.
  CmdsUnInit();
  G_AppIsReady = false;
  Permission_Ethernet_GetType = 0;
  Permission_PrintConfigInfo_Type = 0;
  G_IoIsPortOpen = nullptr;
  G_IoOpenPort = nullptr;
  G_IoClosePort = nullptr;
  G_IoWriteData = nullptr;
  G_IoReadData = nullptr;
  G_IoReadBuf = nullptr;
  G_IoReadDataEOF = nullptr;
  G_IoReadBufEOF = nullptr;
  G_CommunicationED = nullptr;
  singletons::SetObserver(nullptr);
}

class LoadStateReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { ResetToLoadState(); }
  void OnTestEnd(const ::testing::TestInfo&) override { ResetToLoadState(); }
};

[[maybe_unused]] const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LoadStateReset);
  return true;
}();

}  // namespace
