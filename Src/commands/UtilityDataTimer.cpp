// The service object's timer and the timed version query, a debugging aid:
// dropping "Test01Falg.txt" into the debug folder makes the library ask the
// printer for its version once.
#include <algorithm>

#include "commands/CommandSending.h"
#include "commands/ConversionCalls.h"
#include "commands/KeywordTables.h"
#include "commands/PortLayer.h"
#include "commands/UtilityData.h"
#include "platform/Files.h"
#include "runtime/CmnFunc.h"
#include "runtime/Globals.h"
#include "runtime/HostData.h"
#include "runtime/Logs.h"

namespace {

// Enables the timer again when the tick ends, also by a failure.
class EnableOnExit {
 public:
  explicit EnableOnExit(platform::Timer& timer) : timer_(timer) {}
  ~EnableOnExit() { timer_.SetEnabled(true); }
  EnableOnExit(const EnableOnExit&) = delete;
  EnableOnExit& operator=(const EnableOnExit&) = delete;

 private:
  platform::Timer& timer_;
};

bool IsDebugOn() { return G_GlobalData.Get() != nullptr && G_GlobalData.Get()->GetIsDebug(); }

}  // namespace

void TUtilityData::FTmA_Timer() {
  FTmA->SetEnabled(false);
  EnableOnExit enableAgain(*FTmA);
  if (!IsDebugOn()) return;
  const Text debugFolder = G_BaseDbgPath.Get();
  if (!platform::DirectoryExists(debugFolder)) return;
  // Joined without a delimiter: the folder text ends with one.
  const Text marker = debugFolder + u"Test01Falg.txt";
  const Text target = debugFolder + u"Test01Falg --RenameByExe.txt";
  if (!platform::FileExists(marker) || TimerBusy) return;
  TimerBusy = true;
  WriteHostLog(u"...FTmA_Timer...");
  RunDebugVersionQuery();
  if (platform::MoveFileNoReplace(marker, target)) TimerBusy = false;
}

void TUtilityData::RunDebugVersionQuery() {
  int32_t state = 0;
  DoCmds_IsPortOpen();
  DoCmds_OpenPort(state);
  DoCmds_IsPortOpen();
  int32_t waitMs = 0;
  const AnsiText query = BuildGetValCommand(G_ConstKeyS.Get()->Field(TConstKeyS::kVersion), waitMs);
  WriteHexCommand(G_ObjCmnFunc.Get()->AnsiToHexText(query));
  uint8_t answer[9] = {};
  int32_t got = 0;
  DoCmds_ReadData(answer, sizeof answer, got);
  DiscardMessage(BytesToTextUntilZero(answer, 0, std::clamp<int32_t>(got, 0, sizeof answer)));
  DoCmds_ClosePort(state);
  DoCmds_IsPortOpen();
}
