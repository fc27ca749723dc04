// The worker's thread body, its port phase and the package-size query.
#include "commands/ThdPrtDown_FontLib_font_download.h"

#include <algorithm>
#include <exception>

#include "commands/CommandSending.h"
#include "commands/KeywordTables.h"
#include "commands/PortLayer.h"
#include "commands/UtilityData.h"
#include "platform/ForcedUnwind.h"
#include "runtime/CmnException.h"
#include "runtime/CmnFunc.h"
#include "runtime/CommonFunctions.h"
#include "runtime/ConstObjects.h"
#include "runtime/Logs.h"

namespace {


constexpr char16_t kStars[] = u"********************";
// The most resends of a refused packet; a larger PkgRetryNum counts as this.
constexpr int32_t kMostPkgRetries = 6;

}  // namespace

TThdPrtDown_FontLib_font_download::TThdPrtDown_FontLib_font_download(TUtilityData& service)
    : TThdJobWorker(u"TThdPrtDown_FontLib_font_download____x,ID:20200715_162901"),
      PackageSize(service.GetDefaultPackageSize()),
      service_(service) {}

void TThdPrtDown_FontLib_font_download::Execute() {
  const TDateTime started = GetNow();
  std::exception_ptr failure;
  try {
    if (!IsStopping()) {
      SleepMs(1);
      Execute_PrtDownFontLibFontDownload();
      WriteLog(Text());
      WriteLog(LogIndent + kStars);
      WriteLog(LogIndent + kStars);
      WriteLog(LogIndent + u"Thd End!");
    }
  } catch (...) {
    platform::LetForcedUnwindPass();
    failure = std::current_exception();
  }
  try {
    FinishExecute(started);
  } catch (...) {
    platform::LetForcedUnwindPass();
    // As after a finally block: a failure of the closing steps replaces the earlier one.
    failure = std::current_exception();
  }
  if (!failure) return;
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    platform::LetForcedUnwindPass();
    WriteLog(LogIndent + u"(ERROR)(Tolvane)" + u"ERRNO:20200719_132101!" + u",ExceptionMsg:" +
             CaughtMessage());
  }
}

void TThdPrtDown_FontLib_font_download::FinishExecute(TDateTime started) {
  DownSeconds = static_cast<int32_t>(SecondsBetweenTimes(GetNow(), started));
  const Text head = LogIndent + u"(UtilityFlag)(Tolvane)";
  WriteLog(head + u",M_UtilityRes_DownSeconds:" + platform::IntToText(DownSeconds));
  WriteLog(head + u",M_UtilityRes_SleepSum:" + platform::IntToText(SleepSum));
  WriteLog(head + u",M_UtilityRes_SleepReadResponseSum:" + platform::IntToText(SleepReadResponseSum));
  WriteLog(head + u",M_UtilityRes_PrtRwIdTimeSum:" + platform::IntToText(PrtRwIdTimeSum));
  // Only a successful download sends this event; the finished event below follows in either case
  // and comes last.
  if (DownSucc) {
    WriteLog(head + u",xxxx before SyncDownResState_2:");
    SyncDownResState_2();
  } else {
    WriteLog(head + u",xxxx before SyncDownResState_2 is not do:");
  }
  SyncThdFinished();
}

void TThdPrtDown_FontLib_font_download::Execute_PrtDownFontLibFontDownload() {
  if (IsStopping()) return;
  SleepMs(1);
  if (!platform::FileExists(FileName)) return;
  SyncShowProgress();
  const int32_t retryNum = std::min(PkgRetryNum, kMostPkgRetries);
  PkgRepeatTimeMaxNum = 0;
  PkgRepeatTimeStr.clear();
  PkgReadResponseRepeatTimeStr.clear();
  DownSucc = false;
  std::exception_ptr failure;
  try {
    OpenPortAndDownload(retryNum);
  } catch (...) {
    platform::LetForcedUnwindPass();
    failure = std::current_exception();
  }
  // The port is closed whatever happened; a failure here replaces an earlier one.
  ClosePortAtEnd();
  if (failure) std::rethrow_exception(failure);
}

// Brings the port to a freshly opened state, reports it to the host, empties the read buffer,
// settles the package size and then sends the file. The order matters, as each step relies on the
// one before.
void TThdPrtDown_FontLib_font_download::OpenPortAndDownload(int32_t retryNum) {
  const TConstUtility& states = *G_ConstUtility.Get();
  int32_t state = 0;
  // A port found open is closed first, so that the download begins with its own opening.
  if (LogIsPortOpen()) {
    const bool closed = DoCmds_ClosePort(state);
    WriteLogIdLine(u" after __DoCmds_ClosePort,res:" + BoolToText(closed) + u",ClosePortState:" +
                   states.ClosePortStateText(state));
  }
  const bool opened = DoCmds_OpenPort(state);
  WriteLogIdLine(u" after __DoCmds_OpenPort,res:" + BoolToText(opened) + u",PortOpenState:" +
                 states.PortOpenStateText(state));
  // The port's state is asked again, and this answer, not the result of DoCmds_OpenPort, decides
  // whether to go on.
  const bool open = LogIsPortOpen();

  // Sent before the early return, so the host also learns of a port that did not open.
  SyncOpenPortState(open);
  const bool exitFlag = !open;
  if (exitFlag) WriteLogIdLine(u" ,xxxx set ExitFlag to true, old:" + BoolToText(false));
  WriteLogIdLine(u" ,xxxx ExitFlag:" + BoolToText(exitFlag));
  if (exitFlag) return;

  int32_t dropped = 0;
  // Bytes left from earlier traffic would otherwise be read as the answer to the size query below.
  service_.ClearReadBuffer(dropped);
  WriteLog(LogIndent + u"...Execute_PrtDownFontLibFontDownload,ClearReadBuffer...,tmpvRResNum:" +
           platform::IntToText(dropped));
  int32_t packageSize = PackageSize;
  // A device that gives no complete answer does not end the download; the default size is used
  // instead.
  if (!Execute_GetDevPackageSize(packageSize)) {
    packageSize = service_.GetDefaultPackageSize();
  }
  Execute_Part_DownloadFile(packageSize, retryNum);
}

void TThdPrtDown_FontLib_font_download::ClosePortAtEnd() {
  try {
    int32_t state = 0;
    const bool closed = DoCmds_ClosePort(state);
    WriteLogIdLine(u"(UUID:20200719_131901) after __DoCmds_ClosePort,res:" + BoolToText(closed) +
                   u",ClosePortState:" + G_ConstUtility.Get()->ClosePortStateText(state));
  } catch (...) {
    platform::LetForcedUnwindPass();
    WriteLog(LogIndent + u"(ERROR)(Tolvane)" + u"__DoCmds_ClosePort , except..." + u",Msg:" +
             CaughtMessage());
  }
  LogIsPortOpen();
}

bool TThdPrtDown_FontLib_font_download::LogIsPortOpen() {
  const bool open = DoCmds_IsPortOpen();
  WriteLogIdLine(u" after __DoCmds_IsPortOpen,res:" + BoolToText(open));
  return open;
}

// Asks the printer for its "pack_length" value and reads a 4-byte binary answer. The size is set
// to the default first, so it holds a usable number even when false is returned.
bool TThdPrtDown_FontLib_font_download::Execute_GetDevPackageSize(int32_t& size) {
  size = service_.GetDefaultPackageSize();
  WriteLog(Text());
  WriteLog(LogIndent + kStars);
  WriteLog(LogIndent + kStars);
  int32_t waitMs = 0;
  const Text query =
      service_.BuildGetValCommandText(G_ConstKeyS.Get()->Field(TConstKeyS::kPackLength), waitMs);
  WriteHexCommand(G_ObjCmnFunc.Get()->TextToHexText(query));
  // The wait comes from the command builder and gives the printer time to answer before the read;
  // it is also added to the total logged at the end.
  SleepMs(waitMs);
  SleepSum += waitMs;
  uint8_t answer[4] = {};
  int32_t got = 0;
  // Both tests are needed: a read may succeed with fewer bytes, and 3 bytes would leave part of
  // the number unset.
  if (!service_.ReadData(answer, sizeof answer, got) || got != sizeof answer) return false;
  // The lowest byte comes first: 00 04 00 00 gives 1024.
  size = G_ObjCmnFunc.Get()->GetInt32LE(answer, 0);
  WriteLog(LogIndent + u"...Execute_GetDevPackageSize...tmpvDevPackageSize:[" + platform::IntToText(size) + u"]");
  return true;
}

void TThdPrtDown_FontLib_font_download::WriteLog(const Text& text) {
  // The trace serves the developer; the host waits for the events.  A line
  // that cannot be written is dropped, so that no step and no event after it
  // is skipped: "ThdFinished:1" above all, which a host waits for to the end.
  try {
    WriteHostLog(text);
  } catch (...) {
    platform::LetForcedUnwindPass();
  }
}

// Goes through WriteLog, so these lines too are dropped when they cannot be written.
void TThdPrtDown_FontLib_font_download::WriteLogIdLine(const Text& text) {
  WriteLog(LogIndent + u"(LogId:20200719_085801)" + text);
}
